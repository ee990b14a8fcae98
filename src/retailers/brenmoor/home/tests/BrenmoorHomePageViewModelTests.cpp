// Brenmoor's home page view model: which cell each section type gets, which sections the shopper
// sees (orders only with a stored order, time slots only where the active address is delivered
// to), and the reload once the first order is stored.
#include "BrenmoorHomeTest.hpp"

#include "demobackend/TestBackend.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageActionProvider.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageViewModel.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kartova::test {
namespace {

class BrenmoorHomePageViewModelTest : public BrenmoorHomeTest {
protected:
    std::shared_ptr<BrenmoorHomePageViewModel> viewModel() {
        const auto home = DefaultHomePageCustomizationLayer::current();
        return home ? std::dynamic_pointer_cast<BrenmoorHomePageViewModel>(home->viewModel()) : nullptr;
    }

    static std::vector<HomePageElement> elements(const std::vector<SectionTypes>& types) {
        std::vector<HomePageElement> list;
        for (std::size_t i = 0; i < types.size(); ++i) list.emplace_back(std::to_string(i + 1), types[i], nullptr);
        return list;
    }
    static std::vector<SectionTypes> types(const std::vector<HomePageElement>& list) {
        std::vector<SectionTypes> out;
        for (const auto& element : list) out.push_back(element.sectionType);
        return out;
    }
};

TEST_F(BrenmoorHomePageViewModelTest, TheLayerMakesTheVariantsViewModelAndProviderOnce) {
    const auto home = DefaultHomePageCustomizationLayer::current();
    ASSERT_TRUE(home);
    EXPECT_TRUE(viewModel());
    EXPECT_TRUE(std::dynamic_pointer_cast<BrenmoorHomePageActionProvider>(home->homePageActionProvider()));
    // A new home screen works with the layer's one view model.
    const auto screen = std::make_shared<HomePageController>();
    EXPECT_EQ(screen->homePageViewModel(), home->viewModel());
    EXPECT_FALSE(viewModel()->isObservingOrders()) << "nothing watched before a screen binds it";
}

// Every section type is registered under its raw value: the variant's nib cell, the SDK's
// maintenance cell class (registered after the nibs), or nothing at all.
TEST_F(BrenmoorHomePageViewModelTest, EachSectionTypeGetsItsNibsCellOrNone) {
    struct Case {
        SectionTypes type;
        const char* cell;  // nullptr: nothing registered
        const char* identifier;
    };
    const std::vector<Case> cases = {
        {SectionTypes::header, nullptr, ""},
        {SectionTypes::banners, "BannerPromoCell", "BannerPromoCell"},
        {SectionTypes::carousel, nullptr, ""},
        {SectionTypes::share, "SharePromoCell", "SharePromoCell"},
        {SectionTypes::shelf, "ShelfPromoCell", ""},
        {SectionTypes::store, "BrenmoorStoresCell", "BrenmoorStoresCell"},
        {SectionTypes::loyalty, nullptr, ""},
        {SectionTypes::folder, nullptr, ""},
        {SectionTypes::rate, nullptr, ""},
        {SectionTypes::orders, "BrenmoorHomepageOrderHistoryCell", "BrenmoorHomepageOrderHistoryCell"},
        {SectionTypes::dailyDeals, nullptr, ""},
        {SectionTypes::timeSlots, "BrenmoorDeliveryOptionsCell", "BrenmoorDeliveryOptionsCell"},
        {SectionTypes::videoBanners, "ContentPlayCell", "ContentPlayCell"},
        {SectionTypes::greetings, "BrenmoorGreetingsCell", "BrenmoorGreetingsCell"},
        {SectionTypes::maintenance, "MaintenanceModeCell", "MaintenanceModeCell"},
        {SectionTypes::externalUrl, "ExternalUrlPromoCell", "ExternalUrlPromoCell"},
        {SectionTypes::unsupported, nullptr, ""},
    };
    ASSERT_EQ(cases.size(), allSectionTypes().size());
    auto view = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, 375, 600}, std::make_shared<ui::CollectionViewFlowLayout>());
    // An earlier registration of a type without a nib is removed.
    view->registerClass<KovaPromoCell>("carousel");
    const auto model = viewModel();
    ASSERT_TRUE(model);
    model->setupData(view);
    for (const auto& c : cases) {
        const auto raw = std::string(toString(c.type));
        EXPECT_EQ(model->cellIdentifier(c.type), c.identifier) << raw;
        if (!c.cell) {
            EXPECT_THROW(view->dequeueReusableCell(raw, ui::IndexPath(0, 0)), std::invalid_argument) << raw;
            continue;
        }
        const auto cell = view->dequeueReusableCell(raw, ui::IndexPath(0, 0));
        ASSERT_TRUE(cell) << raw;
        EXPECT_STREQ(cell->typeName(), c.cell) << raw;
    }
    EXPECT_TRUE(model->isObservingOrders());
}

