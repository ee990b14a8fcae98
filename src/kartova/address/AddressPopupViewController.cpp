#include "kartova/address/AddressPopupViewController.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/api/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/CustomizationLayerProtocol.hpp"
#include "kartova/customization/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {
namespace {

using Texts = LocalizeManagerKeys::AddressPopup;

/// The container's content: the title on top, the popup under it.
class AddressPopupContent : public ui::View {
public:
    const char* typeName() const override { return "AddressPopupContent"; }
    // Held by the view tree: a popup taken out is gone.
    std::weak_ptr<ui::Label> title;
    std::weak_ptr<ui::View> popup;

    void layoutSubviews() override {
        ui::View::layoutSubviews();
        const auto size = bounds().size;
        if (const auto label = title.lock()) label->setFrame({16, 8, size.width - 32, 32});
        if (const auto form = popup.lock()) form->setFrame({0, 48, size.width, std::max<ui::Float>(0, size.height - 48)});
    }
};

}  // namespace

AddressPopupViewController::AddressPopupViewController(std::optional<UserAddress> address, bool selectMode)
    : model(std::make_shared<KovaAddressPopupViewModel>(address, selectMode)) {
    if (selectMode) model->isActive = true;
    setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
}

AddressPopupViewController::~AddressPopupViewController() {
    if (saving_) saving_->dispose();
}

void AddressPopupViewController::registerScreens(ui::ScreenRegistry& registry) {
    DefaultAddressPopup::registerNibs(registry);
    registry.registerScreen(storyboardName, identifier, [] { return std::make_shared<AddressPopupViewController>(); });
}

void AddressPopupViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The list stays behind the container's blur.
    view().setBackgroundColor(ui::Color::clear());
    contentView = ui::View::make<AddressPopupContent>();
    auto& content = static_cast<AddressPopupContent&>(*contentView);

    titleLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_text(*titleLabel, std::string(Texts::newAddressTitle));
    titleLabel->setFont(ui::Font::boldSystem(20));
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    contentView->addSubview(titleLabel);
    content.title = titleLabel;

    const auto layer = CustomizationLayer::current();
    const auto profile = profileLayer ? profileLayer : layer ? layer->profileCustomizationLayer() : nullptr;
    popup = profile ? profile->getCustomAddressPopupView(model) : nullptr;
    if (popup) contentView->addSubview(popup);
    content.popup = popup;

    container = ui::View::make<PopUpContainerView>(nullptr, this, contentView);
    container->delegate = this;
    // The form retitles the accept button ("Check address", then "Save address").
    if (popup) popup->changeButtonNameDelegate = std::static_pointer_cast<ChangeButtonNameDelegate>(container);
    okButton = container->acceptButton;
    cancelButton = container->cancelButton;
    if (okButton) {
        okButton->setTitle(ResourceManager::shared().LocalizedStringBy(
            model->isNewAddress() ? Texts::Profile::okButtonCheckText : Texts::Profile::okButtonOkText));
        okButton->setAccessibilityIdentifier("AddressPopupViewController_okButton");
    }
    if (cancelButton) {
        ThemeBindings::_setTitle(*cancelButton, std::string(Texts::cancelButton), ui::controlStateNormal);
        cancelButton->setAccessibilityIdentifier("AddressPopupViewController_cancelButton");
    }
    container->setFrame(view().bounds());
    view().addSubview(container);
    container->animateIn();
}

void AddressPopupViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (container && container->frame() != view().bounds()) container->setFrame(view().bounds());
}

void AddressPopupViewController::didPressOk(LoadingButton& /*sender*/) { didPressOk(); }

void AddressPopupViewController::checkForChanges() { close(); }

void AddressPopupViewController::close() {
    if (container) container->animateOut();
    dismiss(true);
}

void AddressPopupViewController::didPressOk() {
    if (!popup || busy_) return;
    okButton->dotsStartAnimation();
    busy_ = true;
    std::weak_ptr<AddressPopupViewController> weak = self();
    popup->getAddressData([weak](std::shared_ptr<KovaAddressPopupViewModel> accepted) {
        const auto screen = weak.lock();
        if (!screen) return;
        if (!accepted) {
            screen->okButton->dotsStopAnimation();
            screen->busy_ = false;
            return;
        }
        screen->save(*accepted);
    });
}

void AddressPopupViewController::save(const KovaAddressPopupViewModel& accepted) {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto addresses = api ? api->addressAPILayer() : nullptr;
    if (!addresses) {
        okButton->dotsStopAnimation();
        busy_ = false;
        return;
    }
    UserAddress address;
    address.set("addressId", accepted.addressId);
    accepted.updateDataFor(address);
    address.set("isDeliveryAvailable", std::optional<bool>(popup->isDeliveryAvailable));
    std::weak_ptr<AddressPopupViewController> weak = self();
    const bool makeActive = accepted.isActive;
    saving_ = addresses->create(address)
                  .observeOn(rx::QueueScheduler::main())
                  .start(rx::Observer<std::int64_t, AddressError>({
                      .value =
                          [weak, makeActive](std::int64_t addressId) {
                              const auto screen = weak.lock();
                              if (!screen) return;
                              screen->okButton->dotsStopAnimation();
                              screen->busy_ = false;
                              const auto stored = UserAddress::getAddress(addressId);
                              if (stored) screen->listOnUser(addressId);
                              if (stored && makeActive) ActivationUtility::setActive(*stored).start();
                              if (stored && screen->onSaved) screen->onSaved(*stored);
                              screen->close();
                          },
                      .failed =
                          [weak](const AddressError& error) {
                              const auto screen = weak.lock();
                              if (!screen) return;
                              screen->okButton->dotsStopAnimation();
                              screen->busy_ = false;
                              if (error.status == AddressErrorType::addressExists) screen->popup->showMessageForExistAddress();
                          },
                  }));
}

void AddressPopupViewController::listOnUser(std::int64_t addressId) {
    // The backend keeps the address with the account; here it joins the user's own list.
    const auto database = Manager::getLocalDB(false);
    auto user = database ? Manager::DBGetCurrentUser(false, database.get()) : std::nullopt;
    if (!user) return;
    database->refresh();
    const auto address = database->object<UserAddress>(db::Value(addressId));
    if (!address || user->getAddress(addressId)) return;
    database->write([&] { user->addresses().append(*address); });
}

}  // namespace kartova
