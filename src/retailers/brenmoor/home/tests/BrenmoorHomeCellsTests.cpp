// Brenmoor's greeting and recent-orders cells on the real home page: what each shopper reads and
// sees, where a tap goes, and what configuring a cell again changes.
#include "BrenmoorHomeTest.hpp"

#include "kartova/home/HomePageController.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/brenmoor/home/BrenmoorGreetingsCell.hpp"
#include "retailers/brenmoor/home/BrenmoorHomepageOrderHistoryCell.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

constexpr const char* kGreetingSection =
    R"({"id": "2", "sectionType": "welcome_message", "sectionData": {"data": [{"main_title": "Hi"}]}})";
constexpr const char* kOrdersSection = R"({"id": "9", "sectionType": "orders", "sectionData": {"strip_id": 9}})";

class BrenmoorHomeCellsTest : public BrenmoorHomeTest {
protected:
    static std::shared_ptr<const ui::Image> themed(const std::string& key) {
        return ResourceManager::shared().UIImageBy(key, false);
    }
    static bool samePicture(const std::shared_ptr<const ui::Image>& a, const std::shared_ptr<const ui::Image>& b) {
        return a && b && a->pixels() == b->pixels();
    }
    /// The runs of the greeting in the bold font, as (start, length) in UTF-16 units.
    static std::vector<std::pair<std::size_t, std::size_t>> boldRuns(const ui::AttributedString& text) {
        const auto bold = ResourceManager::shared().UIFontBy(keys::theme::HomePage::GreetingsCell::greetingsLabelTextBoldFont);
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        for (const auto& run : text.runs()) {
            if (run.attributes.font == bold) runs.emplace_back(run.range.location, run.range.length);
        }
        return runs;
    }
};

TEST_F(BrenmoorHomeCellsTest, EachShopperIsGreetedAsSheIs) {
    struct Case {
        const char* name;
        bool anonymous;
        std::optional<std::string> firstName;
        std::optional<std::string> avatar;
        const char* language;
        std::string text;
        std::size_t boldLength;  // 0: none
        const char* picture;     // theme key; nullptr: the downloaded one; "": the SDK's placeholder
        bool avatarIdentified;
    };
    const std::string pictureURL = "https://cdn.brenmoor.example/avatars/7.jpg";
    const auto downloaded = ui::Image::filled({60, 60}, ui::Color::rgb255(200, 40, 90));
    KVImageDownloader::cache().setObject(pictureURL, downloaded);
    const std::vector<Case> cases = {
        {"anonymous", true, "Noa", std::nullopt, "en", "Welcome to Brenmoor", 0,
         keys::theme::HomePage::GreetingsCell::anonymousImage, true},
        {"signed in without a picture", false, "Noa", std::nullopt, "en", "Hello Noa, good to see you", 9,
         "MaleUserPlaceholderImage", false},
        {"without a first name", false, std::nullopt, std::nullopt, "en", "Hello , good to see you", 6,
         "MaleUserPlaceholderImage", false},
        {"with her picture", false, "Noa", pictureURL, "en", "Hello Noa, good to see you", 9, nullptr, true},
        {"a picture address that is no URL", false, "Noa", std::string("not an address"), "en",
         "Hello Noa, good to see you", 9, "", false},
        {"in Hebrew", false, "\u05E0\u05D5\u05E2\u05D4", std::nullopt, "he",
         "\u05E9\u05DC\u05D5\u05DD \u05E0\u05D5\u05E2\u05D4, \u05D8\u05D5\u05D1 \u05DC\u05E8\u05D0\u05D5\u05EA "
         "\u05D0\u05D5\u05EA\u05DA",
         9, "MaleUserPlaceholderImage", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        speak(c.language);
        localRealmWriterWithRealm([](db::Database& database) { database.deleteAll(); });
        storeShopper(c.anonymous, c.firstName, c.avatar);
        auto home = showHome(kGreetingSection);
        auto& cell = cellOf<BrenmoorGreetingsCell>(*home, 0);
        const auto& text = cell.greetingsTextLabel->attributedText();
        EXPECT_EQ(text.string(), c.text);
        const auto bold = boldRuns(text);
        if (c.boldLength == 0) {
            EXPECT_TRUE(bold.empty());
        } else {
            EXPECT_EQ(bold, (std::vector<std::pair<std::size_t, std::size_t>>{{0, c.boldLength}}));
        }
        const auto font = ResourceManager::shared().UIFontBy(keys::theme::HomePage::GreetingsCell::greetingsLabelTextFont);
        EXPECT_DOUBLE_EQ(cell.textLabelWidth, ui::currentTextMeasurer()->measure(text, font).width + 8);
        const auto expected = !c.picture ? std::shared_ptr<const ui::Image>(downloaded)
                              : *c.picture ? themed(c.picture)
                                           : Utilities::getPlaceholderForUserPic(std::nullopt);
        EXPECT_TRUE(samePicture(cell.avatarImageView->image(), expected));
        EXPECT_EQ(cell.avatarImageView->accessibilityIdentifier() == "profileAvatarImage", c.avatarIdentified);
        // A round avatar, the greeting beside it inside the cell.
        EXPECT_DOUBLE_EQ(cell.avatarImageView->layer().cornerRadius(), cell.avatarImageView->frame().height() / 2);
        EXPECT_FALSE(cell.avatarImageView->frame().intersects(cell.greetingsTextLabel->frame()));
    }
}

// The greeting heads the page right under its bar: its avatar and line keep clear of the bar's
// edge, side by side on one middle, in either language.
TEST_F(BrenmoorHomeCellsTest, TheGreetingRowKeepsClearOfTheBarAbove) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        localRealmWriterWithRealm([](db::Database& database) { database.deleteAll(); });
        storeShopper(false, "Noa", std::nullopt);
        auto home = showHome(kGreetingSection);
        auto& cell = cellOf<BrenmoorGreetingsCell>(*home, 0);
        const auto avatar = cell.avatarImageView->frame();
        const auto line = cell.greetingsTextLabel->frame();
        EXPECT_GE(avatar.minY(), 6);
        EXPECT_LE(avatar.maxY(), cell.bounds().height());
        EXPECT_DOUBLE_EQ(avatar.center().y, line.center().y);
    }
}

