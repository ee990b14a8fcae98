#include "kartova/config/Platform.hpp"
#include "kartova/elements/reusable/bubbles/CommentBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/KovaRatingBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/TextBubbleFrameCell.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubbleFrameCell.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/Utilities.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace kartova {
namespace {

namespace themeKeys = keys::theme;

test::Reply bubblePngReply(ui::Color color) {
    const auto data = ui::Image::filled({6, 6}, color, 1)->pngData();
    test::Reply reply;
    reply.body.assign(data.begin(), data.end());
    reply.contentType = "image/png";
    return reply;
}

/// The same picture, also when decoded twice.
bool samePicture(const std::shared_ptr<const ui::Image>& a, const std::shared_ptr<const ui::Image>& b) {
    return a && b && a->pixelWidth() == b->pixelWidth() && a->pixelHeight() == b->pixelHeight() &&
           a->pixels() == b->pixels();
}

/// Places a cell as the bubble layout does: a square of `side` points at full scale.
void placeBubbleCell(ReusebleCell& cell, double side, int index = 0) {
    ReusebleCellAttribute attribute(index);
    attribute.frame = {0, 0, side, side};
    attribute.originalFrame = {0, 0, side, side};
    attribute.scale = 1.0;
    cell.applyAttribute(attribute);
}

std::shared_ptr<ImageBubble> pictureBubble(std::optional<std::string> name, std::optional<std::string> url,
                                           bool promo = false) {
    return std::make_shared<ImageBubble>(std::move(name), std::move(url), promo, nullptr, std::nullopt,
                                         ui::Color::clear(), "");
}

std::shared_ptr<TextBubble> textBubble(std::string top, std::string bottom, ui::Color background = ui::Color::white(),
                                       double roundness = 1.0) {
    return std::make_shared<TextBubble>(std::move(top), std::move(bottom), std::nullopt, background,
                                        ui::Color::black(), ui::Font::system(16), ui::Font::system(14),
                                        ui::Color::black(), 0.5, roundness);
}

class BubbleCellTest : public test::BrenmoorScreenTest {
protected:
    void TearDown() override {
        KVImageDownloader::cache().removeAll();
        BrenmoorScreenTest::TearDown();
    }
};

TEST_F(BubbleCellTest, RoundCellsFollowTheBubblesRoundnessWithinLimits) {
    // Each cell kind, its model with a given roundness, and the view its roundness goes to.
    struct Kind {
        const char* name;
        std::function<const ui::View&(double roundness)> draw;
    };
    std::vector<std::shared_ptr<ReusebleCell>> keep;
    const auto placed = [&](auto cell) {
        placeBubbleCell(*cell, 40);
        keep.push_back(cell);
        return cell;
    };
    const std::vector<Kind> kinds = {
        {"picture",
         [&](double r) -> const ui::View& {
             auto cell = placed(std::make_shared<ImageBubbleFrameCell>());
             cell->setBubble(std::make_shared<ImageBubble>("kartova_logo", std::nullopt, ui::Color::black(), 1, r,
                                                           false, nullptr, std::nullopt, ui::Color::clear(), ""));
             return *cell->image();
         }},
        {"comment",
         [&](double r) -> const ui::View& {
             auto cell = placed(std::make_shared<CommentBubbleFrameCell>());
             cell->setBubble(std::make_shared<CommentBubble>(themeKeys::BubblesView::commentImage, std::nullopt,
                                                             std::nullopt, ui::Color::black(), 1, r));
             return *cell->image();
         }},
        {"emoji rating",
         [&](double r) -> const ui::View& {
             auto cell = placed(std::make_shared<RatingBubbleFrameCell>());
             auto bubble = std::make_shared<RatingBubble>(nullptr, std::nullopt);
             bubble->roundnessScale = r;
             cell->setBubble(bubble);
             return *cell->ratingImage();
         }},
        {"rating value",
         [&](double r) -> const ui::View& {
             auto cell = placed(std::make_shared<BrenmoorRatingBubbleFrameCell>());
             auto bubble = std::make_shared<DefaultRatingBubble>(nullptr, 4.0);
             bubble->roundnessScale = r;
             cell->setBubble(bubble);
             return *cell->ratingImageView();
         }},
    };
    const std::vector<std::pair<double, double>> radii = {{1.0, 20}, {1.5, 20}, {0.5, 10}, {-0.2, 0}};
    for (const auto& kind : kinds) {
        for (const auto& [roundness, radius] : radii) {
            EXPECT_DOUBLE_EQ(kind.draw(roundness).layer().cornerRadius(), radius) << kind.name << " " << roundness;
        }
    }
}

TEST_F(BubbleCellTest, PictureBubbleChoosesItsPictureByPreference) {
    auto cell = std::make_shared<ImageBubbleFrameCell>();
    placeBubbleCell(*cell, 40);
    const auto logo = Utilities::getImage("kartova_logo");
    ASSERT_TRUE(logo);

    // A name wins over an address: nothing is loaded.
    cell->setBubble(pictureBubble("kartova_logo", "http://127.0.0.1:9/never.png"));
    EXPECT_TRUE(samePicture(cell->image()->image(), logo));
    EXPECT_FALSE(ImageViewExtensions::currentImageURL(*cell->image()));

    // A plain picture bubble whose address is no address keeps what it showed...
    cell->setBubble(pictureBubble(std::nullopt, "not an address"));
    EXPECT_TRUE(samePicture(cell->image()->image(), logo));
    // ...a promotion bubble shows the placeholder.
    cell->setBubble(pictureBubble("blank", std::nullopt));
    cell->setBubble(pictureBubble(std::nullopt, "not an address", true));
    EXPECT_EQ(cell->image()->image(), Utilities::getPlacegolderPromoImage());

    // A theme key: the theme picture inside an 8-point margin, drawn in the tint of its key. (Two
    // bubbles without names are equal, so a named one comes between.)
    cell->setBubble(pictureBubble("blank", std::nullopt));
    const auto themed = ResourceManager::shared().UIImageBy(themeKeys::BubblesView::commentImage, true);
    ASSERT_TRUE(themed);
    cell->setBubble(std::make_shared<PanoramicBubble>(std::nullopt, std::nullopt, false, nullptr,
                                                      std::string(themeKeys::BubblesView::commentImage),
                                                      ui::Color::white(), themeKeys::BubblesView::commentTintColor));
    const auto shown = cell->image()->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), (ui::Size{themed->size().width + 16, themed->size().height + 16}));
    EXPECT_EQ(shown->renderingMode(), ui::Image::RenderingMode::alwaysTemplate);
    EXPECT_EQ(cell->image()->tintColor(), ResourceManager::shared().UIColorBy(themeKeys::BubblesView::commentTintColor));
    EXPECT_EQ(cell->image()->backgroundColor(), ui::Color::white());
}

