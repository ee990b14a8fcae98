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

namespace kartova {
namespace {

using Texts = LocalizeManagerKeys::AddressPopup;
constexpr ui::Float kButtonHeight = 48;

}  // namespace

AddressPopupViewController::AddressPopupViewController(std::optional<UserAddress> address, bool selectMode)
    : model(std::make_shared<KovaAddressPopupViewModel>(address, selectMode)) {
    if (selectMode) model->isActive = true;
}

AddressPopupViewController::~AddressPopupViewController() {
    if (saving_) saving_->dispose();
}

void AddressPopupViewController::registerScreens(ui::ScreenRegistry& registry) {
    DefaultAddressPopup::registerNibs(registry);
    registry.registerScreen(storyboardName, identifier, [] { return std::make_shared<AddressPopupViewController>(); });
}

void AddressPopupViewController::viewDidLoad() {
    KeyboardManagedViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::white());
    contentView = ui::View::make<ui::View>();
    view().addSubview(contentView);

    titleLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_text(*titleLabel, std::string(Texts::newAddressTitle));
    titleLabel->setFont(ui::Font::boldSystem(20));
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    contentView->addSubview(titleLabel);

    const auto layer = CustomizationLayer::current();
    const auto profile = profileLayer ? profileLayer : layer ? layer->profileCustomizationLayer() : nullptr;
    popup = profile ? profile->getCustomAddressPopupView(model) : nullptr;
    if (popup) {
        popup->changeButtonNameDelegate = std::static_pointer_cast<ChangeButtonNameDelegate>(self());
        contentView->addSubview(popup);
    }

    okButton = ui::View::make<LoadingButton>();
    okButton->setTitle(ResourceManager::shared().LocalizedStringBy(
        model->isNewAddress() ? Texts::Profile::okButtonCheckText : Texts::Profile::okButtonOkText));
    okButton->setBackgroundColor(ResourceManager::shared().UIColorBy("Root.Colors.Brand"));
    okButton->setTitleColor(ui::Color::white(), ui::controlStateNormal);
    okButton->layer().setCornerRadius(kButtonHeight / 2);
    okButton->setAccessibilityIdentifier("AddressPopupViewController_okButton");
    std::weak_ptr<AddressPopupViewController> weak = self();
    okButton->addTarget(this, [weak](ui::Control&) {
        if (const auto screen = weak.lock()) screen->didPressOk();
    }, ui::touchUpInside);
    contentView->addSubview(okButton);

    cancelButton = ui::View::make<ui::Button>();
    ThemeBindings::_setTitle(*cancelButton, std::string(Texts::cancelButton), ui::controlStateNormal);
    cancelButton->setTitleColor(ui::Color::darkGray(), ui::controlStateNormal);
    cancelButton->setAccessibilityIdentifier("AddressPopupViewController_cancelButton");
    cancelButton->addTarget(this, [weak](ui::Control&) {
        if (const auto screen = weak.lock()) screen->dismiss(true);
    }, ui::touchUpInside);
    contentView->addSubview(cancelButton);
}

void AddressPopupViewController::viewDidLayoutSubviews() {
    KeyboardManagedViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const ui::Float top = view().safeAreaInsets().top + 8;
    const ui::Float bottom = view().safeAreaInsets().bottom + 8;
    contentView->setFrame({0, offset_, bounds.width(), bounds.height()});
    titleLabel->setFrame({16, top, bounds.width() - 32, 32});
    const ui::Float buttonsTop = bounds.height() - bottom - kButtonHeight - 44;
    if (popup) popup->setFrame({0, top + 40, bounds.width(), buttonsTop - top - 48});
    okButton->setFrame({24, buttonsTop, bounds.width() - 48, kButtonHeight});
    cancelButton->setFrame({24, buttonsTop + kButtonHeight + 4, bounds.width() - 48, 36});
}

void AddressPopupViewController::setConstraintConstant(ui::Float constant) {
    offset_ = constant;
    if (contentView) contentView->setFrame({0, offset_, view().bounds().width(), view().bounds().height()});
}

void AddressPopupViewController::changeOkButtonTitle(const std::string& text) {
    if (okButton && okButton->titleForState(ui::controlStateNormal) != text) okButton->setTitle(text);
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
                              screen->dismiss(true);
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
