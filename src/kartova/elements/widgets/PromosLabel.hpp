#pragma once

#include "kartova/elements/widgets/MarqueeLabel.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kartova {

class Comment;
class Promotion;

/// A product's promotions on one line: for each, a dot in the promotion kind's theme colour and
/// its description; bounces in the reading direction of the interface language when too long.
class PromosLabel : public MarqueeLabel {
public:
    static constexpr float kDotPixelsPerPoint = 1.32f;

    using MarqueeLabel::MarqueeLabel;
    const char* typeName() const override { return "PromosLabel"; }

    /// The standard look and movement (owners call it after creating the label).
    virtual void defaultSetup(ui::TextAlignment textAlignment);
    /// Shows `promotions` in order; an empty list keeps what is shown.
    virtual void initPromos(const std::vector<Promotion>& promotions);

    /// How a promotion's text is written, when its owner words it (the catalogue writes bare
    /// amounts, "2 for 3.00", that a priced screen shows with their currency); as given when unset.
    std::function<std::string(const std::string&)> promotionWording;

    /// An 8 × 16 point transparent image with a 6-point dot of `color` at the left.
    static std::shared_ptr<ui::Image> getPromoImage(const ui::Color& color);
};

/// The user's comments on one line, each behind the theme's comment icon; loops when too long.
class CommentsLabel : public MarqueeLabel {
public:
    using MarqueeLabel::MarqueeLabel;
    const char* typeName() const override { return "CommentsLabel"; }

    /// The standard look and movement; empties the label.
    void configure(ui::TextAlignment textAlignment);
    /// Appends the comment after an icon.
    void add(const Comment& comment);
};

}  // namespace kartova
