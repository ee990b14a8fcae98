#pragma once

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"

namespace kartova {

/// The quarter of a bubble in which the small reaction picture sits.
enum class ReactionImagePosition { upperLeft, upperRight, bottomRight, bottomLeft };

/// The shopper's own reaction: a round avatar with a reaction picture in one quarter.
class UserReactionBubble : public KovaBubble {
public:
    UserReactionBubble(std::optional<std::string> avatarURL, std::shared_ptr<const ui::Image> avatarPlaceholderImage,
                       std::optional<std::string> userReactionImageName, double reactionImageSizeBubbleSizeScale = 0.5,
                       ReactionImagePosition reactionImagePosition = ReactionImagePosition::bottomRight,
                       std::optional<int> rating = std::nullopt);

    /// A bundled picture name; absent reads as the empty name.
    const std::optional<std::string> userReactionImageName;
    const std::optional<std::string> avatarURL;
    /// Shown without a valid avatar address and when the avatar fails to load.
    const std::shared_ptr<const ui::Image> avatarPlaceholderImage;
    const double reactionImageSizeBubbleSizeScale;
    const ReactionImagePosition reactionImagePosition;
    const std::optional<int> rating;
};

}  // namespace kartova
