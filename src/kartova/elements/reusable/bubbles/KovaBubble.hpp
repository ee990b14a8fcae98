#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Base of every product bubble model. Models are plain reference objects of the main thread.
class KovaBubble {
public:
    /// Opaque black border of width 0, fully round.
    KovaBubble();
    KovaBubble(ui::Color borderColor, double borderWidth, double roundnessScale);
    virtual ~KovaBubble() = default;
    KovaBubble(const KovaBubble&) = delete;
    KovaBubble& operator=(const KovaBubble&) = delete;

    std::optional<ui::Color> borderColor;
    std::optional<double> borderWidth;
    /// Corner radius = width × this (clamped to 0...1) ÷ 2: 1 is a circle, 0 a square.
    std::optional<double> roundnessScale;

    /// The one equality of all bubbles, decided by the left operand's kind: image kinds match
    /// on `imageName`, user reactions on avatar address and reaction picture, text bubbles on
    /// both texts. Every other kind (rating, comment, favourite) equals nothing, not even itself.
    friend bool operator==(const KovaBubble& lhs, const KovaBubble& rhs);
};

using KovaBubblePtr = std::shared_ptr<KovaBubble>;

/// The same rule over optional bubbles: two absent ones are equal, absent and present are not.
bool bubblesEqual(const KovaBubble* lhs, const KovaBubble* rhs);
inline bool bubblesEqual(const KovaBubblePtr& lhs, const KovaBubblePtr& rhs) {
    return bubblesEqual(lhs.get(), rhs.get());
}

/// A rating badge: its picture and the rating shown on it.
class KovaRatingBubble : public KovaBubble {
public:
    KovaRatingBubble(std::shared_ptr<const ui::Image> image, std::optional<double> rating);

    std::shared_ptr<const ui::Image> image;
    std::optional<double> rating;
};

/// The shopper's own emoji rating.
class RatingBubble : public KovaRatingBubble {
public:
    using KovaRatingBubble::KovaRatingBubble;
};

/// The product's rating value.
class DefaultRatingBubble : public KovaRatingBubble {
public:
    using KovaRatingBubble::KovaRatingBubble;
};

/// An empty user-reaction base kind (UserReactionBubble does not derive from it).
class KovaUserReactionBubble : public KovaBubble {
public:
    using KovaBubble::KovaBubble;
};

}  // namespace kartova
