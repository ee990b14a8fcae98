// The Merivane store picker: its service filter over the map, its pins and rows drawn from the
// stores' services, and its drawers' texts and sides in English and Hebrew.
#include "kartova/config/Platform.hpp"
#include "kartova/keys/ThemeKeysStoreMap.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storepicker/SegmentCollectionView.hpp"
#include "kartova/storepicker/SegmentItem.hpp"
#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"
#include "kartova/storepicker/tests/StorePickerTest.hpp"
#include "kartova/util/Utilities.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "foundation/NotificationCenter.hpp"
#include "render/Renderer.hpp"
#include "retailers/merivane/storepicker/MerivaneStorePickerDescrView.hpp"
#include "retailers/merivane/storepicker/MerivaneStorePickerListView.hpp"
#include "retailers/merivane/storepicker/MerivaneStorePickerMapHandler.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextLayout.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kartova {
namespace {

/// A layer that gives the picker the Merivane parts.
class MerivanePickerLayer : public DefaultStorePickerCustomizationLayer {
public:
    ListViewFactory getCustomStorePickerListView() const override {
        return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerListView> {
            auto view = ui::View::make<MerivaneStorePickerListView>(frame);
            view->build();
            return view;
        };
    }
    DescrViewFactory getCustomStorePickerDescrView() const override {
        return [](const ui::Rect& frame) -> std::shared_ptr<KovaStorePickerDescrView> {
            auto view = ui::View::make<MerivaneStorePickerDescrView>(frame);
            view->build();
            return view;
        };
    }
    MapHandlerFactory getCustomStorePickerMapHandler() const override {
        return [] { return std::make_shared<MerivaneStorePickerMapHandler>(); };
    }
};

class MerivaneLayer : public test::PickerLayer {
public:
    MerivaneLayer() { storePickerCustomizationLayer_ = std::make_shared<MerivanePickerLayer>(); }
};

bool samePicture(const std::shared_ptr<const ui::Image>& a, const std::shared_ptr<const ui::Image>& b) {
    return a && b && a->size() == b->size() && a->pixels() == b->pixels();
}

class MerivanePickerTest : public test::StorePickerTest {
protected:
    void SetUp() override {
        StorePickerTest::SetUp();
        CustomizationLayer::set(std::make_shared<MerivaneLayer>());
        // An unknown platform that stored the Merivane application's id.
        Manager::defaultsSave(Json(167), Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
    }
    static Json services(std::vector<std::string> codes) { return Json{{"storeProperties", codes}}; }
};

TEST_F(MerivanePickerTest, DaysAreNamedFromTheirOwnDataInTheShoppersLanguage) {
    const auto hours = Json::array({{{"open", "09:00"}, {"close", "19:00"}}, {{"open", "20:00"}, {"close", "21:00"}}});
    const Json days = Json::array({
        {{"weekDay", 2}, {"hours", hours}},                       // Monday, whatever its place
        {{"name", "Tuesday"}, {"hours", hours}},                  // named in English: Tuesday
        {{"weekDay", 1}, {"hours", Json::array()}},               // Sunday, closed
        {{"hours", hours}},                                       // no day named: left out
        {{"weekDay", 7}, {"name", "Monday"}, {"hours", hours}},   // the number wins over the name
        {{"weekDay", 5}},                                         // no hours at all
        {{"weekDay", 6}, {"hours", hours}}, {{"weekDay", 4}, {"hours", hours}},  // an eighth entry still named
    });
    const std::string open = "09:00\u00A0-\u2060\u00A019:00";
    const std::string none = "\u00A0-\u2060\u00A0";
    // In Hebrew a range is a left-to-right run of its own.
    const auto isolated = [](const std::string& range) { return "\u2066" + range + "\u2069"; };
    struct Case {
        const char* language;
        std::vector<std::pair<std::string, std::string>> rows;
        const char* heading;
    };
    const Case cases[] = {
        {"en",
         {{"Monday", open}, {"Tuesday", open}, {"Sunday", "Closed"}, {"Saturday", open}, {"Thursday", none},
          {"Friday", open}, {"Wednesday", open}},
         "Opening hours"},
        {"he",
         {{"יום שני", isolated(open)}, {"יום שלישי", isolated(open)},
          {"יום ראשון", "סגור"}, {"שבת", isolated(open)},
          {"יום חמישי", isolated(none)}, {"יום שישי", isolated(open)},
          {"יום רביעי", isolated(open)}},
         "שעות פתיחה"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        const auto shown = store("1", "Merivane Lille", 50.63, 3.06, Json{{"storeOpeningHours", Json{{"usualDays", days}}.dump()}});
        auto view = ui::View::make<MerivaneStorePickerDescrView>(ui::Rect{0, 0, 375, 400});
        view->build();
        view->setSelectedShop(shown);
        EXPECT_EQ(view->hoursArray, c.rows);
        EXPECT_EQ(view->titleLabel->text(), "Merivane Lille");
        ASSERT_EQ(view->tableView->numberOfRows(5), 7);
        // What the rows show: the day and its hours, under the heading.
        view->layoutIfNeeded();
        auto* first = dynamic_cast<MerivaneStorePickerOpenHoursCell*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 5)));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->dayNameLabel->text(), c.rows[0].first);
        EXPECT_EQ(first->timeLabel->text(), c.rows[0].second);
        auto* heading = view->tableView->cellForRow(ui::IndexPath::forRow(0, 4));
        ASSERT_TRUE(heading);
        auto* title = ui::finders::firstOfType<ui::Label>(*heading);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.heading);
    }
}

