// The delivery addresses page: the carousel, the address popup, the labels, the delete button
// and the loading state. The list query and the server changes are in +Changes.
#include "kartova/profile/AddressViewController.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/reusable/ReusebleCellClass.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/profile/ProfileCarousel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <cmath>

namespace kartova {

namespace {

using AddressTexts = keys::text::Profile::BottomCardViews::Address;

std::string addressText(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

std::shared_ptr<ProfileCustomizationLayerProtocol> addressProfileLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->profileCustomizationLayer() : nullptr;
}

std::shared_ptr<ui::ViewController> windowRoot() {
    auto* window = ui::Application::shared().keyWindow();
    return window ? std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()) : nullptr;
}

}  // namespace

AddressViewController::AddressViewController() = default;

AddressViewController::~AddressViewController() {
    *alive_ = false;
    if (activationDisposable_) activationDisposable_->dispose();
    if (saving_) saving_->dispose();
    if (scalledCollection) scalledCollection->delegate = nullptr;
    if (popup) popup->delegate = nullptr;
}

// --- Lifecycle -----------------------------------------------------------------------------------

void AddressViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
    initScalledCollection();
    loadAddressCards(true, false);
    configureHeroTransition();
}

void AddressViewController::viewWillLayoutSubviews() { KovaProfileViewController::viewWillLayoutSubviews(); }

void AddressViewController::viewDidLayoutSubviews() {
    KovaProfileViewController::viewDidLayoutSubviews();
    initScalledCollection();
}

void AddressViewController::viewDidAppear(bool animated) {
    KovaProfileViewController::viewDidAppear(animated);
    if (!scalledCollection) return;
    scalledCollection->setLabelText(addressText(AddressTexts::addNewText));
    if (const auto& label = scalledCollection->bottomLabel()) label->setText(addressText(AddressTexts::addNewAddress));
    updateScalledCollectionBottomSubLabelText();
}

// --- Carousel set-up -------------------------------------------------------------------------------

void AddressViewController::initScalledCollection() {
    const auto size = view().frame().size;
    const ui::Rect full{0, 0, size.width, size.height};
    if (!scalledCollection) {
        scalledCollection = std::make_shared<ScalledView>(full, true, isSelectMode, std::nullopt, false);
        scalledCollection->setAccessibilityIdentifier("AddressViewController_carousel");
        scalledCollection->setAlpha(0);
        scalledCollection->setBackgroundColor(ui::Color::white());
        scalledCollection->delegate = this;
        if (const auto layer = addressProfileLayer()) {
            layer->getCustomAddressCardView().registerIn(*scalledCollection->collectionView, kAddressCellIdent);
        }
        scalledCollection->collectionView->scrollToIndex(0, false, false, false);
        view().addSubview(scalledCollection);
        if (isSelectMode && scalledCollection->leftButton) scalledCollection->leftButton->setHidden(true);
    }
    const ui::Size card{size.width, std::round(size.height)};
    if (fitProfileCarousel(*scalledCollection, size, card, card)) {
        scalledCollection->collectionView->updateAttributesInVisibleCells(true);
    }
    checkLeftButtonStatus(std::nullopt);
}

void AddressViewController::configureHeroTransition() {
    if (!scalledCollection) return;
    using TM = ui::TransitionModifier;
    if (isSelectMode) {
        ui::setTransitionModifiers(*scalledCollection, {});
        return;
    }
    // Leaving the page, the carousel slides down out of sight.
    ui::setTransitionModifiers(*scalledCollection,
                               {TM::whenDisappearing({TM::zPosition(0), TM::forceNonFade(), TM::duration(0.5), TM::easeIn(),
                                                      TM::translate(0, scalledCollection->frame().height() + 49, 0)})});
}

// --- Cards ------------------------------------------------------------------------------------------

std::shared_ptr<ReusebleCell> AddressViewController::getCellWithData(ReusebleScrollView& scaleView, int index) {
    auto cell = scaleView.dequeueReusableCell(kAddressCellIdent, index);
    auto* card = dynamic_cast<KovaAddressCardCell*>(cell.get());
    if (!card) return std::make_shared<ReusebleCell>();
    // The page hears the state the card takes as it is filled: a first card that cannot be
    // delivered to captions the carousel as it appears, not only after a scroll.
    card->delegate = this;
    if (const auto address = addressAt(index)) {
        card->setupCell({{std::string(Constants::K_DATA), *address}, {std::string(Constants::K_IS_SELECTED_MODE), isSelectMode}},
                        false);
    }
    return cell;
}

