#pragma once

#include "ui/views/CollectionView.hpp"
#include "ui/views/CollectionViewLayout.hpp"

#include <optional>
#include <vector>

namespace kartova::ui {

class CollectionViewFlowLayout;

enum class ScrollDirection { vertical, horizontal };

/// Per-section and per-item answers a flow layout takes from the collection view's delegate;
/// none falls back to the layout's own property. A delegate that gives item sizes gives them
/// for every item of a section (the layout asks item 0 to know).
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    virtual std::optional<Size> sizeForItemAt(CollectionView& /*cv*/, CollectionViewLayout& /*layout*/,
                                              const IndexPath& /*indexPath*/) {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSectionAt(CollectionView& /*cv*/, CollectionViewLayout& /*layout*/,
                                                        long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<Float> minimumLineSpacingForSectionAt(CollectionView& /*cv*/,
                                                                CollectionViewLayout& /*layout*/, long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<Float> minimumInteritemSpacingForSectionAt(CollectionView& /*cv*/,
                                                                     CollectionViewLayout& /*layout*/,
                                                                     long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView& /*cv*/,
                                                                CollectionViewLayout& /*layout*/, long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView& /*cv*/,
                                                                CollectionViewLayout& /*layout*/, long /*section*/) {
        return std::nullopt;
    }
};

/// Items in lines across the scroll direction, lines along it, section by section with an
/// optional header and footer.
///
/// Geometry, as the toolkit's flow layout does it: a line takes as many items as fit between
/// the section insets with at least the inter-item spacing; a line of several items spreads them
/// so the first and last touch the insets, a line of one item centres it; items are centred
/// across the line's thickness (its largest item); lines are the line spacing apart. Headers and
/// footers span the whole width (vertical) or height (horizontal) outside the section insets.
/// Sections of uniform item size are answered by arithmetic; sections with per-item sizes are
/// measured once per preparation and searched by bisection. In a right-to-left collection view a
/// vertical layout mirrors its lines, so the first item sits at the right (read at preparation);
/// with the flip switch on, the collection view does the mirroring instead, in both directions.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    CollectionViewFlowLayout() = default;

    ScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(ScrollDirection d) { direction_ = d; invalidateLayout(); }
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size s) { itemSize_ = s; invalidateLayout(); }
    Float minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(Float v) { lineSpacing_ = v; invalidateLayout(); }
    Float minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(Float v) { interitemSpacing_ = v; invalidateLayout(); }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(EdgeInsets v) { sectionInset_ = v; invalidateLayout(); }
    Size headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(Size s) { headerSize_ = s; invalidateLayout(); }
    Size footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(Size s) { footerSize_ = s; invalidateLayout(); }

    void prepare() override;
    Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElements(const Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const std::string& kind, const IndexPath& indexPath) const override;
    /// Only a change of size moves the items.
    bool shouldInvalidateLayout(const Rect& newBounds) const override;

private:
    struct Line {
        long first = 0;
        long count = 0;
        Float main = 0;       // start along the scroll direction
        Float thickness = 0;  // size along the scroll direction
    };
    struct Section {
        long count = 0;
        EdgeInsets inset;
        Float lineSpacing = 0;
        Float interitemSpacing = 0;
        Float headerLength = 0;  // along the scroll direction
        Float footerLength = 0;
        Float start = 0;         // where the header begins
        Float itemsStart = 0;    // where the first line begins
        Float footerStart = 0;
        Float end = 0;
        bool uniform = true;
        Size itemSize;
        long perLine = 1;
        long lineCount = 0;
        std::vector<Line> lines;   // per-item sizes only
        std::vector<Rect> frames;  // per-item sizes only
    };

    Float crossLength() const;
    Float crossStart(const Section& s) const;
    Float crossEnd(const Section& s) const;
    Rect makeRect(Float cross, Float main, Float crossLen, Float mainLen) const;
    Float mainOf(const Size& s) const { return direction_ == ScrollDirection::vertical ? s.height : s.width; }
    Float crossOf(const Size& s) const { return direction_ == ScrollDirection::vertical ? s.width : s.height; }
    Rect uniformFrame(const Section& s, long item) const;
    Rect itemFrame(const Section& s, long item) const;
    void measureLines(Section& s, const std::vector<Size>& sizes) const;
    void appendSection(std::vector<CollectionViewLayoutAttributes>& out, long index, const Rect& rect) const;

    ScrollDirection direction_ = ScrollDirection::vertical;
    Size itemSize_{50, 50};
    Float lineSpacing_ = 10;
    Float interitemSpacing_ = 10;
    EdgeInsets sectionInset_;
    Size headerSize_;
    Size footerSize_;

    std::vector<Section> sections_;
    Size contentSize_;
    Size preparedSize_;
    bool mirrored_ = false;
};

}  // namespace kartova::ui
