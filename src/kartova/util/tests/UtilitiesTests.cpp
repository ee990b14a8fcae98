#include "kartova/util/Utilities.hpp"

#include "LogCapture.hpp"

#include "foundation/Device.hpp"
#include "kartova/util/DeviceClass.hpp"
#include "reactive/SignalProducer.hpp"
#include "support/KartovaTest.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <gmock/gmock.h>
#include <fstream>

namespace kartova {
namespace {

using test::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct LogLineCase {
    const char* name;
    std::function<void()> write;
    std::string expected;
};

void PrintTo(const LogLineCase& c, std::ostream* os) { *os << c.name; }

class UtilitiesLogTest : public ::testing::TestWithParam<LogLineCase> {};

TEST_P(UtilitiesLogTest, WritesTheExactLine) {
    LogCapture capture;
    GetParam().write();
    EXPECT_THAT(capture.lines(), ElementsAre(GetParam().expected));
}

const Json& nestedDictionary() {
    static const Json value = {{"a", 1}, {"b", {true, nullptr, 2.5}}, {"c", Json::object()}};
    return value;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, UtilitiesLogTest,
    ::testing::Values(
        LogLineCase{"NoArgument", [] { Utilities::print(); }, "[Core] [[]]"},
        LogLineCase{"OneText", [] { Utilities::print("Store is nil"); }, R"([Core] [["Store is nil"]])"},
        LogLineCase{"TextAndNumber", [] { Utilities::print("Store is nil", 3); }, R"([Core] [["Store is nil", 3]])"},
        LogLineCase{"Scalars",
                    [] { Utilities::print(-7, 42u, 2.5, 3.0, true, false, std::nullopt); },
                    "[Core] [[-7, 42, 2.5, 3.0, true, false, nil]]"},
        LogLineCase{"Escapes",
                    [] { Utilities::print(std::string_view("q\"s'b\\n\nr\rt\tz\0e", 15)); },
                    R"([Core] [["q\"s\'b\\n\nr\rt\tz\0e"]])"},
        LogLineCase{"OtherControlCharactersAndUnicode", [] { Utilities::print("\x01\x1b\x7f über"); },
                    R"([Core] [["\u{1}\u{1b}\u{7f} über"]])"},
        LogLineCase{"Containers", [] { Utilities::print(nestedDictionary()); },
                    R"([Core] [[["a": 1, "b": [true, <null>, 2.5], "c": [:]]]])"},
        LogLineCase{"DescribedValueIsNotQuoted",
                    [] { Utilities::print(LogValue::Described{"<Store 12>"}, std::string("x")); },
                    R"([Core] [[<Store 12>, "x"]])"},
        LogLineCase{"ErrorWithMessage",
                    [] { Utilities::printError("Boom", Json{{"code", 3}}, "Saving"); },
                    "[Core] [\"Message: Saving with error: Boom error data: [\\\"code\\\": 3] \u2757\uFE0F\"]"},
        LogLineCase{"ErrorWithEmptyUserInfo",
                    [] { Utilities::printError(std::make_error_code(std::errc::no_such_file_or_directory), "Load"); },
                    "[Core] [\"Message: Load with error: No such file or directory error data: [:] \u2757\uFE0F\"]"},
        LogLineCase{"ErrorWithoutMessageIsTheDescriptionAlone",
                    [] { Utilities::printError("It's gone", Json{{"code", 3}}, ""); },
                    R"([Core] ["It\'s gone"])"},
        LogLineCase{"SourceLocationBlock",
                    [] { log("ShelfView.cpp", 12, 5, "load()", reinterpret_cast<const void*>(0xBEEF)); },
                    R"("**************\n    function: load()\n    line: 12\n    column: 5\n    dso: 0x000000000000beef\n    file: ShelfView.cpp\n**************\n")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UtilitiesLogThreads, LinesOfSeveralThreadsStayWhole) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) Utilities::print("thread", t, i);
        });
    }
    for (auto& thread : threads) thread.join();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 200u);
    for (const auto& line : lines) EXPECT_THAT(line, ::testing::MatchesRegex(R"(\[Core\] \[\["thread", [0-3], [0-9]+\]\])"));
}

// --- Delays ---------------------------------------------------------------------------------

class UtilitiesDelayTest : public test::KartovaTest {
protected:
    int runs = 0;
    std::function<void()> count() {
        return [this] { ++runs; };
    }
};

TEST_F(UtilitiesDelayTest, RunsOnceOneHopAfterTheDeadline) {
    auto cancel = Utilities::delay(1.0, count());
    ASSERT_TRUE(cancel);
    advance(0.5);
    EXPECT_EQ(runs, 0);
    advance(0.5);
    EXPECT_EQ(runs, 1);
    advance(10);
    EXPECT_EQ(runs, 1);
}