int AddressViewController::numberOfItems() { return addressesList ? static_cast<int>(addressesList->count()) : 0; }

std::shared_ptr<ReusebleCell> AddressViewController::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    return getCellWithData(scaleView, index);
}

void AddressViewController::addressCardDidChangeState() {
    if (scalledCollection) scalledCollection->setTopLabelText(scalledCollection->collectionView->centerIndex);
}

void AddressViewController::updateStateOnCells(bool animated) {
    if (scalledCollection) {
        for (const auto& cell : scalledCollection->collectionView->visibleCells) {
            if (auto* card = dynamic_cast<KovaAddressCardCell*>(cell.get())) card->updateStateAccordingAddressData(animated);
        }
    }
    checkLeftButtonStatus(std::nullopt);
}

// --- Choosing ---------------------------------------------------------------------------------------

void AddressViewController::didSelectView(int index) {
    if (popup && popup->superview()) return;
    const auto address = addressAt(index);
    if (!address) {
        addNewPopup(std::nullopt);
        return;
    }
    if (!isSelectMode) {
        addNewPopup(*address);
        return;
    }
    // The host hears of the choice only once the address is the active one.
    activate(index, true, true);
}

void AddressViewController::scaledScrollDidSelectViewAtIndex(int index) { didSelectView(index); }

void AddressViewController::scaledScrollDidLongPressAtIndex(int index) {
    if (isSelectMode) {
        didSelectView(index);
        return;
    }
    if (scalledCollection) {
        if (auto* card = dynamic_cast<KovaAddressCardCell*>(scalledCollection->collectionView->cell(index).get())) {
            card->removeErrorView();
        }
    }
    setActive(index, true);
}

void AddressViewController::scaledScrollDidScrollToViewAtIndex(int index) {
    Manager::generateFeedback(FeedbackType::light);
    checkLeftButtonStatus(std::nullopt);
    lastIndexText = index;
}

void AddressViewController::didChange(int center) {
    if (center >= numberOfItems()) return;
    currentCenter = center;
    checkLeftButtonStatus(std::nullopt);
}

void AddressViewController::scaledScrollDidAddViewAtIndex(int index) {
    if (!scalledCollection) return;
    scalledCollection->collectionView->scrollToIndex(index, true, false, false);
    Manager::generateFeedback(FeedbackType::success);
    if (!isSelectMode) return;
    std::weak_ptr<ScalledView> carousel = scalledCollection;
    ui::View::animate(0.25, 0,
                      ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                      [carousel] {
                          if (const auto view = carousel.lock()) view->scaledScrollProgressForButtons(0, false, false);
                      });
}

void AddressViewController::scaledScrollDidRemoveViewAtIndex(int /*index*/) {
    loadAddressCards(false, false);
    checkLeftButtonStatus(std::nullopt);
}

void AddressViewController::didPressAddBtn(ui::Button& /*button*/) {
    Manager::generateFeedback(FeedbackType::medium);
    addNewPopup(std::nullopt);
}

void AddressViewController::didPressDeleteBtn(ui::View& /*view*/) {
    std::weak_ptr<bool> alive = alive_;
    removeAddress(true, [this, alive](bool done) {
        if (alive.lock() && done) checkLeftButtonStatus(std::nullopt);
    });
}

// --- The address popup -----------------------------------------------------------------------------

void AddressViewController::addNewPopup(const std::optional<UserAddress>& address) {
    const auto root = windowRoot();
    if (!root) {
        Utilities::print("Popup with error rootVC = nil");
        return;
    }
    auto model = std::make_shared<KovaAddressPopupViewModel>(address, isSelectMode);
    if (address) model->isActive = isActive(*address);
    if (isSelectMode) model->isActive = true;
    const auto layer = addressProfileLayer();
    auto entry = layer ? layer->getCustomAddressPopupView(model) : nullptr;
    addressPopupView = entry;
    if (entry) entry->messageDelegate = std::static_pointer_cast<GDPRMessageDelegate>(self());
    if (popup) popup->delegate = nullptr;
    popup = ui::View::make<PopUpContainerView>(nullptr, root.get(), entry);
    popup->removeObservers();
    popup->delegate = this;
    if (auto* navigation = navigationController()) {
        popup->setFrame(navigation->view().bounds());
        navigation->view().addSubview(popup);
    }
    popup->animateIn();
}

