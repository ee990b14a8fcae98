// The store picker on screen: what it loads, the roads from the map, the list and the
// description to a chosen store, and the states it must never get stuck in.
#include "kartova/storepicker/KovaStorePickerMapHandler.hpp"
#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"
#include "kartova/storepicker/tests/StorePickerTest.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/Geometry.hpp"
#include "location/Location.hpp"
#include "maps/MapView.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/app/Window.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <memory>
#include <string>

namespace kartova {
namespace {

/// A queue whose first task waits until released: the pins a picker reads on it come in as late
/// as the case wants.
class HeldQueue {
public:
    HeldQueue() {
        queue->async([released = released_] { released.wait(); });
    }
    ~HeldQueue() { release(); }
    HeldQueue(const HeldQueue&) = delete;
    HeldQueue& operator=(const HeldQueue&) = delete;

    void release() {
        if (done_) return;
        done_ = true;
        release_.set_value();
    }

    const std::shared_ptr<dispatch::DispatchQueue> queue = dispatch::DispatchQueue::create("held stores");

private:
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    bool done_ = false;
};

class StorePickerScreenTest : public test::StorePickerTest {
protected:
    void SetUp() override {
        StorePickerTest::SetUp();
        store("1", "Brenmoor Market Square", 51.7520, -1.2577);
        store("2", "Brenmoor Harbour", 51.4545, -2.5879);
        store("3", "Brenmoor Ashby", 52.2053, 0.1218);
        store("4", "ONLINE", 51.6, -1.0);
        store("5", "Brenmoor Closed", 51.7, -1.2, Json{{"storeIsActive", false}});
        store("6", "Brenmoor Nowhere", 0, -1.3);
    }
    std::vector<std::string> pinIds() const {
        std::vector<std::string> ids;
        for (const auto& pin : picker->annotationsArray()) ids.push_back(pin->storeId);
        return ids;
    }
    std::vector<std::string> listIds() const {
        std::vector<std::string> ids;
        for (const auto& entry : picker->viewWithShopList->shownStores()) ids.push_back(entry.shop.storeId());
        return ids;
    }
    std::shared_ptr<ShopAnnotation> pin(const std::string& id) const {
        for (const auto& candidate : picker->annotationsArray()) {
            if (candidate->storeId == id) return candidate;
        }
        return nullptr;
    }
    maps::AnnotationView* pinView(const std::string& id) const {
        const auto shop = pin(id);
        if (!shop) return nullptr;
        const auto cluster = picker->mapView->clusterManager().clusterContaining(*shop);
        return cluster ? picker->mapView->viewFor(*cluster).get() : nullptr;
    }
    std::string title() const { return picker->titleLabel->text(); }
    std::optional<std::string> shownStore() const {
        const auto& shown = picker->viewWithShopDescr->selectedShop();
        return shown ? std::optional<std::string>(shown->storeId()) : std::nullopt;
    }
};

TEST_F(StorePickerScreenTest, OnlyActiveStoresWithCoordinatesGetPinsAndTheListHasEveryActiveStore) {
    openPicker();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(pinIds(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(picker->mapView->clusterManager().annotations().size(), 3u);
    auto listed = listIds();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"1", "2", "3", "4", "6"}));
    // The screen takes touches again and the spinner is gone.
    EXPECT_TRUE(picker->view().isUserInteractionEnabled());
    EXPECT_FALSE(picker->activityIndicator->superview());
}

TEST_F(StorePickerScreenTest, ATappedPinOpensItsDescriptionAndChoosingItHandsTheStoreBack) {
    openPicker();
    ASSERT_TRUE(loaded());
    settle();
    auto* view = pinView("2");
    ASSERT_TRUE(view) << "the pin is on the map";
    touch().tap(*view);
    settle();
    EXPECT_TRUE(picker->isDescrViewOpen);
    EXPECT_EQ(shownStore(), "2");
    EXPECT_EQ(title(), "Brenmoor Harbour");
    // The description names the store above its choose button.
    auto& name = find<ui::Label>("StorePicker_descriptionTitle");
    EXPECT_EQ(name.text(), "Brenmoor Harbour");
    EXPECT_TRUE(ui::finders::isVisible(name)) << ui::finders::describe(*picker->viewWithShopDescr);
    auto& choose = find<ui::Button>("StorePicker_chooseButton");
    touch().tap(choose);
    settle(1);
    const auto user = Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(user);
    ASSERT_TRUE(user->getActiveFavoriteStore());
    EXPECT_EQ(user->getActiveFavoriteStore()->favoriteStoreID(), "2");
    EXPECT_EQ(receiver->chosen, std::vector<std::string>{"2"});
    EXPECT_EQ(navigation()->topViewController(), root.get());
}

TEST_F(StorePickerScreenTest, AListedStoreWithoutAPinStillShowsItsDescription) {
    openPicker();
    ASSERT_TRUE(loaded());
    picker->showShopsListView();
    settle();
    const auto listed = listIds();
    const auto row = std::find(listed.begin(), listed.end(), "6") - listed.begin();
    ASSERT_LT(static_cast<std::size_t>(row), listed.size());
    picker->viewWithShopList->tableView->delegate()->didSelectRowAt(*picker->viewWithShopList->tableView,
                                                                   ui::IndexPath::forRow(row, 0));
    settle();
    EXPECT_FALSE(picker->isShopsListViewOpen);
    EXPECT_TRUE(picker->isDescrViewOpen);
    EXPECT_EQ(shownStore(), "6");
    EXPECT_EQ(title(), "Brenmoor Nowhere");
}

TEST_F(StorePickerScreenTest, AListedStoreWithAPinZoomsToItAndOpensItsDescription) {
    openPicker();
    ASSERT_TRUE(loaded());
    const auto chosen = catalogue->object<Store>(std::string("3"));
    ASSERT_TRUE(chosen);
    picker->showSelectedShop(*chosen);
    settle(2);
    EXPECT_TRUE(picker->isDescrViewOpen);
    EXPECT_EQ(shownStore(), "3");
    EXPECT_EQ(title(), "Brenmoor Ashby");
    EXPECT_NEAR(picker->mapView->camera().altitude, 3000, 1);
}

TEST_F(StorePickerScreenTest, ChoosingWithoutAUserDatabaseKeepsThePickerOpenAndHandsNothingBack) {
    layer->data->noDatabase = true;
    ASSERT_FALSE(Manager::DBGetCurrentUser(true));
    openPicker();
    ASSERT_TRUE(loaded());
    settle();
    auto* view = pinView("1");
    ASSERT_TRUE(view);
    touch().tap(*view);
    settle();
    ui::InAppBanner::hide();
    touch().tap(find("StorePicker_chooseButton"));
    settle(1);
    EXPECT_TRUE(receiver->chosen.empty());
    EXPECT_EQ(navigation()->topViewController(), picker.get());
    EXPECT_TRUE(picker->isDescrViewOpen);
    // The shopper is told, in the shopper's language, that the store was not chosen.
    const auto* banner = ui::InAppBanner::current();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->style(), ui::InAppBanner::Style::danger);
    const auto* message = dynamic_cast<ui::MessageView*>(banner->window().subviews().front().get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->bodyLabel().text(),
              ResourceManager::shared().LocalizedStringBy("HomePage.NewShopDescrView.ChooseFailedText"));
    EXPECT_EQ(message->bodyLabel().text(), "This store could not be chosen. Please try again.");
}

