// The Brenmoor home page's delivery slots: the view model's reading of the server's slots (keys,
// format, order, texts in every zone and interface language), and the cell against the demo
// backend: its loading capsules, the slots, the error veil, loading once, reuse and mirroring.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCell.hpp"
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCellViewModel.hpp"
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsInnerCell.hpp"

#include "demobackend/DemoBackend.hpp"
#include "demobackend/TestBackend.hpp"
#include "foundation/Date.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "support/KartovaTest.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/CollectionView.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace kartova {
namespace {

using Slot = BrenmoorDeliveryOptionsInnerCellViewModel;

Json slot(const std::string& start, const std::string& end, const char* endKey = "endDate") {
    return Json{{"startTime", start}, {endKey, end}};
}

// --- The view model ------------------------------------------------------------------------------

class BrenmoorDeliveryOptionsViewModelTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        demo::installBrenmoorFiles(test::sourceDir() / "tools/demo-backend/fixtures", makeTempDir("bundle"));
        speak("he");
    }
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        KartovaTest::TearDown();
    }

    /// Makes the variant's `language` ("en" or "he") the interface language.
    void speak(const std::string& language) {
        demo::speakBrenmoor(language);
        drain();
        ASSERT_EQ(Utilities::isRTL(), language == "he");
    }

    std::vector<Slot> create(const std::vector<Json>& slots) { return model->createTimeSlots(slots); }
    std::vector<std::string> spans(const std::vector<Json>& slots) {
        std::vector<std::string> out;
        for (const auto& made : create(slots)) out.push_back(made.deliveryTimeSpan);
        return out;
    }

    std::shared_ptr<BrenmoorDeliveryOptionsCellViewModel> model = std::make_shared<BrenmoorDeliveryOptionsCellViewModel>();
};

// The texts are read and shown in the device's zone, whatever it is: a slot the server wrote
// for 23:30 on a Sunday is a Sunday 23:30 slot everywhere, and its end past midnight is 01:30.
// Month and weekday are named in the interface language.
TEST_F(BrenmoorDeliveryOptionsViewModelTest, SlotsComeInStartOrderWithTheirOwnWallClockTextsInEveryZone) {
    const std::vector<Json> server{
        slot("2027-03-01 12:00:00", "2027-03-01 14:00:00"), slot("2027-03-01 08:00:00", "2027-03-01 10:00:00"),
        slot("2027-02-28 23:30:00", "2027-03-01 01:30:00"), slot("2027-03-01 10:00:00", "2027-03-01 12:00:00"),
        slot("2027-03-02 07:05:00", "2027-03-02 09:05:00"),
    };
    const std::vector<std::pair<std::string, std::vector<Slot>>> languages{
        {"he",
         {{"28", "פברואר", "יום ראשון", "\u206623:30\u00A0-\u2060\u00A001:30\u2069"}, {"1", "מרץ", "יום שני", "\u206608:00\u00A0-\u2060\u00A010:00\u2069"},
          {"1", "מרץ", "יום שני", "\u206610:00\u00A0-\u2060\u00A012:00\u2069"}, {"1", "מרץ", "יום שני", "\u206612:00\u00A0-\u2060\u00A014:00\u2069"},
          {"2", "מרץ", "יום שלישי", "\u206607:05\u00A0-\u2060\u00A009:05\u2069"}}},
        {"en",
         {{"28", "February", "Sunday", "23:30\u00A0-\u2060\u00A001:30"}, {"1", "March", "Monday", "08:00\u00A0-\u2060\u00A010:00"},
          {"1", "March", "Monday", "10:00\u00A0-\u2060\u00A012:00"}, {"1", "March", "Monday", "12:00\u00A0-\u2060\u00A014:00"},
          {"2", "March", "Tuesday", "07:05\u00A0-\u2060\u00A009:05"}}},
    };
    for (const auto& [language, expected] : languages) {
        speak(language);
        for (const char* zone : {"UTC", "Asia/Jerusalem", "America/Los_Angeles", "Pacific/Kiritimati",
                                 "Pacific/Pago_Pago", "Asia/Kolkata", "Australia/Lord_Howe"}) {
            foundation::TimeZone::setCurrent(*foundation::TimeZone::named(zone));
            EXPECT_EQ(create(server), expected) << zone << " " << language;
        }
    }
}