// The filter after the base's: the orders section needs a stored order, the time slots a
// signed-in shopper whose active address is known to be delivered to. What stays keeps its order.
TEST_F(BrenmoorHomePageViewModelTest, TheOrdersAndTimeSlotsRulesDecideWhatShows) {
    using T = SectionTypes;
    const std::vector<T> page = {T::timeSlots, T::greetings, T::carousel, T::orders, T::store,
                                 T::loyalty,   T::banners,   T::orders,   T::dailyDeals};
    struct Case {
        const char* name;
        bool anonymous;
        bool withAddress;
        std::optional<bool> delivery;
        std::size_t orders;
        bool maintenance;
        std::vector<T> shown;
    };
    const std::vector<Case> cases = {
        {"delivered to, with orders", false, true, true, 2, false,
         {T::timeSlots, T::greetings, T::orders, T::store, T::banners, T::orders}},
        {"no order stored", false, true, true, 0, false, {T::timeSlots, T::greetings, T::store, T::banners}},
        {"not delivered to", false, true, false, 1, false, {T::greetings, T::orders, T::store, T::banners, T::orders}},
        {"delivery unknown", false, true, std::nullopt, 1, false,
         {T::greetings, T::orders, T::store, T::banners, T::orders}},
        {"no active address", false, false, std::nullopt, 1, false,
         {T::greetings, T::orders, T::store, T::banners, T::orders}},
        {"anonymous", true, true, true, 0, false, {T::greetings, T::store, T::banners}},
        {"maintenance", false, true, true, 1, true,
         {T::maintenance, T::timeSlots, T::greetings, T::orders, T::store, T::banners, T::orders}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        localRealmWriterWithRealm([](db::Database& database) { database.deleteAll(); });
        storeShopper(c.anonymous);
        if (c.withAddress) storeActiveAddress(c.delivery);
        storeOrders(c.orders);
        Manager::defaultsSave(Json(c.maintenance), Platform::Data::Maintenance::enabled, DataStorageIdentificators::platform);
        auto list = elements(page);
        viewModel()->applyLimitations(list);
        EXPECT_EQ(types(list), c.shown);
    }
}

// A page of only unsupported, header and filtered sections ends empty, which the screen hears as
// the base's error.
TEST_F(BrenmoorHomePageViewModelTest, APageLeftEmptyIsReportedAsNoElements) {
    storeShopper(false);
    std::vector<HomePageElementsUpdate> heard;
    const auto model = viewModel();
    auto subscription = model->elementsSignal().observe(
        rx::Observer<HomePageElementsUpdate, rx::NoError>({.value = [&](const HomePageElementsUpdate& u) { heard.push_back(u); }}));
    auto home = showHome(R"({"id": "1", "sectionType": "header", "sectionData": {}},
                            {"id": "2", "sectionType": "carousel", "sectionData": {}},
                            {"id": "3", "sectionType": "orders", "sectionData": {}},
                            {"id": "4", "sectionType": "time_slots", "sectionData": {}})");
    ASSERT_FALSE(heard.empty());
    ASSERT_TRUE(heard.back().error);
    EXPECT_EQ(heard.back().error->reason, "Number of elements for homepage is 0");
    EXPECT_TRUE(home->homePageElements.empty());
    subscription->dispose();
}

// The page from the demo backend: no orders section for a shopper without orders; storing the
// first order loads the whole page again, now with it; deleting the last one does not reload.
TEST_F(BrenmoorHomePageViewModelTest, TheFirstStoredOrderReloadsThePageWithItsOrders) {
    demo::TestBackend backend;
    Constants::setURL_API(backend->apiURL());
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    storeShopper(false);
    auto home = show(std::make_shared<HomePageController>(), Container::navigation);
    ASSERT_TRUE(runUntil([&] { return !home->homePageElements.empty(); }, 10));
    const auto has = [&](SectionTypes type) {
        return std::any_of(home->homePageElements.begin(), home->homePageElements.end(),
                           [type](const HomePageElement& e) { return e.sectionType == type; });
    };
    EXPECT_FALSE(has(SectionTypes::orders));
    EXPECT_TRUE(has(SectionTypes::greetings));
    const auto path = "/api/app-config/parts/" + std::to_string(HomePageService::applicationId());
    const auto loads = backend->requests(path).size();
    EXPECT_GT(loads, 0u);

    storeOrders(1);
    ASSERT_TRUE(runUntil([&] { return has(SectionTypes::orders); }, 10));
    EXPECT_EQ(backend->requests(path).size(), loads + 1);

    localRealmWriterWithRealm([](db::Database& database) { database.deleteAll("Order"); });
    drain();
    advance(1);
    drain();
    EXPECT_EQ(backend->requests(path).size(), loads + 1) << "no reload for the last order gone";
    EXPECT_TRUE(has(SectionTypes::orders)) << "the section stays until the next load";
    ExtractedLogic::setPlatformID(PlatformId::unknown);
}

}  // namespace
}  // namespace kartova::test
