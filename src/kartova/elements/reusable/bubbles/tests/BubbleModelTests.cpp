#include "kartova/elements/reusable/bubbles/CommentBubble.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubble.hpp"
#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kartova {
namespace {

class BubbleModelTest : public test::KartovaTest {};

using Make = std::function<KovaBubblePtr()>;

KovaBubblePtr imageNamed(std::optional<std::string> name, std::optional<std::string> url = std::nullopt) {
    return std::make_shared<ImageBubble>(std::move(name), std::move(url), false, nullptr, std::nullopt,
                                         ui::Color::clear(), "");
}
KovaBubblePtr text(std::string top, std::string bottom, ui::Color background = ui::Color::white(),
                   std::optional<std::string> alias = std::nullopt) {
    return std::make_shared<TextBubble>(std::move(top), std::move(bottom), std::move(alias), background,
                                        ui::Color::black(), ui::Font::system(16), ui::Font::system(14),
                                        ui::Color::black(), 0.5, 1.0);
}
KovaBubblePtr reaction(std::optional<std::string> avatar, std::optional<std::string> picture,
                       std::optional<int> rating = std::nullopt) {
    return std::make_shared<UserReactionBubble>(std::move(avatar), nullptr, std::move(picture), 0.5,
                                                ReactionImagePosition::bottomRight, rating);
}

TEST_F(BubbleModelTest, EqualityFollowsTheKindOfEachBubble) {
    const auto favourite = std::make_shared<FavoriteBubble>("Shelf.BubblesView.FavoriteImage", std::nullopt, std::nullopt);
    const auto comment = std::make_shared<CommentBubble>("Shelf.BubblesView.CommentImage", std::nullopt, std::nullopt);
    const auto rating = std::make_shared<DefaultRatingBubble>(nullptr, 4.0);
    const auto emptyReaction = std::make_shared<KovaUserReactionBubble>();
    const auto image = imageNamed("milk");
    const auto txt = text("4.5", "kg");
    const auto promo = std::make_shared<PanoramicBubble>(std::optional<std::string>("milk"), std::nullopt, true,
                                                         nullptr, std::nullopt, ui::Color::clear(), "");
    const auto medicine = std::make_shared<MedicineBubble>(std::string("milk"), "", ui::Color::clear());

    struct Case {
        const char* what;
        KovaBubblePtr lhs;
        KovaBubblePtr rhs;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"favourite with itself", favourite, favourite, false},
        {"comment with itself", comment, comment, false},
        {"rating with itself", rating, rating, false},
        {"empty reaction base with itself", emptyReaction, emptyReaction, false},
        {"image with itself", image, image, true},
        {"image kinds with the same name", image, promo, true},
        {"medicine and image of the same name", medicine, image, true},
        {"two images without names", imageNamed(std::nullopt, "a"), imageNamed(std::nullopt, "b"), true},
        {"images with different names", imageNamed("a"), imageNamed("b"), false},
        {"absent and present name", imageNamed(std::nullopt), imageNamed("a"), false},
        {"present and absent name", imageNamed("a"), imageNamed(std::nullopt), false},
        {"texts equal despite colours and alias", text("4.5", "kg"), text("4.5", "kg", ui::Color::redColor(), "fat"),
         true},
        {"texts differing below", text("4.5", "kg"), text("4.5", "g"), false},
        {"texts differing above", text("4", "kg"), text("4.5", "kg"), false},
        {"text with image", txt, image, false},
        {"image with text", image, txt, false},
        {"reactions equal despite ratings", reaction("http://a/1.png", "smile", 2),
         reaction("http://a/1.png", "smile", 5), true},
        {"reactions with other avatars", reaction("http://a/1.png", "smile"), reaction("http://a/2.png", "smile"),
         false},
        {"reactions with other pictures", reaction("http://a/1.png", "smile"), reaction("http://a/1.png", "frown"),
         false},
        {"reactions without avatars", reaction(std::nullopt, std::nullopt), reaction(std::nullopt, std::nullopt),
         true},
        {"reaction with absent against present picture", reaction(std::nullopt, std::nullopt),
         reaction(std::nullopt, "smile"), false},
        {"reaction with image", reaction(std::nullopt, std::nullopt), imageNamed(std::nullopt), false},
        {"image with reaction", imageNamed(std::nullopt), reaction(std::nullopt, std::nullopt), false},
        {"present with absent", image, nullptr, false},
        {"absent with present", nullptr, image, false},
        {"two absent", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bubblesEqual(c.lhs, c.rhs), c.equal) << c.what;
        if (c.lhs && c.rhs) {
            EXPECT_EQ(*c.lhs == *c.rhs, c.equal) << c.what;
        }
    }
}

TEST_F(BubbleModelTest, InitialisersFillTheFieldsTheyName) {
    const KovaBubble plain;
    EXPECT_EQ(plain.borderColor, ui::Color::black());
    EXPECT_EQ(plain.borderWidth, 0.0);
    EXPECT_EQ(plain.roundnessScale, 1.0);

    // No theme loaded: the theme colours fall back to green.
    const TextBubble defaults("4.5", "kg", std::nullopt);
    EXPECT_EQ(defaults.backgroundColor, ui::Color::fromHex("#00ff00"));
    EXPECT_EQ(defaults.borderColor, ui::Color::fromHex("#00ff00"));
    EXPECT_EQ(defaults.borderWidth, 0.5);
    EXPECT_EQ(defaults.roundnessScale, 1.0);
    EXPECT_EQ(defaults.textColor, ui::Color::black());
    EXPECT_EQ(defaults.topLabelFont.pointSize, 16);
    EXPECT_EQ(defaults.bottonLabelFont.pointSize, 14);

    Promotion promotion;
    promotion.set("promotionIcon", std::string("http://127.0.0.1/icons/p1.png"));
    const PromoBubble promo(promotion);
    EXPECT_TRUE(promo.isPromoBubble);
    EXPECT_EQ(promo.imageURL, "http://127.0.0.1/icons/p1.png");
    EXPECT_FALSE(promo.imageName);
    EXPECT_FALSE(promo.imageStringTheme);
    EXPECT_EQ(promo.backgroundColor, ui::Color::clear());
    EXPECT_EQ(promo.roundnessScale, 1.0);

    const MedicineBubble byTheme(std::optional<std::string>("Shelf.Icon"), ui::Color::white(), "Shelf.Tint");
    EXPECT_EQ(byTheme.imageStringTheme, "Shelf.Icon");
    EXPECT_FALSE(byTheme.imageName);
    EXPECT_EQ(byTheme.tintColorStringTheme, "Shelf.Tint");

    const FavoriteBubble bordered("Key", ui::Color::redColor(), std::nullopt, ui::Color::white(), 2, 0.5);
    EXPECT_EQ(bordered.borderColor, ui::Color::white());
    EXPECT_EQ(bordered.borderWidth, 2);
    EXPECT_EQ(bordered.roundnessScale, 0.5);
}

}  // namespace
}  // namespace kartova