TEST_F(BrenmoorDeliveryOptionsViewModelTest, EqualStartsKeepTheServersOrderAndTheEndPlaysNoPart) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
    EXPECT_EQ(spans({slot("2027-03-01 10:00:00", "2027-03-01 12:00:00"), slot("2027-03-01 08:00:00", "2027-03-01 11:00:00"),
                     slot("2027-03-01 08:00:00", "2027-03-01 09:00:00"), slot("2027-03-01 08:00:00", "2027-03-01 10:00:00")}),
              (std::vector<std::string>{"\u206608:00\u00A0-\u2060\u00A011:00\u2069", "\u206608:00\u00A0-\u2060\u00A009:00\u2069", "\u206608:00\u00A0-\u2060\u00A010:00\u2069", "\u206610:00\u00A0-\u2060\u00A012:00\u2069"}));
    // An end before the start is shown as it came.
    EXPECT_EQ(spans({slot("2027-03-01 10:00:00", "2027-03-01 08:00:00")}), (std::vector<std::string>{"\u206610:00\u00A0-\u2060\u00A008:00\u2069"}));
}

// A slot without a usable start or end is left out and its neighbours stay; "endTime" serves
// when "endDate" is not there or not usable.
TEST_F(BrenmoorDeliveryOptionsViewModelTest, UnusableSlotsAreLeftOutAndEitherEndKeyIsRead) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
    const Json before = slot("2027-03-01 06:00:00", "2027-03-01 07:00:00");
    const Json after = slot("2027-03-01 22:00:00", "2027-03-01 23:00:00");
    struct Case {
        const char* name;
        Json middle;
        std::vector<std::string> shown;
    };
    const std::vector<std::string> neighbours{"\u206606:00\u00A0-\u2060\u00A007:00\u2069", "\u206622:00\u00A0-\u2060\u00A023:00\u2069"};
    const std::vector<std::string> withMiddle{"\u206606:00\u00A0-\u2060\u00A007:00\u2069", "\u206612:00\u00A0-\u2060\u00A014:00\u2069", "\u206622:00\u00A0-\u2060\u00A023:00\u2069"};
    const std::vector<Case> cases{
        {"start as a number", Json{{"startTime", 1803888000}, {"endDate", "2027-03-01 14:00:00"}}, neighbours},
        {"start in the ISO form", slot("2027-03-01T12:00:00", "2027-03-01 14:00:00"), neighbours},
        {"start without seconds", slot("2027-03-01 12:00", "2027-03-01 14:00:00"), neighbours},
        {"start with a zone", slot("2027-03-01 12:00:00Z", "2027-03-01 14:00:00"), neighbours},
        {"start missing", Json{{"endDate", "2027-03-01 14:00:00"}}, neighbours},
        {"end missing", Json{{"startTime", "2027-03-01 12:00:00"}}, neighbours},
        {"end not a text", Json{{"startTime", "2027-03-01 12:00:00"}, {"endDate", Json::array()}}, neighbours},
        {"impossible date", slot("2027-02-30 12:00:00", "2027-03-01 14:00:00"), neighbours},
        {"not an object", Json("2027-03-01 12:00:00"), neighbours},
        {"end as endTime", slot("2027-03-01 12:00:00", "2027-03-01 14:00:00", "endTime"), withMiddle},
        {"endDate wins over endTime",
         Json{{"startTime", "2027-03-01 12:00:00"}, {"endDate", "2027-03-01 14:00:00"}, {"endTime", "2027-03-01 15:00:00"}},
         withMiddle},
        {"endTime when endDate is unusable",
         Json{{"startTime", "2027-03-01 12:00:00"}, {"endDate", "soon"}, {"endTime", "2027-03-01 14:00:00"}}, withMiddle},
    };
    for (const auto& c : cases) EXPECT_EQ(spans({before, c.middle, after}), c.shown) << c.name;
    EXPECT_TRUE(create({}).empty());
    EXPECT_TRUE(create({Json{{"startTime", "x"}, {"endDate", "y"}}}).empty());
}