TEST_F(BubbleCellTest, AnEqualPictureBubbleDoesNotReloadThePicture) {
    auto cell = std::make_shared<ImageBubbleFrameCell>();
    placeBubbleCell(*cell, 40);
    cell->setBubble(pictureBubble("kartova_logo", std::nullopt));
    const auto marker = ui::Image::filled({3, 3}, ui::Color::redColor(), 1);
    cell->image()->setImage(marker);
    cell->setBubble(pictureBubble("kartova_logo", "http://127.0.0.1:9/other.png"));
    EXPECT_EQ(cell->image()->image(), marker);
}

TEST_F(BubbleCellTest, AReusedPictureCellNeverShowsTheLateAnswerOfItsPreviousItem) {
    test::LoopbackServer server;
    auto release = std::make_shared<std::promise<void>>();
    auto released = release->get_future().share();
    server.on("GET", "/late.png", [released](const test::RecordedRequest&) {
        released.wait_for(std::chrono::seconds(5));
        return bubblePngReply(ui::Color::redColor());
    });
    auto cell = std::make_shared<ImageBubbleFrameCell>();
    placeBubbleCell(*cell, 40);
    cell->setBubble(pictureBubble(std::nullopt, server.url("/late.png")));
    ASSERT_TRUE(server.waitForCount("/late.png", 1));

    // The cell scrolls out and comes back for another item before the picture arrives.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->image()->image());
    cell->setBubble(pictureBubble("kartova_logo", std::nullopt));
    release->set_value();
    runUntil([] { return false; }, 0.3);
    drain();
    EXPECT_TRUE(samePicture(cell->image()->image(), Utilities::getImage("kartova_logo")));
}

