#include "retailers/brenmoor/home/BrenmoorHomePageViewModel.hpp"

#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/home/cells/HomeCells.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/home/BrenmoorHomeCells.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/views/CollectionView.hpp"

#include <algorithm>

namespace kartova {

BrenmoorHomePageViewModel::BrenmoorHomePageViewModel() = default;

BrenmoorHomePageViewModel::~BrenmoorHomePageViewModel() {
    // The base's destructor no longer reaches this class's override.
    if (notificationToken) notificationToken->invalidate();
}

std::optional<std::string> BrenmoorHomePageViewModel::nibName(SectionTypes type) {
    switch (type) {
        case SectionTypes::banners: return "BannerPromoCell";
        case SectionTypes::share: return "SharePromoCell";
        case SectionTypes::shelf: return "ShelfPromoCell";
        case SectionTypes::store: return "BrenmoorStoresCell";
        case SectionTypes::orders: return "BrenmoorHomepageOrderHistoryCell";
        case SectionTypes::timeSlots: return "BrenmoorDeliveryOptionsCell";
        case SectionTypes::videoBanners: return "ContentPlayCell";
        case SectionTypes::greetings: return "BrenmoorGreetingsCell";
        case SectionTypes::maintenance: return "MaintenanceModeCell";
        case SectionTypes::externalUrl: return "ExternalUrlPromoCell";
        default: return std::nullopt;
    }
}

std::string BrenmoorHomePageViewModel::cellIdentifier(SectionTypes type) const {
    // The shelf strip has a nib of its own but is not looked up by it.
    if (type == SectionTypes::shelf) return {};
    return nibName(type).value_or("");
}

void BrenmoorHomePageViewModel::setupData(const std::shared_ptr<ui::CollectionView>& view) {
    HomePageViewModel::setupData(view);
    observeOrders();
}

void BrenmoorHomePageViewModel::registerCellNibs() {
    const auto view = collectionView();
    if (!view) return;
    auto& registry = ui::ScreenRegistry::shared();
    registerBrenmoorHomeCellNibs(registry);
    // A cell whose nib is not in this build keeps the SDK's cell of its type, so the page still
    // shows the section.
    registerHomeSectionCells(*view);
    for (const auto type : allSectionTypes()) {
        const auto identifier = std::string(toString(type));
        const auto nib = nibName(type);
        if (!nib) {
            view->registerCell(identifier, nullptr);
        } else if (registry.hasNib(*nib)) {
            view->registerNib(identifier, *nib);
        } else {
            Utilities::print("No nib", *nib, "for the home section", identifier);
        }
    }
}

void BrenmoorHomePageViewModel::observeOrders() {
    notificationToken.reset();
    const auto database = Manager::getLocalDB(false);
    if (!database) return;
    std::weak_ptr<HomePageViewModel> weak = weak_from_this();
    notificationToken = database->objects<Order>().observe([weak](const db::Results<Order>& orders,
                                                                  const db::CollectionChange& change) {
        const auto self = weak.lock();
        if (!self || change.initial) return;
        // The last order deleted leaves the section until the next load.
        if (orders.count() > 0) self->fetchHomePageElements();
    });
}

void BrenmoorHomePageViewModel::applyLimitations(std::vector<HomePageElement>& elements) {
    HomePageViewModel::applyLimitations(elements);
    const auto database = Manager::getLocalDB(false);
    if (database && database->objects<Order>().count() == 0) {
        std::erase_if(elements, [](const HomePageElement& e) { return e.sectionType == SectionTypes::orders; });
    }
    if (!enableDeliverySection()) {
        std::erase_if(elements, [](const HomePageElement& e) { return e.sectionType == SectionTypes::timeSlots; });
    }
}

bool BrenmoorHomePageViewModel::enableDeliverySection() const {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user || user->anonymous()) return false;
    const auto address = ActivationUtility::findActive<UserAddress>();
    if (!address) return false;
    return address->isDeliveryAvailable().value_or(false);
}

void BrenmoorHomePageViewModel::prepareToDeinit() {
    HomePageViewModel::prepareToDeinit();
    if (notificationToken) notificationToken->invalidate();
    notificationToken.reset();
}

}  // namespace kartova
