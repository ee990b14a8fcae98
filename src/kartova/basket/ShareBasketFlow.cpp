#include "kartova/basket/ShareBasketFlow.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/ContactManager.hpp"
#include "kartova/basket/ShareContactsView.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "recorders/ContactStore.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/ViewController.hpp"

namespace kartova {

ShareBasketFlow::ShareBasketFlow(std::weak_ptr<BasketView> panel, std::weak_ptr<ui::View> host,
                                 std::weak_ptr<ui::ViewController> presenter)
    : panel_(std::move(panel)), host_(std::move(host)), presenter_(std::move(presenter)) {}

ShareBasketFlow::~ShareBasketFlow() {
    if (popup) popup->delegate = nullptr;
}

ShareBasketFlow::Recipients ShareBasketFlow::splitRecipients(const std::vector<Contact>& contacts) {
    Recipients recipients;
    for (const auto& contact : contacts) {
        if (!contact.externalId().empty()) {
            recipients.userIds.push_back(contact.externalId());
        } else {
            recipients.mobilePhones.push_back(contact.phoneNumber());
        }
    }
    return recipients;
}

void ShareBasketFlow::basketAccessAlert() {
    using Status = recorders::AuthorizationStatus;
    switch (recorders::ContactStore::authorizationStatus()) {
        case Status::authorized: showShareContactView(); return;
        case Status::denied:
        case Status::restricted: permissionForContacts(); return;
        case Status::notDetermined: break;
    }
    const std::weak_ptr<ShareBasketFlow> weak = weak_from_this();
    recorders::ContactStore().requestAccess([weak](bool granted, const std::optional<std::string>&) {
        const auto self = weak.lock();
        if (!self) return;
        if (granted) {
            self->showShareContactView();
        } else {
            self->permissionForContacts();
        }
    });
}

void ShareBasketFlow::showShareContactView() {
    const std::weak_ptr<ShareBasketFlow> weak = weak_from_this();
    ContactManager::sharedInstance().fetchAllContacts([weak](bool) {
        if (const auto self = weak.lock()) self->setupAndShowShareContactsPopup();
    });
}

void ShareBasketFlow::permissionForContacts() {
    const auto presenter = presenter_.lock();
    if (!presenter) return;
    const auto& texts = ResourceManager::shared();
    using Share = LocalizeManagerKeys::Share;
    auto alert = ui::AlertController::make(texts.LocalizedStringBy(Share::cantAddContactAlertTitle),
                                           texts.LocalizedStringBy(Share::cantAddContactAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(texts.LocalizedStringBy(Share::cantAddContactAlertAction),
                                           ui::AlertAction::Style::defaultStyle,
                                           [](ui::AlertAction&) { Utilities::openSettings(""); }));
    alert->addAction(ui::AlertAction::make(texts.LocalizedStringBy(Share::cantAddContactAlertOk),
                                           ui::AlertAction::Style::cancel));
    presenter->present(alert, true);
}

void ShareBasketFlow::setupAndShowShareContactsPopup() {
    const auto host = host_.lock();
    if (!host) return;
    const auto picker = ShareContactsView::instanceFromNib(host->bounds());
    shareContactsView = picker;
    popup = ui::View::make<PopUpContainerView>(nullptr, presenter_.lock().get(), picker);
    popup->delegate = this;
    popup->setFrame(host->bounds());
    host->addSubview(popup);
    popup->layoutIfNeeded();
    popup->animateIn();
}

void ShareBasketFlow::didPressOk(LoadingButton& sender) {
    if (sending_) return;
    const auto panel = panel_.lock();
    const auto cart = panel ? panel->focusedBasket() : std::nullopt;
    const auto& texts = ResourceManager::shared();
    const auto failure = texts.LocalizedStringBy(LocalizeManagerKeys::ShareContact::shareFailedMessage);
    // Only a basket the server knows can be shared; a blank one would look shared and not be.
    if (!cart || cart->isInvalidated() || cart->cartId() < 0) {
        shareFailed(failure);
        return;
    }
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto carts = api ? api->cartAPILayer() : nullptr;
    if (!carts) {
        shareFailed(failure);
        return;
    }
    const auto recipients = splitRecipients(ContactManager::sharedInstance().sharedContacts);
    sending_ = true;
    ++sharesSent_;
    if (popup) popup->showMessage("");
    sender.dotsStartAnimation();
    const std::weak_ptr<ShareBasketFlow> weak = weak_from_this();
    // The first of a value, a completion or a failure ends the request.
    const auto finish = [weak, failure, done = std::make_shared<bool>(false)](const std::optional<KovaError>& error) {
        if (*done) return;
        *done = true;
        const auto self = weak.lock();
        if (!self) return;
        self->sending_ = false;
        if (error) {
            Utilities::printError(error->message, Json::object(), "share basket");
            self->shareFailed(failure);
            return;
        }
        if (self->popup) {
            self->popup->acceptButton->dotsStopAnimation();
            self->popup->animateOut();
        }
        if (const auto panel = self->panel_.lock()) {
            panel->reloadCircleViews();
            panel->updateShareButton();
        }
    };
    carts->share(*cart, recipients.userIds, recipients.mobilePhones)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({
            .value = [finish](const rx::Unit&) { finish(std::nullopt); },
            .failed = [finish](const KovaError& error) { finish(error); },
            .completed = [finish] { finish(std::nullopt); },
            .interrupted = [finish] { finish(KovaError(std::nullopt, "interrupted", -1)); },
        }));
}

void ShareBasketFlow::shareFailed(const std::string& message) {
    if (!popup) return;
    popup->acceptButton->dotsStopAnimation();
    popup->showMessage(message);
}

void ShareBasketFlow::didPressCancel(ui::Button& /*sender*/) { checkForChanges(); }

void ShareBasketFlow::checkForChanges() {
    if (popup) popup->animateOut();
}

}  // namespace kartova