TEST_F(BubbleCellTest, AFailedAvatarShowsThePlaceholderNotThePreviousShoppersPicture) {
    test::LoopbackServer server;
    server.on("GET", "/a.png", bubblePngReply(ui::Color::blueColor()));
    server.on("GET", "/b.png", test::Reply::text("gone", 404));
    auto cell = std::make_shared<UserReactionBubbleFrameCell>();
    placeBubbleCell(*cell, 80);
    cell->setBubble(std::make_shared<UserReactionBubble>(server.url("/a.png"), nullptr, "kartova_logo"));
    ASSERT_TRUE(runUntil([&] { return cell->imageView()->image() && cell->imageView()->image()->pixelWidth() == 6; }));

    const auto placeholder = ui::Image::filled({5, 5}, ui::Color::white(), 1);
    cell->prepareForReuse();
    cell->setBubble(std::make_shared<UserReactionBubble>(server.url("/b.png"), placeholder, "kartova_logo"));
    ASSERT_TRUE(server.waitForCount("/b.png", 1));
    ASSERT_TRUE(runUntil([&] { return cell->imageView()->image() == placeholder; }));
}

TEST_F(BubbleCellTest, TextBubbleShowsOnlyTheLabelsOfItsMode) {
    auto cell = std::make_shared<TextBubbleFrameCell>();
    placeBubbleCell(*cell, 60, 3);
    const auto visible = [](const std::shared_ptr<ui::Label>& label) {
        return label && !label->isHidden() ? label->text() : std::string("<none>");
    };
    struct Step {
        std::string top;
        std::string bottom;
        std::string middleShows;  // "<none>" in two-line mode
        std::string topShows;
        std::string bottomShows;
    };
    // A cell reused across modes: the other mode's labels are hidden and emptied every time.
    const std::vector<Step> steps = {
        {"4.5", "kg", "<none>", "4.5", "kg"},
        {"4.5", "", "4.5", "<none>", "<none>"},
        {"", "kg", "kg", "<none>", "<none>"},
        {"12", "pcs", "<none>", "12", "pcs"},
    };
    for (const auto& step : steps) {
        cell->setBubble(textBubble(step.top, step.bottom));
        EXPECT_EQ(visible(cell->middleLabel()), step.middleShows) << step.top << "/" << step.bottom;
        EXPECT_EQ(visible(cell->topTextLabel()), step.topShows) << step.top << "/" << step.bottom;
        EXPECT_EQ(visible(cell->bottomTextLabel()), step.bottomShows) << step.top << "/" << step.bottom;
        for (const auto& label : {cell->topTextLabel(), cell->bottomTextLabel(), cell->middleLabel()}) {
            if (label && label->isHidden()) {
                EXPECT_EQ(label->text(), "") << step.top << "/" << step.bottom;
            }
        }
    }
    // One line sits in the middle of the text area, in the bottom line's font.
    EXPECT_EQ(cell->middleLabel()->frame(), (ui::Rect{12, 21, 36, 18}));
    EXPECT_EQ(cell->topTextLabel()->frame(), (ui::Rect{12, 12, 36, 18}));
    EXPECT_EQ(cell->bottomTextLabel()->frame(), (ui::Rect{12, 30, 36, 18}));
    EXPECT_EQ(ThemeBindings::_font(*cell->middleLabel()), std::string(themeKeys::BubblesView::bottomLabelTextFont));
    EXPECT_EQ(ThemeBindings::_font(*cell->topTextLabel()), std::string(themeKeys::BubblesView::topLabelTextFont));
}

TEST_F(BubbleCellTest, TextBubbleStylesAndNamesItsContainer) {
    auto cell = std::make_shared<TextBubbleFrameCell>();
    placeBubbleCell(*cell, 60, 3);
    cell->setBubble(textBubble("4.5", "kg", ui::Color::white(), 0.5));
    EXPECT_DOUBLE_EQ(cell->containerView->layer().cornerRadius(), 15);
    EXPECT_DOUBLE_EQ(cell->layer().cornerRadius(), 30);
    EXPECT_TRUE(cell->clipsToBounds());
    EXPECT_EQ(cell->containerView->backgroundColor(), ui::Color::white());
    EXPECT_EQ(cell->containerView->accessibilityIdentifier(), "textBubble_3");
    EXPECT_EQ(cell->containerView->accessibilityValue(), "4.5 kg");

    // Same texts in other colours: nothing changes.
    cell->setBubble(textBubble("4.5", "kg", ui::Color::redColor(), 0.5));
    EXPECT_EQ(cell->containerView->backgroundColor(), ui::Color::white());
}

