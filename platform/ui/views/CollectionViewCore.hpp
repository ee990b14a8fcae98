#pragma once

#include "ui/core/IndexPath.hpp"
#include "ui/views/CollectionViewLayout.hpp"
#include "ui/views/ScrollView.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kartova::ui {

class ViewController;

/// A view that a collection or table view recycles: made once per reuse identifier, taken off
/// screen when its element scrolls away and handed out again by the dequeue calls.
class CollectionReusableView : public View {
public:
    CollectionReusableView() = default;
    explicit CollectionReusableView(const Rect& frame) : View(frame) {}
    const char* typeName() const override { return "CollectionReusableView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    /// Called when the view is handed out again, before its owner configures it.
    virtual void prepareForReuse() {}
    /// Called with the attributes each time the layout places the view.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& /*attributes*/) {}

private:
    std::string reuseIdentifier_;
};

/// Common ground of collection and table view cells: a content view over the whole cell,
/// selection and highlight states, and a controller whose view the cell may host.
class ReusableCell : public CollectionReusableView {
public:
    ReusableCell();
    explicit ReusableCell(const Rect& frame);
    const char* typeName() const override { return "ReusableCell"; }

    /// Holder of the cell's content; fills the cell and follows its size.
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    /// Puts `child`'s view over the content view and makes it a child of `parent` (the usual
    /// containment calls). A controller hosted before is removed first.
    void hostController(ViewController& parent, const std::shared_ptr<ViewController>& child);
    /// Takes the hosted controller's view out and removes it from its parent.
    void removeHostedController();
    const std::shared_ptr<ViewController>& hostedController() const { return hosted_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_;
    std::shared_ptr<ViewController> hosted_;
    bool selected_ = false;
    bool highlighted_ = false;
};

/// Where scrolling to an element puts it; vertical and horizontal flags combine.
enum ScrollPosition : unsigned {
    scrollPositionNone = 0,
    scrollPositionTop = 1 << 0,
    scrollPositionCenteredVertically = 1 << 1,
    scrollPositionBottom = 1 << 2,
    scrollPositionLeft = 1 << 3,
    scrollPositionCenteredHorizontally = 1 << 4,
    scrollPositionRight = 1 << 5,
};

/// The machinery collection and table views share: a layout places the elements, only those
/// intersecting the bounds have views, views are recycled through reuse pools, batch updates
/// animate from the old to the new layout, and touches highlight and select items.
///
/// Elements are laid out on every layout pass and at once when the content offset changes.
/// Batch updates animate over 0.3 s and complete when that time has passed on the main clock;
/// they join the completion of any open Transaction. Updates whose counts do not add up to what
/// the data source reports reload the data instead (and complete with finished = false).
class CollectionViewCore : public ScrollView {
public:
    static constexpr double kUpdateAnimationDuration = 0.3;

    using ViewFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    explicit CollectionViewCore(const Rect& frame);
    ~CollectionViewCore() override;

    const char* typeName() const override { return "CollectionViewCore"; }

    // --- Data --------------------------------------------------------------------------------
    /// Drops every element view and asks the data source again on the next layout.
    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // --- Registration and reuse --------------------------------------------------------------
    void registerCell(const std::string& reuseIdentifier, ViewFactory factory);
    void registerSupplementaryView(const std::string& kind, const std::string& reuseIdentifier, ViewFactory factory);
    /// Views made from the shared screen registry's nib `nibName` (loaded at each dequeue that
    /// needs a new view); a nib whose first view is not reusable makes the dequeue throw.
    void registerCellNib(const std::string& reuseIdentifier, const std::string& nibName);
    void registerSupplementaryNib(const std::string& kind, const std::string& reuseIdentifier, const std::string& nibName);
    bool isCellRegistered(const std::string& reuseIdentifier) const { return cellFactories_.contains(reuseIdentifier); }
    /// Cells and supplementary views waiting in the reuse pools.
    std::size_t pooledViewCount() const;

