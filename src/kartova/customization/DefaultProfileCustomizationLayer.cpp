#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/reusable/ReusebleCellClass.hpp"
#include "kartova/profile/MembershipCardCells.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"
#include "kartova/profile/AddressCardFrameCell.hpp"
#include "kartova/profile/BasicEditUserPopupView.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

std::optional<ProfileBottomBarTextMode> profileBottomBarTextModeFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<ProfileBottomBarTextMode>(raw);
}

std::shared_ptr<DefaultProfileCustomizationLayer> DefaultProfileCustomizationLayer::active() {
    const auto layer = CustomizationLayer::current();
    return layer ? std::dynamic_pointer_cast<DefaultProfileCustomizationLayer>(layer->profileCustomizationLayer()) : nullptr;
}

std::shared_ptr<ui::ViewController> DefaultProfileCustomizationLayer::profileScreen() const { return profileVC; }

void DefaultProfileCustomizationLayer::setupProfileViewController() {
    // Every call builds a fresh screen; the previous one goes once its presenter lets it go.
    profileVC = ui::ScreenRegistry::shared().instantiate<ProfileViewController>(std::string(Constants::storyboardName),
                                                                               ProfileViewController::kIdentifier);
}

std::vector<std::shared_ptr<ui::View>> DefaultProfileCustomizationLayer::getCustomRightViewsForNavBar() {
    // Flush with the bar's outer end, which is the left one when the bar reads right to left.
    auto button = ui::View::make<ui::Button>(ui::Rect{80, 0, 30, 44});
    ThemeBindings::_setImage(*button, std::string(ProfileControllerTheme::profileMenuButtonImage), ui::controlStateNormal);
    button->setImageEdgeInsets({6, 6, 6, 6});
    ThemeBindings::set_tintColor(*button, std::string(ProfileControllerTheme::profileMenuButtonImageTint));
    ui::setSharedElementId(*button, "platformButton");
    button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    button->setTransform(ui::AffineTransform::translation(0, 0));
    return {button};
}

std::vector<std::shared_ptr<ui::View>> DefaultProfileCustomizationLayer::getCustomLeftViewsForNavBar() {
    auto button = ui::View::make<ui::Button>(ui::Rect{0, 0, 50, 44});
    ThemeBindings::set_font(button->titleLabel(), std::string(ProfileControllerTheme::backButtonTextFont));
    button->titleLabel().setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::_setTitle(*button, std::string(keys::text::Profile::backBtnTitle), ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*button, std::string(ProfileControllerTheme::backButtonTextColor), ui::controlStateNormal);
    ui::setSharedElementId(*button, "cityLabel");
    return {button};
}

void DefaultProfileCustomizationLayer::performCustomActionOnRightViewTapped(ui::ViewController& vc,
                                                                            const ProfileLayerParams& /*params*/) {
    auto* profile = dynamic_cast<ProfileViewController*>(&vc);
    auto* navigation = profile ? profile->navigationController() : nullptr;
    if (!navigation) return;
    if (auto settings = profile->settingsViewController()) navigation->pushViewController(std::move(settings), true);
}

void DefaultProfileCustomizationLayer::performCustomActionOnLeftViewTapped(ui::ViewController& vc,
                                                                           const ProfileLayerParams& /*params*/) {
    if (auto* profile = dynamic_cast<ProfileViewController*>(&vc)) profile->closeProfile();
}

void DefaultProfileCustomizationLayer::writeTabPosition(const char* key, std::optional<int> position) {
    if (!profileVC) return;
    auto& order = profileVC->tabBarDict;
    if (position) {
        order[key] = *position;
    } else {
        order.erase(key);
    }
}