// In Hebrew the drawers read from the right: the header's title at the right and its X at the
// left, the contact icon and the day at the right, the distance column at the left of a row.
TEST_F(MerivanePickerTest, TheDrawersTurnWithTheLanguage) {
    const ui::Float w = ui::Screen::main().bounds().size.width;
    const auto mirrored = [](ui::Rect r, ui::Float across) {
        r.origin.x = across - r.maxX();
        return r;
    };
    struct Case {
        const char* language;
        bool rtl;
        ui::TextAlignment lead, trail;
        const char* unit;
    };
    const Case cases[] = {
        {"en", false, ui::TextAlignment::left, ui::TextAlignment::right, "km"},
        {"he", true, ui::TextAlignment::right, ui::TextAlignment::left, "ק״מ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        const auto side = [&](ui::Rect r, ui::Float across) { return c.rtl ? mirrored(r, across) : r; };
        const auto week = Json{{"usualDays", Json::array({{{"weekDay", 2}, {"hours", Json::array({{{"open", "08:00"}, {"close", "20:00"}}})}}})}};
        const auto shop = store("1", "Merivane Lille", 50.63, 3.06,
                                Json{{"storeOpeningHours", week.dump()}, {"storeProperties", {"drive", "livraison"}}});
        auto view = ui::View::make<MerivaneStorePickerDescrView>(ui::Rect{0, 0, 375, 500});
        view->build();
        view->setSelectedShop(shop);
        view->layoutIfNeeded();
        const ui::Float top = view->titleLabel->frame().minY();
        EXPECT_EQ(view->titleLabel->frame(), side({16, top, 0.8 * 375, 50}, 375));
        EXPECT_EQ(view->titleLabel->textAlignment(), c.lead);
        EXPECT_EQ(view->XButton->center().x, side({375 - 16 - 24, 0, 24, 24}, 375).midX());

        auto* contact = dynamic_cast<MerivaneStorePickerContactCell*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 2)));
        auto* day = dynamic_cast<MerivaneStorePickerOpenHoursCell*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 5)));
        ASSERT_TRUE(contact && day);
        EXPECT_EQ(contact->iconImageView->frame(), side({16, 7.5, 35, 35}, w));
        EXPECT_EQ(contact->dataLabel->frame(), side({63, 0, w - 63 - 5, 50}, w));
        EXPECT_EQ(day->dayNameLabel->frame(), side({20, 0, 0.3 * w, 40}, w));
        EXPECT_EQ(day->dayNameLabel->textAlignment(), c.lead);
        EXPECT_EQ(day->timeLabel->textAlignment(), c.trail);

        auto row = std::make_shared<MerivaneStorePickerStoreCell>();
        row->setData({"4.2", shop});
        EXPECT_EQ(row->nameLabel->frame(), side({10, 0, 0.7 * w, 0.3 * 98}, w));
        EXPECT_EQ(row->distanceLabel->frame(), side({10 + 0.7 * w, 98 / 4.0, 0.3 * w, 0.5 * 98}, w));
        EXPECT_EQ(row->nameLabel->textAlignment(), c.lead);
        EXPECT_EQ(row->distanceLabel->text(), std::string("4.2\n") + c.unit);
        // The service icons start on the reading side too: the first one under the address's
        // leading edge, the second after it.
        auto& icons = *row->propertiesView->collectionView;
        icons.layoutIfNeeded();
        const auto iconFrame = [&](long item) {
            const auto* cell = icons.cellForItem(ui::IndexPath::forItem(item, 0));
            return cell ? cell->convertRectTo(cell->bounds(), row.get()) : ui::Rect{};
        };
        const ui::Rect firstIcon = iconFrame(0);
        const ui::Rect secondIcon = iconFrame(1);
        ASSERT_EQ(firstIcon.size.width, 30);
        EXPECT_EQ(firstIcon.origin.x, side({10, 0, 30, 30}, w).origin.x);
        EXPECT_EQ(secondIcon.minX() > firstIcon.minX(), !c.rtl);
    }
}

