#include "kartova/profile/ProfileViewController.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/profile/MembershipViewController.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/components/SharedElementTransition.hpp"

namespace kartova {

namespace {

std::shared_ptr<ProfileCustomizationLayerProtocol> bottomBarProfileLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->profileCustomizationLayer() : nullptr;
}

ProfileBottomBarTextMode textMode() {
    const auto layer = bottomBarProfileLayer();
    return layer ? layer->bottonTabBarTextMode() : ProfileBottomBarTextMode::hidden;
}

// One built-in tab: its page, the module switch that shows it (none: always), its two images,
// its title and whether the page reports to the screen.
struct TabRow {
    const char* key;
    std::function<std::shared_ptr<ui::ViewController>(ProfileViewController&)> makePage;
    std::optional<std::string_view> moduleFlag;
    const char* imageKey;
    const char* selectedImageKey;
    const char* titleKey;
};

std::vector<TabRow> tabRows() {
    return {
        {ProfileTabKeys::stores, [](ProfileViewController&) { return std::make_shared<AdditionalAddressViewController>(); },
         Platform::Modules::K_Aditional_Addresses_Support, "Profile.TabBarItemsImages.AdditionalAddressNormalImage",
         "Profile.TabBarItemsImages.AdditionalAddressesSelectedImage", "Profile.BottomBarTitle.AdditionalAddresses"},
        {ProfileTabKeys::adresses,
         [](ProfileViewController& screen) {
             auto page = std::make_shared<AddressViewController>();
             page->delegate = std::shared_ptr<AddressViewControllerDelegate>(
                 std::static_pointer_cast<ProfileViewController>(screen.shared_from_this()), &screen);
             return page;
         },
         Platform::Modules::K_Address_Support, "Profile.TabBarItemsImages.AddressNormalImage",
         "Profile.TabBarItemsImages.AddressesSelectedImage", "Profile.BottomBarTitle.Addresses"},
        {ProfileTabKeys::creditCard,
         [](ProfileViewController& screen) {
             auto page = std::make_shared<CreditCardViewController>();
             page->delegate = std::shared_ptr<CreditCardViewControllerDelegate>(
                 std::static_pointer_cast<ProfileViewController>(screen.shared_from_this()), &screen);
             return page;
         },
         Platform::Modules::K_CreditCard_Support, "Profile.TabBarItemsImages.CreditCardNormalImage",
         "Profile.TabBarItemsImages.CreditCardsSelectedImage", "Profile.BottomBarTitle.CreditCard"},
        {ProfileTabKeys::orders, [](ProfileViewController&) { return std::make_shared<OrderViewController>(); },
         std::nullopt, "Profile.TabBarItemsImages.OrdersNormalImage", "Profile.TabBarItemsImages.OrdersSelectedImage",
         "Profile.BottomBarTitle.Orders"},
    };
}

}  // namespace

void ProfileViewController::applyThemesAndStyles() {
    if (!bottomBar) return;
    bottomBar->setTranslucent(false);
    const auto font = ResourceManager::shared().UIFontBy("Profile.BottomBarElementsFont");
    for (const auto& button : bottomBar->buttons()) button->titleLabel().setFont(font);
    bottomBarTitleFont_ = font;
    ThemeBindings::set_unselectedItemTintColor(*bottomBar, std::string("Profile.BottomBarInactiveElementsTintColor"));
    ThemeBindings::set_barTintColor(*bottomBar, std::string("Profile.BottomBarTintColor"));
    ThemeBindings::set_tintColor(*bottomBar, std::string("Profile.BottomBarElementsTintColor"));
}

void ProfileViewController::createConfiguredTabBarItems() {
    for (const auto& row : tabRows()) {
        if (row.moduleFlag && !Manager::defaultsGetBool(*row.moduleFlag, DataStorageIdentificators::platform, false)) {
            continue;
        }
        auto item = createTabBarItem(row.imageKey, row.selectedImageKey);
        auto page = row.makePage(*this);
        setAndAppendTab(std::move(page), ResourceManager::shared().LocalizedStringBy(row.titleKey), std::move(item), row.key);
    }
    if (const auto layer = bottomBarProfileLayer()) layer->configureAdditionalTabs();
}

