#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"

#include "kartova/elements/reusable/bubbles/CommentBubble.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubble.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"

namespace kartova {

KovaBubble::KovaBubble() : borderColor(ui::Color::black()), borderWidth(0.0), roundnessScale(1.0) {}

KovaBubble::KovaBubble(ui::Color color, double width, double roundness)
    : borderColor(color), borderWidth(width), roundnessScale(roundness) {}

bool operator==(const KovaBubble& lhs, const KovaBubble& rhs) {
    if (const auto* image = dynamic_cast<const ImageBubble*>(&lhs)) {
        const auto* other = dynamic_cast<const ImageBubble*>(&rhs);
        return other != nullptr && image->imageName == other->imageName;
    }
    if (const auto* reaction = dynamic_cast<const UserReactionBubble*>(&lhs)) {
        const auto* other = dynamic_cast<const UserReactionBubble*>(&rhs);
        return other != nullptr && reaction->avatarURL == other->avatarURL &&
               reaction->userReactionImageName == other->userReactionImageName;
    }
    if (const auto* text = dynamic_cast<const TextBubble*>(&lhs)) {
        const auto* other = dynamic_cast<const TextBubble*>(&rhs);
        return other != nullptr && text->topText == other->topText && text->bottomText == other->bottomText;
    }
    return false;
}

bool bubblesEqual(const KovaBubble* lhs, const KovaBubble* rhs) {
    if (lhs == nullptr || rhs == nullptr) return lhs == rhs;
    return *lhs == *rhs;
}

KovaRatingBubble::KovaRatingBubble(std::shared_ptr<const ui::Image> picture, std::optional<double> value)
    : image(std::move(picture)), rating(value) {}

// --- Text -----------------------------------------------------------------------------------

TextBubble::TextBubble(std::string top, std::string bottom, std::optional<std::string> alias, ui::Color background,
                       ui::Color text, ui::Font topFont, ui::Font bottomFont, ui::Color border, double width,
                       double roundness)
    : KovaBubble(border, width, roundness),
      topText(std::move(top)),
      bottomText(std::move(bottom)),
      backgroundColor(background),
      textColor(text),
      topLabelFont(std::move(topFont)),
      bottonLabelFont(std::move(bottomFont)),
      attributeAliasName(std::move(alias)) {}

TextBubble::TextBubble(std::string top, std::string bottom, std::optional<std::string> alias)
    : TextBubble(std::move(top), std::move(bottom), std::move(alias),
                 ResourceManager::shared().UIColorBy(keys::theme::BubblesView::textBubbleBackGroundColor),
                 ui::Color::black(), ui::Font::boldSystem(16), ui::Font::system(14),
                 ResourceManager::shared().UIColorBy(keys::theme::BubblesView::textBubbleBorderColor), 0.5, 1.0) {}

// --- User reaction --------------------------------------------------------------------------

UserReactionBubble::UserReactionBubble(std::optional<std::string> avatar,
                                       std::shared_ptr<const ui::Image> placeholder,
                                       std::optional<std::string> reactionImageName, double sizeScale,
                                       ReactionImagePosition position, std::optional<int> shopperRating)
    : userReactionImageName(std::move(reactionImageName)),
      avatarURL(std::move(avatar)),
      avatarPlaceholderImage(std::move(placeholder)),
      reactionImageSizeBubbleSizeScale(sizeScale),
      reactionImagePosition(position),
      rating(shopperRating) {}

// --- Pictures -------------------------------------------------------------------------------

ImageBubble::ImageBubble(std::optional<std::string> name, std::optional<std::string> url, bool promo,
                         std::shared_ptr<const ui::Image> picture, std::optional<std::string> themeImage,
                         ui::Color background, std::string tintKey)
    : isPromoBubble(promo),
      imageName(std::move(name)),
      imageURL(std::move(url)),
      image(std::move(picture)),
      imageStringTheme(std::move(themeImage)),
      backgroundColor(background),
      tintColorStringTheme(std::move(tintKey)) {}

ImageBubble::ImageBubble(std::optional<std::string> name, std::optional<std::string> url, ui::Color border,
                         double width, double roundness, bool promo, std::shared_ptr<const ui::Image> picture,
                         std::optional<std::string> themeImage, ui::Color background, std::string tintKey)
    : KovaBubble(border, width, roundness),
      isPromoBubble(promo),
      imageName(std::move(name)),
      imageURL(std::move(url)),
      image(std::move(picture)),
      imageStringTheme(std::move(themeImage)),
      backgroundColor(background),
      tintColorStringTheme(std::move(tintKey)) {}

PromoBubble::PromoBubble(Promotion promo)
    : ImageBubble(std::nullopt, promo.promotionIcon(), true, nullptr, std::nullopt, ui::Color::clear(), ""),
      promotion(std::move(promo)) {}

DigitalTicketBubble::DigitalTicketBubble(const std::string& name, std::string tintKey, ui::Color background)
    : ImageBubble(name, std::nullopt, false, nullptr, std::nullopt, background, std::move(tintKey)) {}
DigitalTicketBubble::DigitalTicketBubble(std::optional<std::string> themeImage, ui::Color background,
                                         std::string tintKey)
    : ImageBubble(std::nullopt, std::nullopt, false, nullptr, std::move(themeImage), background, std::move(tintKey)) {}
DigitalTicketBubble::DigitalTicketBubble(std::shared_ptr<const ui::Image> picture, ui::Color background,
                                         std::string tintKey)
    : ImageBubble(std::nullopt, std::nullopt, false, std::move(picture), std::nullopt, background, std::move(tintKey)) {}

MedicineBubble::MedicineBubble(const std::string& name, std::string tintKey, ui::Color background)
    : ImageBubble(name, std::nullopt, false, nullptr, std::nullopt, background, std::move(tintKey)) {}
MedicineBubble::MedicineBubble(std::optional<std::string> themeImage, ui::Color background, std::string tintKey)
    : ImageBubble(std::nullopt, std::nullopt, false, nullptr, std::move(themeImage), background, std::move(tintKey)) {}
MedicineBubble::MedicineBubble(std::shared_ptr<const ui::Image> picture, ui::Color background, std::string tintKey)
    : ImageBubble(std::nullopt, std::nullopt, false, std::move(picture), std::nullopt, background, std::move(tintKey)) {}

// --- Comment and favourite ------------------------------------------------------------------

CommentBubble::CommentBubble(std::string keyPath, std::optional<ui::Color> tint, std::optional<ui::Color> background)
    : imageKeyPath(std::move(keyPath)), tintColor(tint), backgroundColor(background) {}
CommentBubble::CommentBubble(std::string keyPath, std::optional<ui::Color> tint, std::optional<ui::Color> background,
                             ui::Color border, double width, double roundness)
    : KovaBubble(border, width, roundness), imageKeyPath(std::move(keyPath)), tintColor(tint),
      backgroundColor(background) {}

FavoriteBubble::FavoriteBubble(std::string keyPath, std::optional<ui::Color> tint, std::optional<ui::Color> background)
    : imageKeyPath(std::move(keyPath)), tintColor(tint), backgroundColor(background) {}
FavoriteBubble::FavoriteBubble(std::string keyPath, std::optional<ui::Color> tint,
                               std::optional<ui::Color> background, ui::Color border, double width, double roundness)
    : KovaBubble(border, width, roundness), imageKeyPath(std::move(keyPath)), tintColor(tint),
      backgroundColor(background) {}

}  // namespace kartova