// The round icons of the address and phone rows draw their picture in white on the brand-coloured
// circle, also on a recycled row and after a theme change brings the pictures again.
// A store name longer than the title beside the close button is shown whole on two lines.
TEST_F(MerivanePickerTest, ALongStoreNameShowsWholeOnTwoLines) {
    const std::string name = "Merivane Lille Grand Place Shopping Centre";
    auto view = ui::View::make<MerivaneStorePickerDescrView>(ui::Rect{0, 0, 375, 500});
    view->build();
    view->setSelectedShop(store("1", name, 50.63, 3.06, Json{{"storeProperties", {"drive"}}}));
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLabel->text(), name);
    const auto layout = view->titleLabel->currentLayout();
    EXPECT_EQ(layout.lines().size(), 2u);
    EXPECT_FALSE(layout.isTruncated());
    for (const auto& line : layout.lines()) EXPECT_FALSE(line.elided) << line.text;
}

TEST_F(MerivanePickerTest, TheContactIconsAreWhiteOnTheBrandCircle) {
    const auto brand = ResourceManager::shared().UIColorBy(keys::theme::AppleMapsWithShops::DescriptionView::directionImageColor);
    ASSERT_GT(std::abs(brand.red - 1) + std::abs(brand.green - 1) + std::abs(brand.blue - 1), 0.5) << "a brand colour unlike white";
    struct Ink {
        int white = 0;
        int brand = 0;
    };
    const auto inkOf = [&](ui::Button& icon) {
        Ink ink;
        const auto drawn = render::renderView(icon, {.scale = 2});
        if (!drawn) return ink;
        for (int y = 0; y < drawn->pixelHeight(); ++y) {
            for (int x = 0; x < drawn->pixelWidth(); ++x) {
                const auto p = drawn->pixel(x, y);
                if (p.alpha < 0.9) continue;
                if (p.red > 0.9 && p.green > 0.9 && p.blue > 0.9) ++ink.white;
                if (std::abs(p.red - brand.red) + std::abs(p.green - brand.green) + std::abs(p.blue - brand.blue) < 0.1) ++ink.brand;
            }
        }
        return ink;
    };
    const auto themeChanges = [this] {
        foundation::NotificationCenter::defaultCenter().post(std::string(ThemeManager::themesUpdateNotification));
        drain();
    };
    auto row = ui::View::make<MerivaneStorePickerContactCell>();
    for (const bool isAddress : {true, false, true}) {
        SCOPED_TRACE(isAddress ? "address row" : "phone row");
        row->setData(isAddress ? "1 Market Square, Northgate" : "+33 3 20 00 00 00", isAddress);
        for (const bool afterThemeChange : {false, true}) {
            SCOPED_TRACE(afterThemeChange ? "after a theme change" : "as set");
            if (afterThemeChange) themeChanges();
            ASSERT_NE(row->iconImageView->currentImage(), nullptr);
            const auto ink = inkOf(*row->iconImageView);
            // 70 x 70 pixels: the picture's strokes white, the rest of the circle the brand's.
            EXPECT_GT(ink.white, 60) << "the picture shows";
            EXPECT_GT(ink.brand, 2000) << "on the brand-coloured circle";
        }
    }
}

TEST_F(MerivanePickerTest, ServiceIconsFollowTheStoresCodesInOrder) {
    const auto shop = store("1", "Merivane Roubaix", 50.69, 3.17, services({"livraison", "unknown", "consigne", "retrait", "drive"}));
    const auto icons = storeServiceIcons(shop);
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_TRUE(samePicture(icons[0], Utilities::getImage("livraison")));
    EXPECT_TRUE(samePicture(icons[1], Utilities::getImage("drive 24")));
    EXPECT_TRUE(samePicture(icons[2], Utilities::getImage("drive_pieton")));
    EXPECT_TRUE(samePicture(icons[3], Utilities::getImage("drive")));
    EXPECT_TRUE(storeServiceIcons(store("2", "Merivane Nowhere", 50, 3)).empty());
}