bool DefaultProfileCustomizationLayer::moduleSwitchOn(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

void DefaultProfileCustomizationLayer::cofigurateTabBarOrder() {
    if (!profileVC) return;
    int position = 0;
    const auto switched = [&](const char* key, std::string_view module) {
        writeTabPosition(key, moduleSwitchOn(module) ? std::optional<int>(position++) : std::nullopt);
    };
    switched(ProfileTabKeys::stores, Platform::Modules::K_Aditional_Addresses_Support);
    switched(ProfileTabKeys::adresses, Platform::Modules::K_Address_Support);
    switched(ProfileTabKeys::creditCard, Platform::Modules::K_CreditCard_Support);
    writeTabPosition(ProfileTabKeys::membership, std::nullopt);
    writeTabPosition(ProfileTabKeys::orders, position++);
    writeTabPosition(ProfileTabKeys::preferences, std::nullopt);
}

std::shared_ptr<DefaultAddressPopup> DefaultProfileCustomizationLayer::getCustomAddressPopupView(
    std::shared_ptr<KovaAddressPopupViewModel> model) {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(addressPopupNibName)) return nullptr;
    auto popup = std::dynamic_pointer_cast<DefaultAddressPopup>(registry.loadNib(addressPopupNibName));
    if (!popup) return nullptr;
    popup->addressViewModel = std::move(model);
    popup->isNewAddress = false;
    popup->prepareBasicAddressPopup(popup.get());
    popup->showDefaultState();
    if (const auto point = popup->prepareCoordinates()) {
        popup->animateToLocation(*point);
        popup->putAnnotationOnChosenLocation(*point);
    }
    popup->alreadyAnimated = true;
    return popup;
}

ReusebleCellClass<KovaAddressCardCell> DefaultProfileCustomizationLayer::getCustomAddressCardView() {
    return ReusebleCellClass<KovaAddressCardCell>::of<AddressCardFrameCell>("AddressCardFrameCell");
}

std::string DefaultProfileCustomizationLayer::getCustomActiveAdressHintString() {
    return ResourceManager::shared().LocalizedStringBy(keys::text::Profile::BottomCardViews::Address::activationText);
}

std::string DefaultProfileCustomizationLayer::getCustomNoDeliveryAddressHintString() {
    return ResourceManager::shared().LocalizedStringBy(keys::text::Profile::BottomCardViews::Address::noDeliveryText);
}

std::string DefaultProfileCustomizationLayer::getCustomPricesWillChangeHintString() {
    return ResourceManager::shared().LocalizedStringBy(keys::text::Profile::BottomCardViews::Address::pricesWillChange);
}

std::optional<ReusebleCellClass<KovaStoreCardCell>> DefaultProfileCustomizationLayer::getCustomStoreCardView() {
    return ReusebleCellClass<KovaStoreCardCell>::of<AdditionalAddressCardFrameCell>("AdditionalAddressCardFrameCell");
}

ProfileLayerParams DefaultProfileCustomizationLayer::getCustomMembershipScrollViewSettings() {
    return {{std::string(Constants::K_BASIC), true}};
}

ReusebleCellClass<KovaOrderViewCell> DefaultProfileCustomizationLayer::getCustomOrderHistoryCardView() {
    return ReusebleCellClass<KovaOrderViewCell>::of<OrderCardView>("OrderCardView");
}

ReusebleCellClass<CreditCardCell> DefaultProfileCustomizationLayer::getCustomCreditCardView() {
    return ReusebleCellClass<CreditCardCell>::of<CreditCardCell>("CreditCardCell");
}

std::shared_ptr<ui::ViewController> DefaultProfileCustomizationLayer::getOrderHistoryViewController(const std::any& object) {
    auto screen = std::make_shared<OrderHistoryViewController>();
    if (std::any_cast<Order>(&object)) screen->set(object);
    return screen;
}

std::shared_ptr<ui::View> DefaultProfileCustomizationLayer::getLoadingView() {
    if (!loadingView) {
        loadingView = ui::View::make<ui::View>(
            ui::Rect{0, 0, LayoutConstants::mainScreenWidth(), LayoutConstants::mainScreenHeight()});
    }
    return loadingView;
}

// --- The membership page ------------------------------------------------------------------------

ReusebleCellClass<KovaMembershipCardCell> DefaultProfileCustomizationLayer::getCustomMembershipCardView() {
    return ReusebleCellClass<KovaMembershipCardCell>::of<MembershipCardFrameCell>("MembershipCardFrameCell");
}

// --- The edit-user popup -------------------------------------------------------------------------

std::shared_ptr<KovaEditUserPopup> DefaultProfileCustomizationLayer::getCustomEditUserPopupView(
    const ProfileLayerParams& params) {
    std::map<std::string, Json> filled;
    if (const auto data = params.find(Constants::K_DATA); data != params.end()) {
        if (const auto* json = std::any_cast<Json>(&data->second)) filled.emplace(std::string(Constants::K_DATA), *json);
    }
    return BasicEditUserPopupView::fromNib(filled);
}

}  // namespace kartova