TEST_F(BrenmoorDeliveryOptionsViewModelTest, EachParseReplacesTheWholeListAndAGoneModelSendsNothing) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
    int values = 0;
    int completions = 0;
    const auto run = [&](const std::shared_ptr<BrenmoorDeliveryOptionsCellViewModel>& target, std::vector<Json> slots) {
        target->parseTimeSlots(std::move(slots)).start(rx::Observer<rx::Unit, rx::NoError>({
            .value = [&](const rx::Unit&) { ++values; },
            .completed = [&] { ++completions; },
        }));
    };
    run(model, {slot("2027-03-01 08:00:00", "2027-03-01 10:00:00"), slot("2027-03-01 10:00:00", "2027-03-01 12:00:00")});
    EXPECT_EQ(model->timeSlotsData.size(), 2u);
    run(model, {slot("2027-03-02 12:00:00", "2027-03-02 14:00:00")});
    ASSERT_EQ(model->timeSlotsData.size(), 1u);
    EXPECT_EQ(model->timeSlotsData[0].day, "2");
    run(model, {});
    EXPECT_TRUE(model->timeSlotsData.empty());
    EXPECT_EQ(values, 3);
    EXPECT_EQ(completions, 3);

    // The parse step holds its model weakly.
    auto gone = std::make_shared<BrenmoorDeliveryOptionsCellViewModel>();
    const auto step = gone->parseTimeSlots({slot("2027-03-01 08:00:00", "2027-03-01 10:00:00")});
    gone.reset();
    step.start(rx::Observer<rx::Unit, rx::NoError>({.value = [&](const rx::Unit&) { ++values; }}));
    EXPECT_EQ(values, 3);
}

// --- The cell against the demo backend ---------------------------------------------------------------

/// The first day after today the stores deliver on, UTC, as the backend counts its slot days: day
/// of the month and weekday.
std::pair<std::string, int> firstDeliveryDayUTC() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::time_t day = demo::deliveryDays(now, 1).front();
    std::tm parts{};
    gmtime_r(&day, &parts);
    return {std::to_string(parts.tm_mday), parts.tm_wday};
}