void AddressViewController::didPressOk(LoadingButton& /*sender*/) {
    if (popup && popup->acceptButton) popup->acceptButton->dotsStartAnimation();
    if (addressPopupView.expired()) return;
    std::weak_ptr<bool> alive = alive_;
    addOrEditAddressCard([this, alive](std::int64_t addressId, bool active) {
        if (!alive.lock()) return;
        checkLeftButtonStatus(std::nullopt);
        addressPopupView.reset();
        if (popup) {
            if (popup->acceptButton) popup->acceptButton->dotsStopAnimation();
            popup->animateOut();
        }
        if (!isSelectMode && !active) return;
        // One activation per save: an address the add has already started on is not asked again,
        // and the host hears of it once, when it is active.
        if (const auto index = indexOf(addressId)) activate(*index, true, true);
    });
}

void AddressViewController::addOrEditAddressCard(SaveCompletion completion) {
    const auto entry = addressPopupView.lock();
    if (!entry) return;
    std::weak_ptr<bool> alive = alive_;
    entry->getAddressData([this, alive, completion = std::move(completion)](std::shared_ptr<KovaAddressPopupViewModel> model) {
        if (!alive.lock()) return;
        if (!model) {
            if (popup && popup->acceptButton) popup->acceptButton->dotsStopAnimation();
            return;
        }
        if (model->addressId == -1) {
            addAddressCard(std::move(model), completion);
        } else {
            editAddressCard(std::move(model), completion);
        }
    });
}

void AddressViewController::didPressCancel(ui::Button& /*sender*/) { checkForChanges(); }

void AddressViewController::checkForChanges() {
    const auto entry = addressPopupView.lock();
    if (entry && entry->wasChanged) {
        createAlertWithSaveQuestion();
        return;
    }
    if (popup) popup->animateOut();
}

