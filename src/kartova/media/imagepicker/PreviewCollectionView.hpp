#pragma once

#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class PreviewCollectionViewLayout;

/// The image picker sheet's sideways strip of previews, one preview per section. A touch that
/// ends its scrolling gesture without moving selects the preview under it.
class PreviewCollectionView final : public ui::CollectionView {
public:
    PreviewCollectionView();
    const char* typeName() const override { return "PreviewCollectionView"; }

    /// True while the content is pulled beyond either end.
    bool bouncing() const;
    PreviewCollectionViewLayout& imagePreviewLayout() const;
    /// The offset that centres the preview the layout was asked to centre (spending the request),
    /// in this view's own space also when the row is shown mirrored.
    ui::Point centredContentOffset() const;

private:
    void handlePan(ui::GestureRecognizer& recognizer);
};

/// One preview: the picture filling the cell, a video mark in its lower left corner.
class PreviewCollectionViewCell final : public ui::CollectionViewCell {
public:
    PreviewCollectionViewCell();
    const char* typeName() const override { return "PreviewCollectionViewCell"; }
    ui::ImageView& imageView() const { return *imageView_; }
    ui::ImageView& videoIndicatorView() const { return *videoIndicatorView_; }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> videoIndicatorView_;
};

/// The round check button over a preview, stuck to the right edge of the preview's visible
/// part; a patch of the tint colour while selected.
class PreviewSupplementaryView final : public ui::CollectionReusableView {
public:
    PreviewSupplementaryView();
    const char* typeName() const override { return "PreviewSupplementaryView"; }

    static std::shared_ptr<const ui::Image> checkmarkImage();
    static std::shared_ptr<const ui::Image> selectedCheckmarkImage();

    ui::EdgeInsets buttonInset;
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    ui::Button& button() const { return *button_; }

    void prepareForReuse() override { setSelected(false); }
    void tintColorDidChange() override { reloadButtonBackground(); }
    void layoutSubviews() override;

private:
    void reloadButtonBackground();
    std::shared_ptr<ui::Button> button_;
    bool selected_ = false;
};

/// Previews side by side, each its own size from the delegate, the first after the section's
/// left inset and each next one a right inset further; every preview carries its check button.
class PreviewCollectionViewLayout final : public ui::CollectionViewFlowLayout {
public:
    PreviewCollectionViewLayout();

    /// Centres this preview at the next content-offset decision, once.
    mutable std::optional<ui::IndexPath> invalidationCenteredIndexPath;
    bool showsSupplementaryViews = true;

    void prepare() override;
    ui::Size collectionViewContentSize() const override { return contentSize_; }
    bool shouldInvalidateLayout(const ui::Rect&) const override { return true; }
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(const ui::IndexPath& indexPath) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const std::string& kind, const ui::IndexPath& indexPath) const override;
    ui::Point targetContentOffsetAfterUpdate(const ui::Point& proposed) const override;
    /// Where a content-offset decision lands, spending a centring request (see above).
    ui::Point centredContentOffset(const ui::Point& proposed) const { return targetContentOffsetAfterUpdate(proposed); }
    std::optional<ui::CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(
        const ui::IndexPath& indexPath) const override {
        return layoutAttributesForItem(indexPath);
    }
    std::optional<ui::CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const ui::IndexPath& indexPath) const override {
        return layoutAttributesForItem(indexPath);
    }

private:
    ui::CollectionViewDelegateFlowLayout* flowDelegate() const;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributes_;
    ui::Size contentSize_;
};

}  // namespace kartova