std::shared_ptr<ProfileTabBarItem> ProfileViewController::createTabBarItem(const std::string& imageKey,
                                                                          const std::string& selectedImageKey) {
    auto item = std::make_shared<ProfileTabBarItem>();
    ThemeBindings::set_image(*item, imageKey);
    ThemeBindings::set_selectedImage(*item, selectedImageKey);
    if (textMode() == ProfileBottomBarTextMode::hidden) {
        item->imageInsets = {6, 0, -6, 0};
    } else {
        item->imageInsets = {};
        item->titlePositionAdjustment = {0, -4};
    }
    return item;
}

void ProfileViewController::setAndAppendTab(std::shared_ptr<ui::ViewController> vc, const std::string& title,
                                            std::shared_ptr<ProfileTabBarItem> tab, const std::string& key) {
    viewControllers[key] = std::move(vc);
    titles[key] = title;
    tabs[key] = tab;
    if (!tab) return;
    if (!StoreLinks::isFromAppStore()) tab->setAccessibilityIdentifier(key);
    if (textMode() == ProfileBottomBarTextMode::always) tab->setTitle(title);
}

void ProfileViewController::reorderTabs() {
    const std::size_t count = tabs.size();
    for (std::size_t i = 0; i < count; ++i) {
        reorderedTabs.push_back(std::make_shared<ProfileTabBarItem>());
        reorderedTitles.emplace_back();
        reorderVC.push_back(std::make_shared<ui::ViewController>());
    }
    if (tabBarDict.empty()) return;
    for (const auto& [key, position] : tabBarDict) {
        const auto tab = tabs.find(key);
        if (tab == tabs.end() || !tab->second) {
            Utilities::print("Tab is nil");
            continue;
        }
        const auto title = titles.find(key);
        if (title == titles.end()) {
            Utilities::print("Title is nil");
            continue;
        }
        const auto page = viewControllers.find(key);
        if (page == viewControllers.end() || !page->second) {
            Utilities::print("VC is nil");
            continue;
        }
        // The layers' positions are 0 to n-1; one outside the bar is left out.
        if (position < 0 || static_cast<std::size_t>(position) >= count) continue;
        const auto at = static_cast<std::size_t>(position);
        reorderedTabs[at] = tab->second;
        reorderedTitles[at] = title->second;
        reorderVC[at] = page->second;
    }
}

void ProfileViewController::updateBottomBarSetups() {
    if (!bottomBar) return;
    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    bottomBar->setOnTap([weakSelf](long index) {
        const auto self = weakSelf.lock();
        if (!self || !self->bottomBar || !self->bottomBar->isUserInteractionEnabled()) return;
        const auto& items = self->bottomBar->profileItems();
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
        self->tabBarDidSelect(*items[static_cast<std::size_t>(index)]);
    });
    bottomBar->setProfileItems(reorderedTabs);
    if (bottomBarTitleFont_) {
        for (const auto& button : bottomBar->buttons()) button->titleLabel().setFont(*bottomBarTitleFont_);
    }
    view().setNeedsLayout();
    // A screen that appeared before its tabs were made selects its first tab now.
    if (isVisible() && !bottomBar->selectedItem() && !reorderedTabs.empty()) setTab(firstStartIndex);
}

void ProfileViewController::configureHeroTransition() {
    if (!bottomBar) return;
    const bool notched = Utilities::checkIphoneX();
    const double duration = notched ? 0.5 : 0.3;
    const double offset = notched ? view().frame().size.height - bottomBar->frame().origin.y : bottomPageViewToBottomBar;
    const std::vector<ui::TransitionModifier> slide = {
        ui::TransitionModifier::zPosition(1), ui::TransitionModifier::forceNonFade(),
        ui::TransitionModifier::duration(duration), ui::TransitionModifier::translate(0, offset, 0)};
    ui::setTransitionModifiers(*bottomBar,
                               {ui::TransitionModifier::whenAppearing(slide), ui::TransitionModifier::whenDisappearing(slide)});
}