void AddressViewController::createAlertWithSaveQuestion() {
    Manager::generateFeedback(FeedbackType::warning);
    auto alert = ui::AlertController::make(addressText(AddressTexts::unsavedDataAlertTitle), addressText(AddressTexts::unsavedDataAlertMessage),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<bool> alive = alive_;
    alert->addAction(ui::AlertAction::make(addressText(AddressTexts::unsavedDataAlertCloseAction), ui::AlertAction::Style::destructive,
                                           [this, alive](ui::AlertAction&) {
                                               if (!alive.lock()) return;
                                               Manager::generateFeedback(FeedbackType::light);
                                               closePopup();
                                           }));
    alert->addAction(ui::AlertAction::make(addressText(AddressTexts::unsavedDataAlertDontCloseAction), ui::AlertAction::Style::defaultStyle,
                                           [this, alive](ui::AlertAction&) {
                                               if (!alive.lock()) return;
                                               Manager::generateFeedback(FeedbackType::light);
                                               if (!popup) return;
                                               if (popup->visualEffectView) popup->visualEffectView->setFrame(popup->frame());
                                               popup->backToInitialState();
                                           }));
    present(alert, true);
}

void AddressViewController::closePopup() {
    if (popup) popup->animateOut();
    addressPopupView.reset();
}

void AddressViewController::showMessageWithText(const std::string& message) {
    const auto entry = addressPopupView.lock();
    const auto layer = CustomizationLayer::current();
    if (!entry || !layer) return;
    auto banner = layer->getCustomInfoMessageView(message, {});
    if (!banner) return;
    ui::BannerPresenter::shared().show(setupCustomViewConfing(entry), std::move(banner));
}

// --- Delete button ------------------------------------------------------------------------------------

void AddressViewController::checkLeftButtonStatus(std::optional<int> /*center*/) {
    if (!scalledCollection || !scalledCollection->leftButton) return;
    const auto centred = currentCenter == -1 ? std::nullopt : addressAt(currentCenter);
    if (!centred) {
        checkLeftButtonWithQuantity();
        return;
    }
    // The active address cannot be deleted.
    if (isActive(*centred)) {
        scalledCollection->leftButton->setAlpha(0);
        return;
    }
    checkLeftButtonWithQuantity();
}

void AddressViewController::checkLeftButtonWithQuantity() {
    if (!scalledCollection || !scalledCollection->leftButton) return;
    auto& button = *scalledCollection->leftButton;
    if (isSelectMode) {
        button.setAlpha(numberOfItems() > 1 ? 1 : 0);
        return;
    }
    if (!addressesList) {
        button.setAlpha(0);
        return;
    }
    // A single deliverable address stays; a single undeliverable one (no flag counts as not
    // deliverable) can go.
    bool anyUndeliverable = false;
    for (const auto& address : *addressesList) {
        if (!address.isDeliveryAvailable().value_or(false)) anyUndeliverable = true;
    }
    button.setAlpha(addressesList->count() > 1 || anyUndeliverable ? 1 : 0);
}

// --- Labels ------------------------------------------------------------------------------------------

void AddressViewController::updateScalledCollectionBottomSubLabelText() {
    if (!scalledCollection || !scalledCollection->bottomSubLabel()) return;
    const auto layer = addressProfileLayer();
    const bool noDelivery = isSelectMode && numberOfItems() == 0;
    scalledCollection->bottomSubLabel()->setText(noDelivery && layer ? layer->getCustomNoDeliveryAddressHintString() : "");
}

std::optional<std::string> AddressViewController::scaledScrollTopLabelText(int atIndex) {
    if (isSelectMode) return std::nullopt;
    const auto address = addressAt(atIndex);
    if (!address) return std::nullopt;
    if (addressesList->count() == 1 && address->deleted()) return std::nullopt;
    if (!address->isDeliveryAvailable().value_or(false)) {
        const auto layer = addressProfileLayer();
        return layer ? std::optional(layer->getCustomNoDeliveryAddressHintString()) : std::nullopt;
    }
    if (!isActive(*address)) return getCustomActiveAdressHintStringFromTwoOptions(atIndex);
    return std::nullopt;
}

std::string AddressViewController::getCustomActiveAdressHintStringFromTwoOptions(int forIndex) {
    const auto layer = addressProfileLayer();
    const auto profile = DefaultProfileCustomizationLayer::active();
    const std::string activation = layer ? layer->getCustomActiveAdressHintString() : "";
    const std::string prices = profile ? profile->getCustomPricesWillChangeHintString() : "";
    if (forIndex == lastIndexText) {
        return lastCustomPricesWillChangeText.empty() ? activation : lastCustomPricesWillChangeText;
    }
    if (prices.empty() || lastCustomPricesWillChangeText.empty() || lastCustomPricesWillChangeText != activation) {
        lastCustomPricesWillChangeText = activation;
    } else {
        lastCustomPricesWillChangeText = prices;
    }
    return lastCustomPricesWillChangeText;
}

// --- Loading -----------------------------------------------------------------------------------------

void AddressViewController::startLoading() {
    if (const auto host = delegate.lock()) host->willStartLoadingAddress();
    if (scalledCollection) scalledCollection->startLoading();
}

void AddressViewController::stopLoading() {
    // The host hears of the end with the activation's outcome (finishActivation); a page without
    // a host ends the checkout's loading itself.
    if (delegate.expired()) forceStopLoading();
    std::weak_ptr<bool> alive = alive_;
    dispatch::DispatchQueue::main().asyncAfter(0.25, [this, alive] {
        if (alive.lock() && scalledCollection) scalledCollection->stopLoading();
    });
}

namespace {

std::function<void()>& addressPageCheckoutLoadingEnd() {
    static std::function<void()> end;
    return end;
}

}  // namespace

void AddressViewController::setCheckoutLoadingEnd(std::function<void()> end) {
    addressPageCheckoutLoadingEnd() = std::move(end);
}

void AddressViewController::forceStopLoading() {
    if (const auto& end = addressPageCheckoutLoadingEnd()) end();
}

}  // namespace kartova