    // --- Geometry ----------------------------------------------------------------------------
    /// Lays out the visible elements now (prepares the layout when it was invalidated).
    void layoutVisibleElements();
    const std::shared_ptr<CollectionViewLayout>& layoutObject() const { return layout_; }
    /// True when the layout's geometry is shown mirrored (its flip switch in a right-to-left
    /// view), as of the last preparation.
    bool isLayoutFlipped() const { return flipped_; }

    // --- Selection ---------------------------------------------------------------------------
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows);
    std::vector<IndexPath> selectedIndexPaths() const { return {selected_.begin(), selected_.end()}; }

    // --- Touches -----------------------------------------------------------------------------
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    void layoutSubviews() override;

protected:
    /// One change of a batch update. `style` is the table's row animation (0 for collections).
    struct Change {
        CollectionViewUpdateItem::Action action = CollectionViewUpdateItem::Action::none;
        bool section = false;
        IndexPath from;  // old index path (or section in .section for sections)
        IndexPath to;    // new index path
        int style = 0;
    };

    // Data source and delegate hooks of the subclasses.
    virtual long sourceNumberOfSections() = 0;
    virtual long sourceNumberOfItems(long section) = 0;
    virtual std::shared_ptr<ReusableCell> sourceCell(const IndexPath& indexPath) = 0;
    /// A supplementary view for the layout's attributes (none to show nothing).
    virtual std::shared_ptr<View> sourceSupplementaryView(const std::string& kind, const IndexPath& indexPath) = 0;
    virtual bool delegateShouldHighlight(const IndexPath&) { return true; }
    virtual void delegateDidHighlight(const IndexPath&) {}
    virtual void delegateDidUnhighlight(const IndexPath&) {}
    virtual bool delegateShouldSelect(const IndexPath&) { return true; }
    virtual void delegateDidSelect(const IndexPath&) {}
    virtual bool delegateShouldDeselect(const IndexPath&) { return true; }
    virtual void delegateDidDeselect(const IndexPath&) {}
    virtual void delegateWillDisplayCell(ReusableCell&, const IndexPath&) {}
    virtual void delegateDidEndDisplayingCell(ReusableCell&, const IndexPath&) {}
    virtual void delegateWillDisplaySupplementary(View&, const std::string&, const IndexPath&) {}
    virtual void delegateDidEndDisplayingSupplementary(View&, const std::string&, const IndexPath&) {}
    /// Start attributes of an element appearing in a batch update, and end attributes of one
    /// leaving (`current` is where it was). The defaults ask the layout.
    virtual CollectionViewLayoutAttributes appearingAttributes(const IndexPath& indexPath,
                                                                const CollectionViewLayoutAttributes& final, int style);
    virtual CollectionViewLayoutAttributes disappearingAttributes(const IndexPath& oldIndexPath,
                                                                   const CollectionViewLayoutAttributes& current,
                                                                   int style);
    /// Called after the layout was prepared anew (content size already set).
    virtual void didPrepareLayout() {}

    void setLayoutObject(std::shared_ptr<CollectionViewLayout> layout);
    std::shared_ptr<CollectionReusableView> dequeueCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueSupplementary(const std::string& kind,
                                                                 const std::string& reuseIdentifier);
    /// A pooled supplementary view of the kind, prepared for reuse, or none.
    std::shared_ptr<CollectionReusableView> takePooledSupplementary(const std::string& kind,
                                                                    const std::string& reuseIdentifier);

    // Lookups.
    ReusableCell* visibleCell(const IndexPath& indexPath) const;
    View* visibleSupplementary(const std::string& kind, const IndexPath& indexPath) const;
    std::vector<ReusableCell*> visibleCellList() const;
    std::vector<IndexPath> visibleIndexPaths() const;
    std::vector<View*> visibleSupplementaryList(const std::string& kind) const;
    std::optional<IndexPath> indexPathOfCell(const View& cell) const;
    std::optional<IndexPath> itemAt(const Point& point);
    std::optional<CollectionViewLayoutAttributes> itemAttributes(const IndexPath& indexPath);
    /// The attributes a visible item had before the running batch update (none otherwise).
    std::optional<CollectionViewLayoutAttributes> attributesBeforeUpdate(const IndexPath& oldIndexPath) const;
    bool isValid(const IndexPath& indexPath);