TEST_F(BubbleCellTest, RatingCellsDrawOnlyTheirOwnKind) {
    const auto star = ResourceManager::shared().UIImageBy(themeKeys::BubblesView::ratingBubbleImage, true);
    auto value = std::make_shared<BrenmoorRatingBubbleFrameCell>();
    placeBubbleCell(*value, 40);
    const std::vector<std::pair<double, std::string>> ratings = {{4, "4.0"}, {3.66, "3.7"}, {0.04, "0.0"}};
    for (const auto& [rating, text] : ratings) {
        value->setBubble(std::make_shared<DefaultRatingBubble>(star, rating));
        EXPECT_EQ(value->ratingLabel()->text(), text);
        EXPECT_EQ(value->ratingImageView()->image(), star);
    }
    // No rating, or the shopper's emoji: the cell keeps what it showed.
    value->setBubble(std::make_shared<DefaultRatingBubble>(nullptr, std::nullopt));
    value->setBubble(std::make_shared<RatingBubble>(nullptr, 5.0));
    EXPECT_EQ(value->ratingLabel()->text(), "0.0");
    EXPECT_EQ(value->ratingImageView()->image(), star);

    auto emoji = std::make_shared<RatingBubbleFrameCell>();
    placeBubbleCell(*emoji, 40);
    emoji->setBubble(std::make_shared<DefaultRatingBubble>(star, 4.0));
    EXPECT_FALSE(emoji->ratingImage()->image());
    emoji->setBubble(std::make_shared<RatingBubble>(star, std::nullopt));
    EXPECT_EQ(emoji->ratingImage()->image(), star);
}

/// The width, in the cell's points, of the star's opaque run through its middle column at the
/// cell's height y, with the picture filling the square cell as the cell draws it.
double starWidthAt(const ui::Image& star, double side, double y) {
    const int w = star.pixelWidth();
    const int h = star.pixelHeight();
    const double scale = std::max(side / w, side / h);  // pixels to points, aspect fill
    const int row = static_cast<int>((y - (side - h * scale) / 2) / scale);
    if (row < 0 || row >= h) return 0;
    const auto opaque = [&](int x) { return star.pixels()[static_cast<std::size_t>((row * w + x) * 4 + 3)] > 127; };
    int left = w / 2;
    int right = w / 2;
    if (!opaque(left)) return 0;
    while (left > 0 && opaque(left - 1)) --left;
    while (right + 1 < w && opaque(right + 1)) ++right;
    return (right - left + 1) * scale;
}

TEST_F(BubbleCellTest, TheRatingValueStaysInsideItsStar) {
    const auto star = ResourceManager::shared().UIImageBy(themeKeys::BubblesView::ratingBubbleImage, true);
    ASSERT_TRUE(star);
    // The strip's bubble on the small and the usual phone (a fifth of the width, less 16 points).
    for (const double side : {48.0, 59.0}) {
        for (const double rating : {4.3, 4.8, 0.0}) {
            SCOPED_TRACE(testing::Message() << side << " points, " << rating);
            auto cell = std::make_shared<BrenmoorRatingBubbleFrameCell>();
            placeBubbleCell(*cell, side);
            cell->setBubble(std::make_shared<DefaultRatingBubble>(star, rating));
            const auto& label = *cell->ratingLabel();
            const double textWidth = label.intrinsicContentSize().width;
            // The digits' height, about three quarters of the font's size, centred in the label.
            const double middle = label.frame().origin.y + label.frame().size.height / 2;
            const double half = label.font().pointSize * 0.36;
            for (const double y : {middle - half, middle, middle + half}) {
                EXPECT_LE(textWidth, starWidthAt(*star, side, y)) << "at y " << y;
            }
        }
    }
}