TEST_F(UtilitiesDelayTest, ZeroDelayNeverRunsInsideTheCall) {
    Utilities::delay(0, count());
    EXPECT_EQ(runs, 0);
    drain();
    EXPECT_EQ(runs, 1);
}

TEST_F(UtilitiesDelayTest, CancelBeforeTheDeadlineDropsTheWork) {
    auto cancel = Utilities::delay(2.0, count());
    advance(1.0);
    cancel(true);
    advance(5.0);
    EXPECT_EQ(runs, 0);
}

TEST_F(UtilitiesDelayTest, RunningEarlyRunsOnceThenTheTimerFindsNothing) {
    auto cancel = Utilities::delay(2.0, count());
    cancel(false);
    EXPECT_EQ(runs, 0);  // posted, not run inside the call
    drain();
    EXPECT_EQ(runs, 1);
    advance(5.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(UtilitiesDelayTest, EachLaterRunRequestPostsTheWorkAgain) {
    auto cancel = Utilities::delay(1.0, count());
    advance(1.0);
    ASSERT_EQ(runs, 1);
    cancel(true);
    drain();
    EXPECT_EQ(runs, 1);
    cancel(false);
    cancel(false);
    drain();
    EXPECT_EQ(runs, 3);
}

TEST_F(UtilitiesDelayTest, ResetQueueDoesNotLeakThePendingDelay) {
    // Dropped before it fires: the shared cell and the callback must not keep each other alive
    // (the sanitizer's leak check fails the test otherwise).
    auto cancel = Utilities::delay(100.0, count());
    mainQueue().reset();
    cancel = nullptr;
    EXPECT_EQ(runs, 0);
}

// --- Device classes -------------------------------------------------------------------------

struct ScreenCase {
    double width;
    double height;
    double bottomInset;
    DeviceTypes sized;     // sizeClass
    DeviceTypes expected;  // DeviceClass::screen, as the layouts read it
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height << "/" << c.bottomInset; }

class UtilitiesScreenTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override { ui::Screen::main().reset(); }
};

// One classification for every layout: the home indicator (a bottom inset) decides the notched
// class whatever the width, so a 390-point phone is laid out as the 375 and 414-point ones are.
TEST_P(UtilitiesScreenTest, ClassifiesTheMainScreen) {
    auto profile = ui::DeviceProfile::standard();
    profile.screenSize = {GetParam().width, GetParam().height};
    profile.safeAreaInsets.bottom = GetParam().bottomInset;
    ui::Screen::main().setProfile(profile);
    EXPECT_EQ(DeviceClass::of(profile), GetParam().sized);
    EXPECT_EQ(DeviceClass::screen(), GetParam().expected);
    EXPECT_EQ(Utilities::checkIPhoneModel(), GetParam().expected);
    EXPECT_EQ(Utilities::checkIphoneX(), GetParam().expected == DeviceTypes::iphoneX);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, UtilitiesScreenTest,
    ::testing::Values(ScreenCase{320, 568, 0, DeviceTypes::iphone5, DeviceTypes::iphone5},
                      ScreenCase{375, 667, 0, DeviceTypes::iphone6, DeviceTypes::iphone6},
                      ScreenCase{375, 812, 34, DeviceTypes::iphoneX, DeviceTypes::iphoneX},
                      ScreenCase{375, 812, 0, DeviceTypes::iphone6, DeviceTypes::iphone6},
                      ScreenCase{390, 844, 34, DeviceTypes::iphoneX, DeviceTypes::iphoneX},
                      ScreenCase{393, 852, 34, DeviceTypes::iphoneX, DeviceTypes::iphoneX},
                      ScreenCase{414, 736, 0, DeviceTypes::iphonePlus, DeviceTypes::iphonePlus},
                      ScreenCase{414, 896, 34, DeviceTypes::iphoneXSMAX, DeviceTypes::iphoneX},
                      ScreenCase{430, 932, 34, DeviceTypes::iphoneXSMAX, DeviceTypes::iphoneX},
                      ScreenCase{768, 1024, 0, DeviceTypes::iphonePlus, DeviceTypes::iphonePlus}),
    [](const auto& info) {
        return std::to_string(static_cast<int>(info.param.width)) + "x" +
               std::to_string(static_cast<int>(info.param.height)) + "_" +
               std::to_string(static_cast<int>(info.param.bottomInset));
    });

TEST(UtilitiesDevice, HardwareModelNameMapsToItsClassOrPlus) {
    EXPECT_EQ(Utilities::checkIPhoneFromUIDevice("iphone5"), DeviceTypes::iphone5);
    EXPECT_EQ(Utilities::checkIPhoneFromUIDevice("iphoneX"), DeviceTypes::iphoneX);
    EXPECT_EQ(Utilities::checkIPhoneFromUIDevice(""), DeviceTypes::iphonePlus);
    EXPECT_EQ(Utilities::checkIPhoneFromUIDevice("iPhone6"), DeviceTypes::iphonePlus);  // values compare exactly
}

using UtilitiesDeviceIdTest = test::KartovaTest;

TEST_F(UtilitiesDeviceIdTest, TheIdentifierIsKeptWhileTheStreamReportsChanges) {
    const std::string first = Utilities::getDeviceID();
    EXPECT_EQ(first, foundation::Device::identifierForVendor());
    EXPECT_EQ(first.size(), 36u);

    std::vector<std::string> seen;
    auto run = Utilities::deviceId().startWithValues([&](const std::string& id) { seen.push_back(id); });
    ASSERT_TRUE(foundation::Device::setIdentifierForVendor("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(Utilities::getDeviceID(), first);
    EXPECT_THAT(seen, ElementsAre(first, "0F8FAD5B-D9CB-469F-A165-70867728950E"));

    run->dispose();
    ASSERT_TRUE(foundation::Device::setIdentifierForVendor("7c9e6679-7425-40de-944b-e07fc1f90ae7"));
    EXPECT_EQ(seen.size(), 2u) << "a disposed run hears nothing more";
}

TEST(UtilitiesJsonDate, ReadsBothServerFormatsAndNothingElse) {
    const auto plain = jsonDateValue(Json("2026-01-02T03:04:05+02:00"));
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->secondsSince1970, 1767315845.0);
    const auto precise = jsonDateValue(Json("2026-01-02T03:04:05.250+0200"));
    ASSERT_TRUE(precise);
    EXPECT_DOUBLE_EQ(precise->secondsSince1970, 1767315845.25);
    EXPECT_EQ(jsonDateValue(Json("2026-01-02")), std::nullopt);
    EXPECT_EQ(jsonDateValue(Json(1767315845)), std::nullopt);
}

// --- Texts ----------------------------------------------------------------------------------

TEST(UtilitiesTexts, ValidateDigitsKeepsAsciiDigitsInOrder) {
    EXPECT_EQ(Utilities::validateDigits("+972 (54) 123-45-67"), "972541234567");
    EXPECT_EQ(Utilities::validateDigits(""), "");
    EXPECT_EQ(Utilities::validateDigits("٣4"), "4");  // digits of other scripts go too
}

TEST(UtilitiesTexts, AddressLineJoinsThePartsThatAreThere) {
    EXPECT_EQ(Utilities::getAddressFrom(R"({"street":"Main 1","city":"Ashby","zipCode":"12345"})"),
              "Main 1, Ashby, 12345");
    EXPECT_EQ(Utilities::getAddressFrom(R"({"city":"Ashby"})"), "Ashby");
    EXPECT_EQ(Utilities::getAddressFrom(R"({"street":"","city":"Ashby","zipCode":12345})"), "Ashby");
    EXPECT_EQ(Utilities::getAddressFrom(R"({"floor":"2"})"), "");
    EXPECT_EQ(Utilities::getAddressFrom("not json"), "");
}

// --- Listing files --------------------------------------------------------------------------

class UtilitiesFilesTest : public test::KartovaTest {
protected:
    static void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }
};

TEST_F(UtilitiesFilesTest, ListsByBaseNameWithAnExactExtensionFilter) {
    const auto folder = makeTempDir("list");
    touch(folder / "update1.csv");
    touch(folder / "UPPER.CSV");
    touch(folder / "catalog.realm");
    touch(folder / ".hidden.csv");

    const auto csv = Utilities::listOfFiles(folder, "csv");
    EXPECT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv.at("update1"), folder / "update1.csv");
    EXPECT_EQ(csv.at(".hidden"), folder / ".hidden.csv");

    const auto all = Utilities::listOfFiles(folder);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.at("UPPER"), folder / "UPPER.CSV");
}

TEST_F(UtilitiesFilesTest, SameBaseNameKeepsOneEntry) {
    const auto folder = makeTempDir("collide");
    touch(folder / "catalog.csv");
    touch(folder / "catalog.realm");
    const auto all = Utilities::listOfFiles(folder);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.begin()->first, "catalog");
}

TEST_F(UtilitiesFilesTest, MissingFolderGivesNothingAndLogs) {
    LogCapture capture;
    EXPECT_THAT(Utilities::listOfFiles(root() / "nowhere"), IsEmpty());
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("[Core] [\"Message: listOfFiles with error: "));
}

}  // namespace
}  // namespace kartova