class BrenmoorDeliveryOptionsCellTest : public test::BrenmoorScreenTest {
protected:
    static constexpr const char* kAddressSlots = "/api/order/delivery/address/12";

    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        account = *backend->state().createUser("dana@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    }

    /// Address 12 saved on the device, as the active one unless told otherwise.
    void saveAddress(bool active = true) {
        localRealmWriterWithRealm([active](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            user.addresses().append(UserAddress(database.create(
                "UserAddress", {{"addressId", 12}, {"name", "Home"}, {"city", "Tel Aviv"}, {"street", "Dizengoff"}, {"house", "50"}},
                db::UpdatePolicy::all)));
            if (active) user.setLink("active", database.create("ActiveUserSection", {{"address", 12}}));
        });
    }

    /// The cell as the home page places its section, at the top of a page.
    std::shared_ptr<BrenmoorDeliveryOptionsCell> showCell() {
        BrenmoorDeliveryOptionsCell::registerNib(ui::ScreenRegistry::shared());
        page = show(std::make_shared<ui::ViewController>());
        auto cell = ui::ScreenRegistry::shared().loadNib<BrenmoorDeliveryOptionsCell>(BrenmoorDeliveryOptionsCell::kNibName);
        EXPECT_TRUE(cell);
        if (!cell) return nullptr;
        page->view().addSubview(cell);
        cell->setFrame({0, 60, page->view().bounds().size.width, 98});
        cell->layoutIfNeeded();
        return cell;
    }

    /// The capsules on screen, first slot first.
    static std::vector<BrenmoorDeliveryOptionsInnerCell*> capsules(BrenmoorDeliveryOptionsCell& cell) {
        cell.deliveryCollectionView->layoutIfNeeded();
        std::vector<std::pair<ui::IndexPath, BrenmoorDeliveryOptionsInnerCell*>> found;
        for (auto* shown : cell.deliveryCollectionView->visibleCells()) {
            if (const auto path = cell.deliveryCollectionView->indexPathForCell(*shown)) {
                found.emplace_back(*path, static_cast<BrenmoorDeliveryOptionsInnerCell*>(shown));
            }
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<BrenmoorDeliveryOptionsInnerCell*> out;
        for (const auto& entry : found) out.push_back(entry.second);
        return out;
    }

    /// The capsule of `item`, the strip scrolled to show it (a slot past the screen's edge is
    /// reached by scrolling, as a shopper reaches it).
    static BrenmoorDeliveryOptionsInnerCell* capsuleOf(BrenmoorDeliveryOptionsCell& cell, long item) {
        auto& strip = *cell.deliveryCollectionView;
        strip.scrollToItem(ui::IndexPath::forItem(item, 0), ui::scrollPositionCenteredHorizontally, false);
        strip.layoutIfNeeded();
        return static_cast<BrenmoorDeliveryOptionsInnerCell*>(strip.cellForItem(ui::IndexPath::forItem(item, 0)));
    }

    static bool allPulsing(BrenmoorDeliveryOptionsCell& cell) {
        const auto shown = capsules(cell);
        return !shown.empty() && std::all_of(shown.begin(), shown.end(), [](auto* capsule) {
                   return capsule->dotsIndicatorView->isAnimating() && capsule->dayLabel->text().empty();
               });
    }

    /// Scrolls the strip to its far end; the item shown last there.
    static long lastItemAtTheEnd(BrenmoorDeliveryOptionsCell& cell) {
        auto& strip = *cell.deliveryCollectionView;
        const bool flipped = strip.isLayoutFlipped();
        strip.setContentOffset(flipped ? strip.minimumContentOffset() : strip.maximumContentOffset());
        strip.layoutIfNeeded();
        long last = -1;
        for (auto* shown : strip.visibleCells()) {
            if (const auto path = strip.indexPathForCell(*shown)) last = std::max(last, path->item);
        }
        return last;
    }

    std::size_t requests(const char* path) { return backend->requests(path).size(); }

    /// The cell in `language`, filled with the backend's slots.
    std::shared_ptr<BrenmoorDeliveryOptionsCell> showFilledCell(const char* language) {
        speak(language);
        auto cell = showCell();
        if (!cell) return nullptr;
        cell->setupCell(nullptr);
        if (!until([&] { return cell->dataIsFetched; })) return nullptr;
        return cell;
    }

    /// Runs the clock on until `shown` holds, then lets the veil's fade end.
    bool until(const std::function<bool()>& shown) {
        const bool reached = runUntil([&] {
            advance(0.05);
            return shown();
        });
        settle(BrenmoorDeliveryOptionsCell::kErrorFadeDuration);
        return reached;
    }

    demo::TestBackend backend;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<ui::ViewController> page;
    std::int64_t account = 0;
};

TEST_F(BrenmoorDeliveryOptionsCellTest, FivePulsingCapsulesWhileTheSlotsAreAskedThenTheSlotsInOrderOnce) {
    saveAddress();
    const auto cell = showCell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), "Delivery options");
    EXPECT_TRUE(cell->truckImageView->image());
    for (const char* outlet : {"titleLabel", "truckImageView", "errorLabel"}) {
        EXPECT_TRUE(exists(std::string("BrenmoorDeliveryOptionsCell_") + outlet)) << outlet;
    }
    EXPECT_EQ(cell->errorContainerView->alpha(), 0);