TEST_F(BubbleCellTest, FavouriteCellDrawsAHalfSizePictureOnItsBackground) {
    auto unsized = std::make_shared<FavoriteBubbleFrameCell>();
    unsized->setBubble(std::make_shared<FavoriteBubble>(themeKeys::BubblesView::favoriteImage, std::nullopt,
                                                        std::nullopt));
    EXPECT_FALSE(unsized->image());
    EXPECT_EQ(unsized->accessibilityIdentifier(), "favorite_bubble");

    auto plain = std::make_shared<FavoriteBubbleFrameCell>();
    placeBubbleCell(*plain, 40);
    plain->setBubble(std::make_shared<FavoriteBubble>(themeKeys::BubblesView::favoriteImage, std::nullopt,
                                                      std::nullopt));
    EXPECT_EQ(plain->image()->frame(), (ui::Rect{10, 10, 20, 20}));
    EXPECT_EQ(plain->backgroundColor(), ui::Color::clear());
    EXPECT_DOUBLE_EQ(plain->layer().cornerRadius(), 0);
    ASSERT_TRUE(plain->image()->image());
    EXPECT_NE(plain->image()->image()->renderingMode(), ui::Image::RenderingMode::alwaysTemplate);

    auto filled = std::make_shared<FavoriteBubbleFrameCell>();
    placeBubbleCell(*filled, 40);
    filled->setBubble(std::make_shared<FavoriteBubble>(themeKeys::BubblesView::favoriteImage, ui::Color::redColor(),
                                                       ui::Color::white()));
    EXPECT_EQ(filled->backgroundColor(), ui::Color::white());
    EXPECT_DOUBLE_EQ(filled->layer().cornerRadius(), 20);
    EXPECT_EQ(filled->image()->image()->renderingMode(), ui::Image::RenderingMode::alwaysTemplate);
    EXPECT_EQ(filled->image()->tintColor(), ui::Color::redColor());
}

TEST_F(BubbleCellTest, UserReactionPlacesItsPictureAndRatingInTheQuarter) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Rating_Support, DataStorageIdentificators::platform);
    const std::vector<std::pair<ReactionImagePosition, ui::Point>> quarters = {
        {ReactionImagePosition::upperLeft, {0, 0}},
        {ReactionImagePosition::upperRight, {40, 0}},
        {ReactionImagePosition::bottomRight, {40, 40}},
        {ReactionImagePosition::bottomLeft, {0, 40}},
    };
    for (const auto& [position, origin] : quarters) {
        auto cell = std::make_shared<UserReactionBubbleFrameCell>();
        placeBubbleCell(*cell, 80);
        const auto placeholder = ui::Image::filled({5, 5}, ui::Color::white(), 1);
        cell->setBubble(std::make_shared<UserReactionBubble>(std::nullopt, placeholder, "kartova_logo", 0.5,
                                                             position, 4));
        // No address: the placeholder at once.
        EXPECT_EQ(cell->imageView()->image(), placeholder);
        EXPECT_EQ(cell->imageView()->frame(), (ui::Rect{0, 0, 80, 80}));
        EXPECT_EQ(cell->reactionImageView()->frame(), (ui::Rect{origin, {40, 40}}));
        EXPECT_TRUE(samePicture(cell->reactionImageView()->image(), Utilities::getImage("kartova_logo")));
        ASSERT_TRUE(cell->ratingLabel());
        EXPECT_EQ(cell->ratingLabel()->frame(), (ui::Rect{origin, {40, 40}}));
        EXPECT_EQ(cell->ratingLabel()->text(), "4");
        EXPECT_TRUE(cell->ratingLabel()->isHidden());
        EXPECT_FALSE(cell->clipsToBounds());
    }

    Manager::defaultsSave(Json(false), Platform::Modules::K_Rating_Support, DataStorageIdentificators::platform);
    auto cell = std::make_shared<UserReactionBubbleFrameCell>();
    placeBubbleCell(*cell, 80);
    cell->setBubble(std::make_shared<UserReactionBubble>(std::nullopt, nullptr, "kartova_logo", 0.5,
                                                         ReactionImagePosition::bottomRight, 4));
    EXPECT_FALSE(cell->ratingLabel());
    // Without a placeholder of its own the generic user picture stands in.
    EXPECT_TRUE(samePicture(cell->imageView()->image(), Utilities::getPlaceholderForUserPic(std::nullopt)));
}

}  // namespace
}  // namespace kartova