TEST_F(StorePickerScreenTest, AReadOnlyPickerWithoutAStoreLeavesLoadingAndGoesBack) {
    openPicker(false);
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(picker->view().isUserInteractionEnabled());
    EXPECT_TRUE(picker->annotationsArray().empty());
    touch().tap(find("backButton"));
    settle(1);
    EXPECT_EQ(navigation()->topViewController(), root.get());
}

// The bar reads the language's way: back on the reading side, the nearest-store icon at the
// other end, each at its container's outer edge; back goes back in both languages.
TEST_F(StorePickerScreenTest, TheBarsBackStandsOnTheReadingSide) {
    for (const auto& [language, rtl] : {std::pair{"en", false}, std::pair{"he", true}}) {
        SCOPED_TRACE(language);
        speak(language);
        openPicker();
        ASSERT_TRUE(loaded());
        const double w = window().bounds().size.width;
        const auto onScreen = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); };
        const auto back = onScreen(*picker->backButton);
        const auto nearest = onScreen(*picker->nearestShopButton);
        // 2 x 10 points of the bar's margin, then the button.
        EXPECT_EQ(rtl ? w - back.maxX() : back.minX(), 20);
        EXPECT_EQ(rtl ? nearest.minX() : w - nearest.maxX(), 20);
        EXPECT_EQ(picker->backButton->titleLabel().text(),
                  ResourceManager::shared().LocalizedStringBy(keys::text::HomePage::storeLocatorBackButtonTitle));
        touch().tap(find("backButton"));
        settle(1);
        EXPECT_EQ(navigation()->topViewController(), root.get());
    }
}