TEST_F(BrenmoorHomeCellsTest, OnlyASignedInGreetingBeforeACommaIsBold) {
    storeShopper(false);
    auto cell = ui::View::make<BrenmoorGreetingsCell>();
    struct Case {
        std::string text;
        bool anonymous;
        std::vector<std::pair<std::size_t, std::size_t>> bold;
    };
    const std::vector<Case> cases = {
        {"Hi Noa, welcome", false, {{0, 6}}},
        {"Hi Noa", false, {}},
        {", welcome", false, {}},
        {"\u05E9\u05DC\u05D5\u05DD, \u05E0\u05D5\u05E2\u05D4", false, {{0, 4}}},
        {"Hi Noa, welcome", true, {}},
    };
    for (const auto& c : cases) {
        const auto text = cell->setAttributedString(c.text, c.anonymous);
        EXPECT_EQ(boldRuns(text), c.bold) << c.text;
        EXPECT_GT(cell->textLabelWidth, 8) << c.text;
    }
}

// An anonymous shopper's tap does nothing; after a language change the greeting is redrawn and
// the first tap before the next configuration does nothing either.
TEST_F(BrenmoorHomeCellsTest, TapsOfAnAnonymousShopperAndAfterALanguageChangeDoNothing) {
    storeShopper(true);
    auto home = showHome(kGreetingSection);
    touch().tap(cellOf<BrenmoorGreetingsCell>(*home, 0));
    settle();
    EXPECT_EQ(navigation()->topViewController(), home.get());
    EXPECT_TRUE(stripClicks().empty());
    EXPECT_TRUE(sent("strip_item_click").empty());

    storeShopper(false);
    home->collectionView->reloadData();
    settle();
    auto& cell = cellOf<BrenmoorGreetingsCell>(*home, 0);
    ASSERT_TRUE(cell.greetingsSection());
    // The language change is noted in the SDK's log, not written past it to the console.
    std::vector<std::string> logged;
    const auto previous = Utilities::setPrintSink([&logged](std::string_view line) { logged.emplace_back(line); });
    testing::internal::CaptureStdout();
    speak("he");
    const auto console = testing::internal::GetCapturedStdout();
    Utilities::setPrintSink(previous);
    EXPECT_EQ(console.find("Language updated"), std::string::npos) << console;
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const std::string& line) { return line.find("Language updated") != std::string::npos; }));
    EXPECT_EQ(cell.greetingsTextLabel->attributedText().string().rfind("\u05E9\u05DC\u05D5\u05DD Noa", 0), 0u);
    EXPECT_FALSE(cell.greetingsSection());
    touch().tap(cell);
    settle();
    EXPECT_EQ(navigation()->topViewController(), home.get());
    EXPECT_TRUE(stripClicks().empty());
}