    backend->holdAnswers(kAddressSlots);
    const auto dayBefore = firstDeliveryDayUTC();
    cell->setupCell(nullptr);
    ASSERT_TRUE(runUntil([&] { return requests(kAddressSlots) == 1; }));
    drain();
    EXPECT_TRUE(cell->isLoading);
    EXPECT_EQ(cell->deliveryCollectionView->numberOfItems(0), BrenmoorDeliveryOptionsCell::kLoadingItems);
    EXPECT_TRUE(allPulsing(*cell));
    EXPECT_EQ(cell->errorContainerView->alpha(), 0);
    EXPECT_EQ(lastItemAtTheEnd(*cell), 4) << "five places, the last one at the strip's end";
    EXPECT_TRUE(allPulsing(*cell));
    // Configured again while waiting, it does not ask twice.
    cell->setupCell(nullptr);
    drain();
    EXPECT_EQ(requests(kAddressSlots), 1u);

    backend->releaseAnswers();
    ASSERT_TRUE(until([&] { return cell->dataIsFetched; }));
    const auto dayAfter = firstDeliveryDayUTC();
    EXPECT_TRUE(cell->dataIsFetched);
    EXPECT_EQ(cell->errorContainerView->alpha(), 0);
    // Three days of four windows, from the first day the stores deliver on, earliest first.
    ASSERT_EQ(cell->model->timeSlotsData.size(), 12u);
    cell->deliveryCollectionView->setContentOffset(cell->deliveryCollectionView->minimumContentOffset());
    const auto shown = capsules(*cell);
    ASSERT_GE(shown.size(), 1u);
    for (auto* capsule : shown) EXPECT_FALSE(capsule->dotsIndicatorView->isAnimating());
    EXPECT_EQ(shown[0]->deliveryTimeLabel->text(), "08:00\u00A0-\u2060\u00A010:00");
    const std::vector<std::string> weekdays{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const auto& first = cell->model->timeSlotsData.front();
    EXPECT_TRUE((first.day == dayBefore.first && first.dayOfWeek == weekdays[dayBefore.second]) ||
                (first.day == dayAfter.first && first.dayOfWeek == weekdays[dayAfter.second]))
        << first.day << " " << first.dayOfWeek;
    EXPECT_EQ(shown[0]->dayLabel->text(), first.day);
    EXPECT_EQ(shown[0]->dayOfWeekLabel->text(), first.dayOfWeek);
    EXPECT_EQ(shown[0]->monthLabel->text(), first.month);
    auto* second = capsuleOf(*cell, 1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->dotsIndicatorView->isAnimating());
    EXPECT_EQ(second->deliveryTimeLabel->text(), "12:00\u00A0-\u2060\u00A014:00");
    std::vector<std::string> spans;
    for (const auto& made : cell->model->timeSlotsData) spans.push_back(made.deliveryTimeSpan);
    EXPECT_EQ(std::vector<std::string>(spans.begin(), spans.begin() + 5),
              (std::vector<std::string>{"08:00\u00A0-\u2060\u00A010:00", "12:00\u00A0-\u2060\u00A014:00", "16:00\u00A0-\u2060\u00A018:00", "20:00\u00A0-\u2060\u00A022:00", "08:00\u00A0-\u2060\u00A010:00"}));

    // Loaded once: configuring the cell again asks nothing.
    cell->setupCell(nullptr);
    advance(1);
    drain();
    EXPECT_EQ(requests(kAddressSlots), 1u);
}

TEST_F(BrenmoorDeliveryOptionsCellTest, WithoutAnActiveAddressTheSlotsOfAddressMinusOneAreAsked) {
    saveAddress(false);
    const auto cell = showCell();
    ASSERT_TRUE(cell);
    cell->setupCell(nullptr);
    ASSERT_TRUE(until([&] { return cell->dataIsFetched; }));
    EXPECT_EQ(requests("/api/order/delivery/address/-1"), 1u);
    EXPECT_EQ(requests(kAddressSlots), 0u);
}

TEST_F(BrenmoorDeliveryOptionsCellTest, AFailedLoadVeilsThePlaceholdersAndTheNextConfigurationAsksAgain) {
    saveAddress();
    const auto cell = showCell();
    ASSERT_TRUE(cell);
    backend->failAnswers(kAddressSlots, 500);
    cell->setupCell(nullptr);
    ASSERT_TRUE(until([&] { return cell->errorContainerView->alpha() == 1; }));
    EXPECT_EQ(requests(kAddressSlots), 1u);
    EXPECT_EQ(cell->errorLabel->text(), ResourceManager::shared().LocalizedStringBy("HomePage.Cells.DeliveryOptionsCell.ErrorLabelText"));
    EXPECT_TRUE(cell->isLoading);
    EXPECT_FALSE(cell->dataIsFetched);
    EXPECT_EQ(cell->deliveryCollectionView->numberOfItems(0), BrenmoorDeliveryOptionsCell::kLoadingItems);
    EXPECT_TRUE(allPulsing(*cell)) << "the placeholders stay";

    backend->answersRestored();
    cell->setupCell(nullptr);
    ASSERT_TRUE(until([&] { return cell->dataIsFetched; }));
    EXPECT_EQ(requests(kAddressSlots), 2u);
    EXPECT_EQ(cell->errorContainerView->alpha(), 0);
    EXPECT_EQ(capsules(*cell).front()->deliveryTimeLabel->text(), "08:00\u00A0-\u2060\u00A010:00");
}

// Every window booked full: the server offers none.
TEST_F(BrenmoorDeliveryOptionsCellTest, AnEmptyOfferVeilsTheStripWithoutReloadingIt) {
    saveAddress();
    const auto cell = showCell();
    ASSERT_TRUE(cell);
    const auto today = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) / 86400 * 86400;
    for (int day = 0; day <= 4; ++day) {
        for (const int hour : {8, 12, 16, 20}) {
            demo::fillTimeSlot(backend->state(), account, "address-12-" + std::to_string(today + day * 86400 + hour * 3600));
        }
    }
    drain();
    const auto placesShown = capsules(*cell).size();
    cell->setupCell(nullptr);
    ASSERT_TRUE(until([&] { return !cell->isLoading; }));
    EXPECT_EQ(requests(kAddressSlots), 1u);
    EXPECT_TRUE(cell->model->timeSlotsData.empty());
    EXPECT_FALSE(cell->dataIsFetched);
    EXPECT_EQ(cell->errorContainerView->alpha(), 1);
    EXPECT_EQ(capsules(*cell).size(), placesShown) << "what was shown stays";
    EXPECT_TRUE(allPulsing(*cell));
}