void ProfileViewController::setTab(int index) {
    if (!bottomBar) return;
    const auto& items = bottomBar->profileItems();
    bottomBar->setSelectedItem(index >= 0 && static_cast<std::size_t>(index) < items.size()
                                   ? items[static_cast<std::size_t>(index)].get()
                                   : nullptr);
    changeTo(index);
    if (textMode() == ProfileBottomBarTextMode::selectedOnly) setTitleForTab(index);
}

void ProfileViewController::tabBarDidSelect(const ProfileTabBarItem& item) {
    const auto found = std::find_if(reorderedTabs.begin(), reorderedTabs.end(),
                                    [&item](const auto& tab) { return tab.get() == &item; });
    if (found == reorderedTabs.end()) {
        Utilities::print("Tapped on nil tab");
        return;
    }
    setTab(static_cast<int>(found - reorderedTabs.begin()));
}

void ProfileViewController::setTitleForTab(int index) {
    for (const auto& tab : reorderedTabs) tab->setTitle(std::nullopt);
    if (index < 0 || static_cast<std::size_t>(index) >= reorderedTabs.size()) return;
    const auto at = static_cast<std::size_t>(index);
    reorderedTabs[at]->setTitle(at < reorderedTitles.size() ? reorderedTitles[at] : std::string());
}

void ProfileViewController::changeTo(int index) {
    foundation::NotificationCenter::defaultCenter().post(kReturnButtonToNormalState);
    if (index == previusTapIndex) return;
    if (bottomBar) bottomBar->setUserInteractionEnabled(false);
    Manager::generateFeedback(FeedbackType::light);
    previusTapIndex = index;

    std::shared_ptr<ui::ViewController> page;
    if (index >= 0 && static_cast<std::size_t>(index) < reorderVC.size()) page = reorderVC[static_cast<std::size_t>(index)];
    if (!page) page = std::make_shared<ui::ViewController>();
    if (auto* stores = dynamic_cast<AdditionalAddressViewController*>(page.get())) {
        stores->loadAdditionalAddressCards(true, false);
    } else if (auto* addresses = dynamic_cast<AddressViewController*>(page.get())) {
        addresses->loadAddressCards(true, false);
    }
    sendEventFor(*page);

    std::weak_ptr<ProfileViewController> weakSelf = sharedSelf();
    if (userInteractionDelay) userInteractionDelay(true);
    userInteractionDelay = Utilities::delay(kTabSwitchLockSeconds, [weakSelf] {
        if (const auto self = weakSelf.lock(); self && self->bottomBar) self->bottomBar->setUserInteractionEnabled(true);
    });

    if (!pageControll) return;
    // First a blank page slides out backwards, then the chosen one comes in forwards.
    pageControll->setViewControllers(
        {std::make_shared<ui::ViewController>()}, ui::PageViewController::NavigationDirection::reverse, true,
        [weakSelf, index, page](bool finished) {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->setOrderDetailsStackViewHiddenIfNeeded();
            if (index == -1 || !finished) return;
            dispatch::DispatchQueue::main().async([weakSelf, page] {
                const auto screen = weakSelf.lock();
                if (!screen || !screen->pageControll) return;
                screen->pageControll->setViewControllers(
                    {page}, ui::PageViewController::NavigationDirection::forward, true, [weakSelf](bool done) {
                        const auto shown = weakSelf.lock();
                        if (!shown) return;
                        shown->setOrderDetailsStackViewHiddenIfNeeded();
                        if (!done) return;
                        if (shown->userInteractionDelay) shown->userInteractionDelay(true);
                        if (shown->bottomBar) shown->bottomBar->setUserInteractionEnabled(true);
                    });
            });
        });
}

void ProfileViewController::sendEventFor(ui::ViewController& controller) {
    const auto events = KovaEventManager::current();
    if (dynamic_cast<MembershipViewController*>(&controller)) {
        if (events) events->openLoyaltyTab();
    } else if (dynamic_cast<OrderViewController*>(&controller)) {
        if (events) events->openOrdersTab();
    } else if (dynamic_cast<AddressViewController*>(&controller)) {
        if (events) events->openAddressTab();
    } else if (dynamic_cast<AdditionalAddressViewController*>(&controller)) {
        if (events) events->openStoresTab();
    } else if (const auto layer = bottomBarProfileLayer()) {
        layer->sendEventForUnrecognizedController(controller);
    }
}

}  // namespace kartova
