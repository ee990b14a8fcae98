#pragma once

#include "kartova/elements/reusable/ReusebleScrollLayout.hpp"

namespace kartova {

/// Lines the product bubbles up five to the strip's width along a shallow curve: the bubble at
/// the middle of the visible area touches the bottom, the others rise with the square of their
/// distance from it. Up to four bubbles stand centred as a group; a fling settles on a whole
/// bubble step.
class BubbleLayout : public ReusebleScrollLayout {
public:
    /// Where the strip sits; the placement does not depend on it.
    enum class BubblePositionType { Top, Center, Bottom };

    BubblePositionType bubblePosition = BubblePositionType::Center;
    /// Curvature of the strip.
    double roundValue = 0.04;

    void prepare() override;
    void prepareAttributes() override;
    void updateAttribute(int atIndex) override;
    ui::Size calculateScalledContentSize() override;
    std::vector<ReusebleCellAttributePtr>* layoutAttributesForElements(const ui::Rect& rect,
                                                                     bool calculateAll) override;
    /// (c, max(0, c − 2), c + 4, min(itemsCount − 1, c + 6)) for the first visible bubble c,
    /// which also becomes the target index.
    ReusebleVisibleIndexes getVisibleIndexes(std::optional<ui::Point> targetOffset) override;
    int indexOfScalledOffset(const ui::Point& proposedContentOffset) override;
    ui::Point offsetForScalledIndex(int index) override;
    /// The platform's proposed offset snapped to a whole step; velocity and the current offset
    /// are not used.
    ui::Point targetContentOffset(const ui::Point& forProposedContentOffset, const ui::Point& withScrollingVelocity,
                                  const ui::Point& targetContentOffset) override;

    /// Placement of bubble `at` while there are at most four: the group centred in the content.
    virtual void initialPositionForLessCount(int at);

private:
    /// One bubble plus its gap: round(w) + s.
    double step() const;
    /// Placement of bubble `at` among many, with `first` the first visible bubble.
    void initialPosition(int at, int first);
    /// The bubble's height on the curve.
    void placeOnCurve(ReusebleCellAttribute& attribute) const;
};

}  // namespace kartova