TEST_F(BrenmoorDeliveryOptionsCellTest, AReusedCellDropsItsRunningLoadAndAsksAgainWhenConfigured) {
    saveAddress();
    const auto cell = showCell();
    ASSERT_TRUE(cell);
    backend->holdAnswers(kAddressSlots);
    cell->setupCell(nullptr);
    ASSERT_TRUE(runUntil([&] { return requests(kAddressSlots) == 1; }));
    cell->prepareForReuse();
    backend->releaseAnswers();
    advance(1);
    drain();
    EXPECT_FALSE(cell->dataIsFetched);
    EXPECT_EQ(cell->errorContainerView->alpha(), 0) << "the dropped load shows nothing";

    cell->setupCell(nullptr);
    ASSERT_TRUE(until([&] { return cell->dataIsFetched; }));
    EXPECT_EQ(requests(kAddressSlots), 2u);
    EXPECT_EQ(cell->model->timeSlotsData.size(), 12u);
}

// The first capsule leads: at the left in English, at the right in Hebrew; the title and the
// capsule texts are right-aligned in both.
TEST_F(BrenmoorDeliveryOptionsCellTest, TheStripIsMirroredForHebrewAndItsTextsAreRightAligned) {
    saveAddress();
    for (const char* language : {"en", "he"}) {
        speak(language);
        const bool rtl = std::string(language) == "he";
        const auto cell = showCell();
        ASSERT_TRUE(cell);
        cell->setupCell(nullptr);
        ASSERT_TRUE(until([&] { return cell->dataIsFetched; })) << language;
        const auto shown = capsules(*cell);
        ASSERT_GE(shown.size(), 1u) << language;
        auto& strip = *cell->deliveryCollectionView;
        const auto first = shown[0]->convertRectTo(shown[0]->bounds(), cell.get());
        // The second slot lies beyond the screen's edge until the strip scrolls: where its
        // capsule is laid out.
        const auto laidOut = strip.layoutAttributesForItem(ui::IndexPath::forItem(1, 0));
        ASSERT_TRUE(laidOut) << language;
        const auto second = strip.convertRectTo(laidOut->frame, cell.get());
        const double width = cell->bounds().size.width;
        if (rtl) {
            EXPECT_NEAR(first.maxX(), width - 24, 0.5) << "the first slot at the right edge";
            EXPECT_NEAR(second.maxX(), first.minX() - BrenmoorDeliveryOptionsCell::kCapsuleSpacing, 0.5);
        } else {
            EXPECT_NEAR(first.minX(), 24, 0.5) << "the first slot at the left edge";
            EXPECT_NEAR(second.minX(), first.maxX() + BrenmoorDeliveryOptionsCell::kCapsuleSpacing, 0.5);
        }
        EXPECT_GE(first.size.width, 192);
        EXPECT_EQ(first.size.height, 60);
        EXPECT_EQ(cell->titleLabel->textAlignment(), ui::TextAlignment::right) << language;
        for (auto* label : {shown[0]->dayLabel.get(), shown[0]->monthLabel.get(), shown[0]->dayOfWeekLabel.get(),
                            shown[0]->deliveryTimeLabel.get()}) {
            EXPECT_EQ(label->textAlignment(), ui::TextAlignment::right) << language;
        }
        // The day leads inside the capsule too.
        const auto day = shown[0]->dayLabel->convertRectTo(shown[0]->dayLabel->bounds(), shown[0]);
        const auto time = shown[0]->deliveryTimeLabel->convertRectTo(shown[0]->deliveryTimeLabel->bounds(), shown[0]);
        EXPECT_EQ(rtl, day.minX() > time.minX()) << language;
        cell->removeFromSuperview();
    }
}

