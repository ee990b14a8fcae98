#pragma once

#include "ui/views/CollectionViewCore.hpp"
#include "ui/views/CollectionViewLayout.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class CollectionView;

/// A collection view's cell: a reusable view with a content view, selection and highlight.
class CollectionViewCell : public ReusableCell {
public:
    CollectionViewCell() = default;
    explicit CollectionViewCell(const Rect& frame) : ReusableCell(frame) {}
    const char* typeName() const override { return "CollectionViewCell"; }
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSections(CollectionView& /*collectionView*/) { return 1; }
    virtual long numberOfItemsInSection(CollectionView& collectionView, long section) = 0;
    /// A cell from dequeueReusableCell, configured for the item.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& collectionView,
                                                              const IndexPath& indexPath) = 0;
    /// A view from dequeueReusableSupplementaryView for a supplementary element the layout
    /// places (none: nothing is shown there).
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView& /*collectionView*/,
                                                                                const std::string& /*kind*/,
                                                                                const IndexPath& /*indexPath*/) {
        return nullptr;
    }
};

/// Selection, highlight and display calls of a collection view; the scroll calls come through
/// the ScrollViewDelegate base.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAt(CollectionView& /*cv*/, const IndexPath& /*indexPath*/) { return true; }
    virtual void didHighlightItemAt(CollectionView& /*cv*/, const IndexPath& /*indexPath*/) {}
    virtual void didUnhighlightItemAt(CollectionView& /*cv*/, const IndexPath& /*indexPath*/) {}
    virtual bool shouldSelectItemAt(CollectionView& /*cv*/, const IndexPath& /*indexPath*/) { return true; }
    virtual void didSelectItemAt(CollectionView& /*cv*/, const IndexPath& /*indexPath*/) {}
    virtual bool shouldDeselectItemAt(CollectionView& /*cv*/, const IndexPath& /*indexPath*/) { return true; }
    virtual void didDeselectItemAt(CollectionView& /*cv*/, const IndexPath& /*indexPath*/) {}
    virtual void willDisplayCell(CollectionView& /*cv*/, CollectionViewCell& /*cell*/, const IndexPath& /*indexPath*/) {}
    virtual void didEndDisplayingCell(CollectionView& /*cv*/, CollectionViewCell& /*cell*/,
                                      const IndexPath& /*indexPath*/) {}
    virtual void willDisplaySupplementaryView(CollectionView& /*cv*/, View& /*view*/, const std::string& /*kind*/,
                                              const IndexPath& /*indexPath*/) {}
    virtual void didEndDisplayingSupplementaryView(CollectionView& /*cv*/, View& /*view*/, const std::string& /*kind*/,
                                                   const IndexPath& /*indexPath*/) {}
};

/// A scroll view showing items placed by a layout object, recycling cells as they scroll.
/// The delegate set here is also the scroll view's delegate.
class CollectionView : public CollectionViewCore {
public:
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    const char* typeName() const override { return "CollectionView"; }

    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CollectionViewDelegate* delegate);

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layoutObject(); }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);

    // --- Registration and dequeue --------------------------------------------------------------
    template <typename Cell>
    void registerClass(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier, [] { return std::make_shared<Cell>(); });
    }
    template <typename View>
    void registerSupplementaryClass(const std::string& kind, const std::string& reuseIdentifier) {
        registerSupplementaryView(kind, reuseIdentifier, [] { return std::make_shared<View>(); });
    }
    /// Cells from the nib `nibName` of the shared screen registry (its first view a cell).
    void registerNib(const std::string& reuseIdentifier, const std::string& nibName) {
        registerCellNib(reuseIdentifier, nibName);
    }
    /// A recycled cell of the identifier (prepared for reuse) or a new one; throws
    /// std::invalid_argument for an identifier nothing was registered under.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                           const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& reuseIdentifier,
                                                                             const IndexPath& indexPath);

    // --- Items ---------------------------------------------------------------------------------
    long numberOfItems(long section) { return numberOfItemsInSection(section); }
    CollectionViewCell* cellForItem(const IndexPath& indexPath) const;
    std::vector<CollectionViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const { return visibleIndexPaths(); }
    std::optional<IndexPath> indexPathForCell(const View& cell) const { return indexPathOfCell(cell); }
    /// The item under a point in content coordinates.
    std::optional<IndexPath> indexPathForItem(const Point& point) { return itemAt(point); }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) {
        return itemAttributes(indexPath);
    }
    View* supplementaryView(const std::string& kind, const IndexPath& indexPath) const {
        return visibleSupplementary(kind, indexPath);
    }
    std::vector<View*> visibleSupplementaryViews(const std::string& kind) const {
        return visibleSupplementaryList(kind);
    }
    /// The attributes an item had when the running batch update began (visible items only).
    std::optional<CollectionViewLayoutAttributes> layoutAttributesBeforeUpdate(const IndexPath& oldIndexPath) const {
        return attributesBeforeUpdate(oldIndexPath);
    }

    // --- Updates ---------------------------------------------------------------------------------
    /// Runs `updates` (which change the model and call the insert/delete/move/reload calls),
    /// then animates to the new layout; `completion` runs when the animation has ended.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion = nullptr);
    void insertItems(const std::vector<IndexPath>& indexPaths);
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    void moveItem(const IndexPath& from, const IndexPath& to);
    void insertSections(const std::vector<long>& sections);
    void deleteSections(const std::vector<long>& sections);
    void reloadSections(const std::vector<long>& sections);
    void moveSection(long from, long to);

    // --- Selection and scrolling ---------------------------------------------------------------
    std::vector<IndexPath> indexPathsForSelectedItems() const { return selectedIndexPaths(); }
    /// No delegate calls, as when the shopper taps; none clears the selection.
    void selectItem(const std::optional<IndexPath>& indexPath, bool animated, unsigned scrollPosition);
    void deselectItem(const IndexPath& indexPath, bool animated);
    void scrollToItem(const IndexPath& indexPath, unsigned scrollPosition, bool animated);

protected:
    long sourceNumberOfSections() override;
    long sourceNumberOfItems(long section) override;
    std::shared_ptr<ReusableCell> sourceCell(const IndexPath& indexPath) override;
    std::shared_ptr<View> sourceSupplementaryView(const std::string& kind, const IndexPath& indexPath) override;
    bool delegateShouldHighlight(const IndexPath& ip) override;
    void delegateDidHighlight(const IndexPath& ip) override;
    void delegateDidUnhighlight(const IndexPath& ip) override;
    bool delegateShouldSelect(const IndexPath& ip) override;
    void delegateDidSelect(const IndexPath& ip) override;
    bool delegateShouldDeselect(const IndexPath& ip) override;
    void delegateDidDeselect(const IndexPath& ip) override;
    void delegateWillDisplayCell(ReusableCell& cell, const IndexPath& ip) override;
    void delegateDidEndDisplayingCell(ReusableCell& cell, const IndexPath& ip) override;
    void delegateWillDisplaySupplementary(View& view, const std::string& kind, const IndexPath& ip) override;
    void delegateDidEndDisplayingSupplementary(View& view, const std::string& kind, const IndexPath& ip) override;

private:
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
};

}  // namespace kartova::ui