    /// Called before a reload or an update changes what is shown.
    virtual void willChangeContent() {}

    // Updates.
    void performUpdates(const std::function<void()>& updates, std::function<void(bool)> completion);
    void beginBatch();
    void endBatch(std::function<void(bool)> completion);
    void recordChange(Change change);

    // Selection from code (no delegate calls).
    void selectFromCode(const std::optional<IndexPath>& indexPath, bool animated, unsigned scrollPosition);
    void deselectFromCode(const IndexPath& indexPath);

    // Scrolling.
    void scrollToRect(const Rect& rect, unsigned position, bool animated);
    Point adjustedTargetContentOffset(const Point& proposed, const Point& velocity) override;
    Point pagingOrigin() const override;

    void didScroll() override;

private:
    struct Shown {
        std::shared_ptr<View> view;
        CollectionViewLayoutAttributes attributes;
    };
    using SupplementaryKey = std::pair<std::string, IndexPath>;

    void ensureLoaded();
    void prepareLayout();
    // Between the layout's left-to-right space and this view's, when flipped (both ways alike).
    double flipWidth() const;
    Rect flipped(const Rect& r) const;
    CollectionViewLayoutAttributes flipped(CollectionViewLayoutAttributes a) const;
    std::optional<CollectionViewLayoutAttributes> flipped(std::optional<CollectionViewLayoutAttributes> a) const;
    Point flippedOffset(const Point& offset) const;
    std::vector<CollectionViewLayoutAttributes> layoutElements(const Rect& rect) const;
    std::optional<CollectionViewLayoutAttributes> layoutItem(const IndexPath& indexPath) const;
    void updateVisible(bool animated);
    void apply(View& view, const CollectionViewLayoutAttributes& attributes);
    void endDisplayingCell(const IndexPath& indexPath, Shown shown);
    void endDisplayingSupplementary(const SupplementaryKey& key, Shown shown);
    void recycle(const std::shared_ptr<View>& view, const std::string* supplementaryKind);
    void flushLeaving();
    void notify(std::function<void()> note);
    void deliverNotes();
    void commitChanges(std::function<void(bool)> completion);
    void finishUpdate(std::uint64_t generation, const std::function<void(bool)>& completion, bool finished);
    void setHighlightedItem(const std::optional<IndexPath>& indexPath);
    void selectByTouch(const IndexPath& indexPath);

    std::shared_ptr<CollectionViewLayout> layout_;
    bool loaded_ = false;
    bool flipped_ = false;
    bool updatingVisible_ = false;
    std::vector<long> counts_;
    Rect lastBounds_ = Rect::null();

    std::map<IndexPath, Shown> cells_;
    std::map<SupplementaryKey, Shown> supplementaries_;
    struct Leaving {
        Shown shown;
        bool supplementary = false;
    };
    std::vector<Leaving> leaving_;
    std::vector<std::function<void()>> notes_;
    std::map<IndexPath, CollectionViewLayoutAttributes> before_;

    std::unordered_map<std::string, ViewFactory> cellFactories_;
    std::unordered_map<std::string, ViewFactory> supplementaryFactories_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> pools_;

    int batchDepth_ = 0;
    bool batchWasLoaded_ = false;
    std::vector<Change> changes_;
    std::vector<std::function<void(bool)>> nestedCompletions_;
    std::map<IndexPath, int> appearing_;  // new index path -> animation style, during an update
    std::map<long, int> insertedSections_;  // new section -> animation style, during an update
    std::uint64_t updateGeneration_ = 0;

    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    std::optional<IndexPath> touchItem_;
};

}  // namespace kartova::ui