// No slot is cut by the screen's edge: on every phone and in either language each capsule the
// strip shows lies whole on the screen, and each of its texts fits its line.
TEST_F(BrenmoorDeliveryOptionsCellTest, EveryCapsuleShownLiesWholeOnTheScreenWithItsTextsUncut) {
    saveAddress();
    for (const auto& device : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard(), ui::DeviceProfile::large()}) {
        useDevice(device);
        for (const char* language : {"en", "he"}) {
            speak(language);
            const auto cell = showCell();
            ASSERT_TRUE(cell);
            cell->setupCell(nullptr);
            ASSERT_TRUE(until([&] { return cell->dataIsFetched; })) << language;
            const double screen = device.screenSize.width;
            const auto shown = capsules(*cell);
            ASSERT_FALSE(shown.empty());
            for (auto* capsule : shown) {
                const auto frame = capsule->convertRectTo(capsule->bounds(), nullptr);
                EXPECT_GE(frame.minX(), -0.5) << language << " on a " << screen << "-point phone";
                EXPECT_LE(frame.maxX(), screen + 0.5) << language << " on a " << screen << "-point phone";
                for (auto* label : {capsule->dayLabel.get(), capsule->monthLabel.get(), capsule->dayOfWeekLabel.get(),
                                    capsule->deliveryTimeLabel.get()}) {
                    const double text =
                        ui::currentTextMeasurer()->measure(ui::AttributedString(label->text()), label->font()).width;
                    EXPECT_LE(text, label->bounds().size.width + 0.5) << '"' << label->text() << "\" in " << language;
                    const auto drawn = label->convertRectTo(label->bounds(), capsule);
                    EXPECT_GE(drawn.minX(), 0) << label->text();
                    EXPECT_LE(drawn.maxX(), capsule->bounds().size.width) << label->text();
                }
            }
            cell->removeFromSuperview();
        }
    }
}