// The bar's title has the middle of the bar up to its buttons, in both languages: a store name
// that fits there shows whole at rest, and no title runs under a button.
TEST_F(StorePickerScreenTest, TheBarsTitleHasTheRoomBetweenItsButtons) {
    for (const auto& language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        openPicker();
        ASSERT_TRUE(loaded());
        const double w = window().bounds().size.width;
        const auto onScreen = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); };
        const auto title = onScreen(*picker->titleLabel);
        const auto back = onScreen(*picker->backButton);
        const auto nearest = onScreen(*picker->nearestShopButton);
        EXPECT_NEAR(title.midX(), w / 2, 0.01) << "centred on the bar";
        for (const auto& button : {back, nearest}) {
            const double gap = button.maxX() <= title.midX() ? title.minX() - button.maxX() : button.minX() - title.maxX();
            EXPECT_GE(gap, 8) << "the title keeps clear of the bar's buttons";
        }
        // The back button is the side that reaches furthest in: the title comes within 8 points of it.
        EXPECT_NEAR(std::min(title.minX(), w - title.maxX()), 20 + 50 + 8, 0.01);
        picker->titleLabel->setText("Brenmoor Harbour");
        picker->titleLabel->layoutIfNeeded();
        EXPECT_FALSE(picker->titleLabel->labelShouldScroll()) << "a name of two words fits the bar whole";
        // A long name in the language's own letters.
        const std::string longName = std::string(language) == "he" ? "\u05D1\u05E8\u05E0\u05DE\u05D5\u05E8 \u05EA\u05DC \u05D0\u05D1\u05D9\u05D1 "
                                                                     "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3 \u05E1\u05E0\u05D8\u05E8 "
                                                                     "\u05D5\u05D1\u05D9\u05EA \u05DE\u05E8\u05E7\u05D7\u05EA"
                                                                   : "Brenmoor Northgate Market Square and Pharmacy";
        picker->titleLabel->setText(longName);
        picker->titleLabel->layoutIfNeeded();
        EXPECT_TRUE(picker->titleLabel->labelShouldScroll()) << "a longer one scrolls";
        // Before it moves, the name reads cut short: whole letters, then an ellipsis.
        const std::string resting = picker->titleLabel->restingText();
        const std::string ellipsis = "\u2026";
        ASSERT_GT(resting.size(), ellipsis.size());
        const std::string start = resting.substr(0, resting.size() - ellipsis.size());
        EXPECT_EQ(resting.substr(start.size()), ellipsis) << resting;
        EXPECT_EQ(longName.rfind(start, 0), 0u) << resting;
        EXPECT_GT(start.size(), longName.find(' ') + 1) << "more than the brand's name: " << resting;
        EXPECT_NE(start.back(), ' ') << resting;
        touch().tap(find("backButton"));
        settle(1);
    }
}

TEST_F(StorePickerScreenTest, AReadOnlyPickerShowsItsOneStoreSelected) {
    auto given = catalogue->object<Store>(std::string("3"));
    ASSERT_TRUE(given);
    openPicker(false, given);
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_EQ(pinIds(), std::vector<std::string>{"3"});
    EXPECT_TRUE(picker->isDescrViewOpen);
    EXPECT_EQ(shownStore(), "3");
    EXPECT_FALSE(picker->listViewDrawer->isUserInteractionEnabled);
    EXPECT_FALSE(picker->editable());
}

TEST_F(StorePickerScreenTest, ACatalogueThatCannotBeOpenedLeavesAnEmptyUsableScreen) {
    // The catalogue's folder is a plain file: nothing can be opened there.
    const auto blocked = makeTempDir("blocked") / "file";
    std::ofstream(blocked) << "x";
    Manager::platformRealmConfigurator(blocked / "catalog.kdb");
    openPicker();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(picker->view().isUserInteractionEnabled());
    EXPECT_TRUE(picker->annotationsArray().empty());
    EXPECT_TRUE(listIds().empty());
}

