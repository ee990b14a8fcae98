#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class SegmentCollectionViewDelegate {
public:
    virtual ~SegmentCollectionViewDelegate() = default;
    virtual void didSelectSegment(long item, const std::string& parameter) = 0;
    virtual void didDeselectSegment(long item, const std::string& parameter) = 0;
};

/// Comes to rest with the item nearest the proposed offset at the left edge.
class SnappingCollectionViewLayout : public ui::CollectionViewFlowLayout {
public:
    ui::Point targetContentOffset(const ui::Point& proposed, const ui::Point& velocity) const override;
};

class SegmentCollectionViewCell : public ui::CollectionViewCell {
public:
    SegmentCollectionViewCell();
    const char* typeName() const override { return "SegmentCollectionViewCell"; }
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> titleLabel;

private:
    void restyle(bool on);
};

/// A strip of equally wide text items, at most three per width, of which the shopper switches
/// one on and off; it tells its delegate and names the items that are on.
class SegmentCollectionView : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    SegmentCollectionView(const ui::Rect& frame, std::vector<std::string> parameters);
    const char* typeName() const override { return "SegmentCollectionView"; }

    std::shared_ptr<ui::CollectionView> collectionView;
    std::vector<std::string> parameters;
    std::weak_ptr<SegmentCollectionViewDelegate> delegate;

    ui::Size itemSize() const;
    std::vector<std::string> selectedParameters() const;

    long numberOfItemsInSection(ui::CollectionView&, long) override { return static_cast<long>(parameters.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    /// Switches the item itself and answers false.
    bool shouldSelectItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) override {
        return itemSize();
    }
    std::optional<ui::EdgeInsets> insetForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&, long) override {
        return ui::EdgeInsets{};
    }
    void layoutSubviews() override;

private:
    void initCollectionView();
};

/// Every word with a capital first letter and the rest lower case, independent of the locale.
std::string capitalized(const std::string& text);

}  // namespace kartova