TEST_F(BrenmoorHomeCellsTest, TheOrdersCellEmbedsTheCarouselUnderItsTitleOnce) {
    storeShopper(false);
    storeOrders(3);
    auto home = showHome(kOrdersSection);
    auto& cell = cellOf<BrenmoorHomepageOrderHistoryCell>(*home, 0);
    EXPECT_TRUE(cell.dataIsFetched());
    ASSERT_TRUE(cell.orderSection());
    EXPECT_EQ(cell.orderSection()->stripId, 9);
    EXPECT_EQ(cell.superTitleLabel->text(), "Your orders");
    EXPECT_EQ(cell.superTitleLabel->textAlignment(), ui::TextAlignment::center);
    EXPECT_TRUE(cell.pageControl->isHidden());
    ASSERT_TRUE(cell.orderHistoryVC());
    EXPECT_EQ(cell.orderHistoryVC()->numberOfItems(), 3);
    ASSERT_TRUE(cell.orderHistoryView);
    EXPECT_EQ(cell.orderHistoryView->superview(), cell.scalledScrollContainer.get());
    EXPECT_EQ(cell.orderHistoryView->frame(), cell.scalledScrollContainer->bounds());
    EXPECT_GE(cell.scalledScrollContainer->frame().origin.y, cell.superTitleLabel->frame().maxY());
    EXPECT_EQ(cell.superTitleLabel->accessibilityIdentifier(), "BrenmoorHomepageOrderHistoryCell_superTitleLabel");
    png("brenmoor-home-orders-cell");

    // Configured again with other settings: the settings change, the content stays as built.
    const auto recognizers = cell.contentView()->gestureRecognizers().size();
    const auto carousel = cell.orderHistoryVC();
    auto other = std::make_shared<HPOrdersSectionSettings>();
    other->stripId = 42;
    cell.setupCell(other);
    EXPECT_EQ(cell.orderSection(), other);
    EXPECT_EQ(cell.contentView()->gestureRecognizers().size(), recognizers);
    EXPECT_EQ(cell.orderHistoryVC(), carousel);
    cell.setupCell(std::make_shared<HPBannerSectionSettings>());
    EXPECT_FALSE(cell.orderSection());
}

// A card tap is the page's strip-item click at the card's index; the details open only from the
// profile. A tap beside the cards reaches the provider, which only logs it.
TEST_F(BrenmoorHomeCellsTest, CardAndSectionTapsOfTheOrdersCell) {
    storeShopper(false);
    storeOrders(3);
    auto home = showHome(kOrdersSection);
    auto& cell = cellOf<BrenmoorHomepageOrderHistoryCell>(*home, 0);
    cell.orderHistoryVC()->scaledScrollDidSelectViewAtIndex(2);
    settle();
    ASSERT_EQ(sent("strip_item_click").size(), 1u);
    EXPECT_EQ(sent("strip_item_click")[0].at("position_in_strip"), 2);
    EXPECT_EQ(navigation()->presentedViewController(), nullptr);

    touch().tap(*cell.superTitleLabel);
    settle();
    EXPECT_TRUE(loggedLine("Unsupported Section "));
    EXPECT_TRUE(stripClicks().empty());
    EXPECT_EQ(sent("strip_item_click").size(), 1u);
    EXPECT_EQ(navigation()->topViewController(), home.get());
    EXPECT_EQ(navigation()->presentedViewController(), nullptr);
}

TEST_F(BrenmoorHomeCellsTest, ThePageControlMovesTheCarouselOnlyToAPageWithACard) {
    storeShopper(false);
    storeOrders(3);
    auto home = showHome(kOrdersSection);
    auto& cell = cellOf<BrenmoorHomepageOrderHistoryCell>(*home, 0);
    auto& carousel = *cell.orderHistoryVC()->scalledCollection->collectionView;
    ASSERT_EQ(carousel.centerIndex, 0);
    cell.pageControl->setNumberOfPages(5);
    cell.pageControl->setCurrentPage(3);
    cell.pageControlValueChanged();
    settle();
    EXPECT_EQ(carousel.centerIndex, 0) << "no card on page 3";
    cell.pageControl->setCurrentPage(2);
    cell.pageControlValueChanged();
    settle();
    EXPECT_EQ(carousel.centerIndex, 2);
}

}  // namespace
}  // namespace kartova::test