TEST_F(StorePickerScreenTest, ATapOnTheMapClosesTheOpenList) {
    openPicker();
    ASSERT_TRUE(loaded());
    picker->showShopsListView();
    settle();
    ASSERT_TRUE(picker->isShopsListViewOpen);
    // Above the list, away from the pins and the bar.
    touch().tap(ui::Point{20, picker->listViewDrawer->openedY - 30});
    settle();
    EXPECT_FALSE(picker->isShopsListViewOpen);
}

TEST_F(StorePickerScreenTest, BackWithTheListOpenClosesItBeforeThePop) {
    openPicker();
    ASSERT_TRUE(loaded());
    picker->showShopsListView();
    settle();
    picker->back();
    advance(0.1);
    EXPECT_EQ(navigation()->topViewController(), picker.get());
    settle(1);
    EXPECT_EQ(navigation()->topViewController(), root.get());
    EXPECT_FALSE(picker->mapView) << "the map is released once the screen is gone";
}

TEST_F(StorePickerScreenTest, TheMyLocationButtonRidesAboveTheOpeningList) {
    openPicker();
    ASSERT_TRUE(loaded());
    const auto button = picker->myLocationButton();
    EXPECT_EQ(button->frame().origin, (ui::Point{picker->view().frame().size.width - 60, picker->minSizePositionY - 60}));
    picker->showShopsListView();
    settle();
    EXPECT_EQ(button->frame().origin.y, picker->listViewDrawer->openedY - 60);
    picker->hideShopsListView();
    settle();
    EXPECT_EQ(button->frame().origin.y, picker->minSizePositionY - 60);
}

/// A variant's layer: the list up at start and a store to show first.
class OpeningLayer : public DefaultStorePickerCustomizationLayer {
public:
    std::optional<Store> first;
    std::optional<Store> getCustomInitialStoreToShow() const override { return first; }
    bool shouldShowStoresAtBeginning() const override { return true; }
};

class OpeningPickerLayer : public test::PickerLayer {
public:
    explicit OpeningPickerLayer(std::shared_ptr<OpeningLayer> storePicker) { storePickerCustomizationLayer_ = storePicker; }
};

TEST_F(StorePickerScreenTest, TheDefaultLayerKeepsTheListClosedAndAVariantOpensItOverItsFirstStore) {
    openPicker();
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_FALSE(picker->isShopsListViewOpen);
    EXPECT_EQ(picker->listViewDrawer->state(), VerticalDrawerState::closed);

    auto variant = std::make_shared<OpeningLayer>();
    variant->first = catalogue->object<Store>(std::string("2"));
    CustomizationLayer::set(std::make_shared<OpeningPickerLayer>(variant));
    openPicker();
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_TRUE(picker->isShopsListViewOpen);
    const auto centre = picker->mapView->centerCoordinate();
    EXPECT_NEAR(centre.latitude, 51.4545, 1e-3);
    EXPECT_NEAR(centre.longitude, -2.5879, 1e-3);
}

// Without a first store a variant that opens with the list up opens on all of its stores, as
// the generic picker does, also when it knows the nearest one: the list names every store, so
// the map shows each of them. The list stays up whether the pins came in while it rose or only
// once it was up.
TEST_F(StorePickerScreenTest, AVariantOpeningWithItsListShowsEveryPinOnceThePinsAreIn) {
    const auto variant = std::make_shared<OpeningLayer>();
    CustomizationLayer::set(std::make_shared<OpeningPickerLayer>(variant));
    const auto everyPinInSight = [this] {
        const auto visible = picker->mapView->visibleMapRect();
        std::size_t seen = 0;
        for (const auto& shop : picker->annotationsArray()) {
            const auto c = shop->coordinate();
            if (c.latitude == 0 && c.longitude == 0) continue;
            EXPECT_TRUE(maps::mapRectContainsPoint(visible, maps::mapPointForCoordinate(c))) << shop->storeId;
            ++seen;
        }
        return seen;
    };
    for (const bool afterTheRise : {false, true}) {
        SCOPED_TRACE(afterTheRise ? "the pins come once the list is up" : "the pins come while the list rises");
        HeldQueue held;
        openPicker(true, catalogue->object<Store>(std::string("3")), held.queue);
        if (afterTheRise) settle(1);
        ASSERT_TRUE(picker->isLoading()) << "the pins are held";
        ASSERT_EQ(picker->isShopsListViewOpen, afterTheRise);
        held.release();
        ASSERT_TRUE(loaded());
        settle();
        EXPECT_TRUE(picker->isShopsListViewOpen);
        EXPECT_EQ(picker->listViewDrawer->state(), VerticalDrawerState::opened);
        EXPECT_LT(picker->viewWithShopList->frame().origin.y, picker->minSizePositionY);
        EXPECT_GT(everyPinInSight(), 1u);
        const auto centre = picker->mapView->centerCoordinate();
        EXPECT_GT(std::abs(centre.latitude - 52.2053) + std::abs(centre.longitude - 0.1218), 0.1) << "not on one store";
        EXPECT_EQ(title(), "Brenmoor Ashby") << "the bar still names the nearest store";
    }

    // Without a nearest store likewise.
    openPicker();
    ASSERT_TRUE(loaded());
    settle();
    EXPECT_TRUE(picker->isShopsListViewOpen);
    EXPECT_GT(everyPinInSight(), 1u);
}

