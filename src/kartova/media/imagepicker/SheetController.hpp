#pragma once

#include "kartova/media/imagepicker/ImagePickerAction.hpp"
#include "kartova/media/imagepicker/SheetCollectionViewCell.hpp"

#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kartova {

class PreviewCollectionView;

/// The side margin of every sheet row.
inline constexpr double sheetInset = 10;

/// Every row of every section in one column from the top; rows that appear after an
/// invalidation start from where they were before it.
class SheetCollectionViewLayout final : public ui::CollectionViewLayout {
public:
    void prepare() override;
    void invalidateLayout() override;
    ui::Size collectionViewContentSize() const override { return contentSize_; }
    bool shouldInvalidateLayout(const ui::Rect&) const override { return true; }
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(const ui::IndexPath& indexPath) const override;
    std::optional<ui::CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(
        const ui::IndexPath& indexPath) const override;
    std::optional<ui::CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const ui::IndexPath& indexPath) const override {
        return layoutAttributesForItem(indexPath);
    }

private:
    using Sections = std::vector<std::vector<ui::CollectionViewLayoutAttributes>>;
    static std::optional<ui::CollectionViewLayoutAttributes> lookup(const Sections& sections, const ui::IndexPath& indexPath);
    Sections layoutAttributes_;
    std::optional<Sections> invalidatedLayoutAttributes_;
    ui::Size contentSize_;
};

/// The image picker sheet's list: the preview row over the action rows, a cancel action set
/// apart below them; decides each row's corners, insets, height and title, and what a tap does.
class SheetController final : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    explicit SheetController(std::shared_ptr<PreviewCollectionView> previewCollectionView);

    ui::CollectionView& sheetCollectionView();
    const std::shared_ptr<ui::CollectionView>& sheetCollectionViewPtr();
    const std::shared_ptr<PreviewCollectionView>& previewCollectionView() const { return previewCollectionView_; }
    const std::vector<std::shared_ptr<ImagePickerAction>>& actions() const { return actions_; }
    /// Runs before every action's handler, and alone for a cancel without a cancel action.
    std::function<void()> actionHandlingCallback;
    double previewHeight() const { return previewHeight_; }
    void setPreviewHeight(double height, bool invalidateLayout);
    /// A plain value: the titles follow at the next reloadActionItems().
    long numberOfSelectedAssets = 0;

    /// The sum of every row's height.
    double preferredSheetHeight();
    void reloadActionItems();
    /// Keeps a cancel action last, so it stands apart below the others.
    void addAction(std::shared_ptr<ImagePickerAction> action);
    void removeAllActions();
    /// The first cancel action, or only the callback when there is none.
    void handleCancelAction();

    /// The corners and insets of a row.
    std::pair<RoundedCorner, ui::EdgeInsets> attributesForItemAtIndexPath(const ui::IndexPath& indexPath) const;
    ui::Size sizeForSheetItemAtIndexPath(const ui::IndexPath& indexPath);

    // ui::CollectionViewDataSource
    long numberOfSections(ui::CollectionView&) override { return 2; }
    long numberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    // ui::CollectionViewDelegateFlowLayout
    bool shouldHighlightItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) override { return indexPath.section != 0; }
    void didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath& indexPath) override {
        return sizeForSheetItemAtIndexPath(indexPath);
    }

private:
    std::vector<ui::IndexPath> allIndexPaths() const;
    void handleAction(ImagePickerAction& action);

    std::shared_ptr<ui::CollectionView> sheetCollectionView_;
    std::shared_ptr<PreviewCollectionView> previewCollectionView_;
    std::vector<std::shared_ptr<ImagePickerAction>> actions_;
    double previewHeight_ = 0;
};

}  // namespace kartova