// The title's drawn text stands beside the truck in either language, though it is right-aligned.
TEST_F(BrenmoorDeliveryOptionsCellTest, TheTitleTextStandsBesideTheTruckInEveryLanguage) {
    saveAddress();
    for (const char* language : {"en", "he"}) {
        speak(language);
        const auto cell = showCell();
        ASSERT_TRUE(cell);
        cell->setupCell(nullptr);
        cell->layoutIfNeeded();
        const auto& title = *cell->titleLabel;
        ASSERT_FALSE(title.text().empty()) << language;
        const double textWidth =
            ui::currentTextMeasurer()->measure(ui::AttributedString(title.text()), title.font()).width;
        const auto frame = title.convertRectTo(title.bounds(), cell.get());
        const auto truck = cell->truckImageView->convertRectTo(cell->truckImageView->bounds(), cell.get());
        // Right-aligned: the text ends at the label's right edge.
        const double textLeft = frame.maxX() - std::min<double>(frame.size.width, textWidth);
        const double gap = std::string(language) == "he" ? truck.minX() - frame.maxX() : textLeft - truck.maxX();
        EXPECT_GE(gap, 0) << language;
        EXPECT_LE(gap, 12) << language << ": the title stands " << gap << " points from its truck";
        cell->removeFromSuperview();
    }
}

TEST_F(BrenmoorDeliveryOptionsCellTest, TappingOneCapsuleThenAnotherLeavesOnlyTheSecondSelectedAndChangesNothingShown) {
    saveAddress();
    const auto cell = showCell();
    ASSERT_TRUE(cell);
    cell->setupCell(nullptr);
    ASSERT_TRUE(until([&] { return cell->dataIsFetched; }));
    auto* first = capsuleOf(*cell, 0);
    ASSERT_TRUE(first);
    const auto colour = first->cellContainer->backgroundColor();
    const auto text = first->dayOfWeekLabel->textColor();
    touch().tap(*first);
    drain();
    EXPECT_TRUE(first->isSelected());
    auto* second = capsuleOf(*cell, 1);
    ASSERT_TRUE(second);
    touch().tap(*second);
    drain();
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(cell->deliveryCollectionView->selectedIndexPaths(), (std::vector<ui::IndexPath>{{1, 0}}));
    EXPECT_EQ(second->cellContainer->backgroundColor(), colour);
    EXPECT_EQ(second->dayOfWeekLabel->textColor(), text);
    first = capsuleOf(*cell, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(first->cellContainer->backgroundColor(), colour);
}

}  // namespace

// The weekday and the month read as one text, "Sunday January": drawn one space apart (the
// labels draw their texts against their right edges), never a double space, in either language.
TEST_F(BrenmoorDeliveryOptionsCellTest, TheWeekdayAndTheMonthStandOneSpaceApart) {
    saveAddress();
    for (const char* language : {"en", "he"}) {
        const auto cell = showFilledCell(language);
        ASSERT_TRUE(cell) << language;
        const auto shown = capsules(*cell);
        ASSERT_FALSE(shown.empty()) << language;
        const bool rtl = std::string(language) == "he";
        for (auto* capsule : shown) {
            const auto& weekday = *capsule->dayOfWeekLabel;
            const auto& month = *capsule->monthLabel;
            ASSERT_FALSE(month.text().empty());
            const auto width = [](const ui::Label& label) {
                return ui::currentTextMeasurer()->measure(ui::AttributedString(label.text()), label.font()).width;
            };
            const double space = ui::currentTextMeasurer()->measure(ui::AttributedString(" "), month.font()).width;
            const auto weekdayFrame = weekday.convertRectTo(weekday.bounds(), capsule);
            const auto monthFrame = month.convertRectTo(month.bounds(), capsule);
            // Each text's drawn ends, against its label's right edge.
            const double weekdayStart = weekdayFrame.maxX() - width(weekday), weekdayEnd = weekdayFrame.maxX();
            const double monthStart = monthFrame.maxX() - width(month), monthEnd = monthFrame.maxX();
            const double gap = rtl ? weekdayStart - monthEnd : monthStart - weekdayEnd;
            EXPECT_NEAR(gap, space, 1.0) << '"' << weekday.text() << "\" and \"" << month.text() << "\" in " << language;
        }
        cell->removeFromSuperview();
    }
}

}  // namespace kartova