// A pin tapped while the list is still rising closes the list under the description: both
// drawers up at once would cover the map.
TEST_F(StorePickerScreenTest, APinTappedWhileTheListRisesClosesTheList) {
    CustomizationLayer::set(std::make_shared<OpeningPickerLayer>(std::make_shared<OpeningLayer>()));
    openPicker();
    ASSERT_TRUE(loaded());
    ASSERT_FALSE(picker->isShopsListViewOpen) << "the list is still on its way up";
    picker->mapHandlerDidSelectShop(pin("2"));
    settle(1);
    EXPECT_TRUE(picker->isDescrViewOpen);
    EXPECT_FALSE(picker->isShopsListViewOpen);
    EXPECT_EQ(picker->listViewDrawer->state(), VerticalDrawerState::closed);
    EXPECT_EQ(picker->viewWithShopList->frame().origin.y, picker->minSizePositionY);
    EXPECT_EQ(shownStore(), "2");
}

TEST_F(StorePickerScreenTest, TheNearestStoreCoordinateKeepsOnlyValidDegrees) {
    const auto odd = store("9", "Brenmoor Odd", 91, 35);
    openPicker(true, odd);
    ASSERT_TRUE(picker->nearShopCoord);
    EXPECT_EQ(picker->nearShopCoord->latitude, 0);
    EXPECT_EQ(picker->nearShopCoord->longitude, 35);
    EXPECT_EQ(title(), "Brenmoor Odd");
}

// The round my-location button takes the camera to the phone's last known position, in the
// read-only mode too; the nearest-store icon to the nearest store, only while stores can be chosen.
// Each closes an open list first and looks from 3000 metres.
TEST_F(StorePickerScreenTest, TheMyLocationAndNearestStoreButtonsMoveTheCamera) {
    const maps::LocationCoordinate2D phone{51.5, -0.12};
    location::LocationManager::setDeviceLocation(location::Location(phone));
    const auto nearest = catalogue->object<Store>(std::string("3"));
    ASSERT_TRUE(nearest);
    struct Case {
        bool editable;
        bool nearestMoves;
    };
    for (const auto& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.editable ? "stores can be chosen" : "read-only");
        openPicker(c.editable, nearest);
        ASSERT_TRUE(loaded());
        settle();
        if (c.editable) {
            picker->showShopsListView();
            settle();
            ASSERT_TRUE(picker->isShopsListViewOpen);
        }
        touch().tap(find("StorePicker_myLocation"));
        settle(1);
        EXPECT_FALSE(picker->isShopsListViewOpen);
        EXPECT_NEAR(picker->mapView->centerCoordinate().latitude, phone.latitude, 1e-4);
        EXPECT_NEAR(picker->mapView->centerCoordinate().longitude, phone.longitude, 1e-4);
        EXPECT_NEAR(picker->mapView->camera().altitude, 3000, 1);

        if (c.editable) {
            picker->showShopsListView();
            settle();
        }
        if (exists("StorePicker_nearestStore")) {
            touch().tap(find("StorePicker_nearestStore"));
        } else {
            picker->cameraToNearestShop();
        }
        settle(1);
        EXPECT_FALSE(picker->isShopsListViewOpen);
        const auto centre = picker->mapView->centerCoordinate();
        const maps::LocationCoordinate2D expected =
            c.nearestMoves ? maps::LocationCoordinate2D{52.2053, 0.1218} : phone;
        EXPECT_NEAR(centre.latitude, expected.latitude, 1e-3);
        EXPECT_NEAR(centre.longitude, expected.longitude, 1e-3);
    }
    location::LocationManager::setDeviceLocation(std::nullopt);
}

}  // namespace
}  // namespace kartova