TEST_F(MerivanePickerTest, TheFilterRowKeepsThePinsOfItsServicesAndTheListFollows) {
    store("1", "Merivane Drive", 50.63, 3.06, services({"drive"}));
    store("2", "Merivane Pieton", 50.70, 3.16, services({"retrait", "livraison"}));
    store("3", "Merivane Consigne", 49.90, 2.30, services({"consigne"}));
    store("4", "Merivane Rien", 48.85, 2.35);
    openPicker();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(picker->segmentView);
    EXPECT_FALSE(picker->nearestShopButton);
    EXPECT_EQ(picker->segmentView->frame().origin.y, 64);
    EXPECT_EQ(picker->segmentView->itemSize().width, picker->view().frame().size.width / 3);
    const auto pins = [&] {
        std::vector<std::string> ids;
        for (const auto& pin : picker->mapView->clusterManager().annotations()) {
            ids.push_back(std::dynamic_pointer_cast<ShopAnnotation>(pin)->storeId);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    auto& strip = *picker->segmentView;
    auto& items = *strip.collectionView;
    const auto tap = [&](long item) { strip.shouldSelectItemAt(items, ui::IndexPath::forRow(item, 0)); };
    tap(0);  // "Drive": the drive and pick-up on foot
    EXPECT_EQ(pins(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(strip.selectedParameters(), std::vector<std::string>{"Drive"});
    tap(1);  // "Drive 24/24" instead
    EXPECT_EQ(pins(), std::vector<std::string>{"3"});
    EXPECT_EQ(strip.selectedParameters(), std::vector<std::string>{"Drive 24/24"});
    tap(1);  // off again: every pin
    EXPECT_EQ(pins(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(strip.selectedParameters().empty());
}

// The filters read in the shopper's language, whatever their values are called.
TEST_F(MerivanePickerTest, TheFiltersAreNamedInTheShoppersLanguage) {
    const struct {
        const char* language;
        std::vector<std::string> titles;
    } cases[] = {
        {"en", {"Pick-up", "24/7 lockers", "Delivery"}},
        {"he", {"\u05D0\u05D9\u05E1\u05D5\u05E3", "\u05DC\u05D5\u05E7\u05E8\u05D9\u05DD 24/7", "\u05DE\u05E9\u05DC\u05D5\u05D7"}},
    };
    store("1", "Merivane Drive", 50.63, 3.06, services({"drive"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        openPicker();
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(picker->segmentView);
        auto& strip = *picker->segmentView;
        std::vector<std::string> shown;
        for (long item = 0; item < 3; ++item) {
            const auto cell = std::dynamic_pointer_cast<SegmentCollectionViewCell>(
                strip.cellForItemAt(*strip.collectionView, ui::IndexPath::forRow(item, 0)));
            ASSERT_TRUE(cell && cell->titleLabel);
            shown.push_back(cell->titleLabel->text());
        }
        EXPECT_EQ(shown, c.titles);
        // The strip reads the language's way: the first filter at the right end in Hebrew.
        strip.collectionView->layoutIfNeeded();
        const auto* first = strip.collectionView->cellForItem(ui::IndexPath::forItem(0, 0));
        const auto* last = strip.collectionView->cellForItem(ui::IndexPath::forItem(2, 0));
        ASSERT_TRUE(first && last);
        const auto firstX = first->convertRectTo(first->bounds(), &strip).minX();
        const auto lastX = last->convertRectTo(last->bounds(), &strip).minX();
        EXPECT_EQ(firstX > lastX, std::string(c.language) == "he") << firstX << " against " << lastX;
        // The filter keeps its value: choosing one still narrows the pins.
        strip.shouldSelectItemAt(*strip.collectionView, ui::IndexPath::forRow(0, 0));
        EXPECT_EQ(strip.selectedParameters(), std::vector<std::string>{"Drive"});
    }
}

TEST_F(MerivanePickerTest, APinShowsTheFilteredServiceOrItsFirstServiceByPriority) {
    store("1", "Merivane", 50.63, 3.06);
    openPicker();
    ASSERT_TRUE(loaded());
    MerivaneStorePickerMapHandler handler;
    handler.delegate = std::static_pointer_cast<MapHandlerDelegate>(picker);
    const auto pinFor = [&](std::vector<std::string> codes) {
        auto annotation = std::make_shared<ShopAnnotation>(50, 3, store("9", "Probe", 50, 3, services(codes)));
        return handler.pinImageName(*picker->mapView, annotation).value_or("");
    };
    EXPECT_EQ(pinFor({"consigne", "retrait"}), "drive24_map");
    EXPECT_EQ(pinFor({"retrait", "livraison"}), "livraison_map");
    EXPECT_EQ(pinFor({}), "drive_map");
    picker->segmentView->shouldSelectItemAt(*picker->segmentView->collectionView, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(pinFor({"retrait", "livraison"}), "drivePieton_map");
    EXPECT_EQ(pinFor({"livraison"}), "drive_map");
}

TEST_F(MerivanePickerTest, ARowShowsItsDistanceOverKmAndItsIcons) {
    const auto shop = store("1", "Merivane Lens", 50.43, 2.83, services({"drive", "livraison"}));
    auto cell = std::make_shared<MerivaneStorePickerStoreCell>();
    cell->setData({"4.2", shop});
    EXPECT_EQ(cell->distanceLabel->text(), "4.2\nkm");
    EXPECT_EQ(cell->descrLabel->text(), "1 Market Square, Northgate");
    EXPECT_EQ(cell->propertiesView->images.size(), 2u);
}

}  // namespace
}  // namespace kartova
