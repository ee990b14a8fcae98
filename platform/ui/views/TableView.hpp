#pragma once

#include "ui/core/Color.hpp"
#include "ui/views/CollectionViewCore.hpp"
#include "ui/views/TableViewCell.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class Image;
class TableView;

/// How inserted rows come in and deleted rows go out.
enum class RowAnimation { fade, right, left, top, bottom, none, middle, automatic };

/// One button of a cell's swipe actions. The handler gets the action, the button that was
/// tapped and a completion to call with whether the action was performed; the swipe closes then.
class ContextualAction {
public:
    enum class Style { normal, destructive };
    using Handler = std::function<void(ContextualAction& action, View& sourceView, std::function<void(bool)> completion)>;

    ContextualAction(Style style, std::optional<std::string> title, Handler handler)
        : style(style), title(std::move(title)), handler(std::move(handler)) {}
    static std::shared_ptr<ContextualAction> make(Style style, std::optional<std::string> title, Handler handler) {
        return std::make_shared<ContextualAction>(style, std::move(title), std::move(handler));
    }

    Style style;
    std::optional<std::string> title;
    Handler handler;
    std::shared_ptr<const Image> image;
    /// Red for destructive actions, grey otherwise, when not set.
    std::optional<Color> backgroundColor;
};

struct SwipeActionsConfiguration {
    std::vector<std::shared_ptr<ContextualAction>> actions;
    bool performsFirstActionWithFullSwipe = true;
};

enum class SwipeEdge { leading, trailing };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSections(TableView& /*tableView*/) { return 1; }
    virtual long numberOfRowsInSection(TableView& tableView, long section) = 0;
    /// A cell from dequeueReusableCell, configured for the row.
    virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) = 0;
};

/// Heights, section views, display, selection and swipe calls of a table view; the scroll
/// calls come through the ScrollViewDelegate base. A height of none takes the table's own.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<Float> heightForRowAt(TableView& /*tv*/, const IndexPath& /*indexPath*/) { return std::nullopt; }
    virtual std::optional<Float> heightForHeaderInSection(TableView& /*tv*/, long /*section*/) { return std::nullopt; }
    virtual std::optional<Float> heightForFooterInSection(TableView& /*tv*/, long /*section*/) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& /*tv*/, long /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& /*tv*/, long /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView& /*tv*/, TableViewCell& /*cell*/, const IndexPath& /*indexPath*/) {}
    virtual void didEndDisplayingCell(TableView& /*tv*/, TableViewCell& /*cell*/, const IndexPath& /*indexPath*/) {}
    virtual void willDisplayHeaderView(TableView& /*tv*/, View& /*view*/, long /*section*/) {}
    virtual void didEndDisplayingHeaderView(TableView& /*tv*/, View& /*view*/, long /*section*/) {}
    virtual void willDisplayFooterView(TableView& /*tv*/, View& /*view*/, long /*section*/) {}
    virtual void didEndDisplayingFooterView(TableView& /*tv*/, View& /*view*/, long /*section*/) {}
    virtual bool shouldHighlightRowAt(TableView& /*tv*/, const IndexPath& /*indexPath*/) { return true; }
    virtual void didHighlightRowAt(TableView& /*tv*/, const IndexPath& /*indexPath*/) {}
    virtual void didUnhighlightRowAt(TableView& /*tv*/, const IndexPath& /*indexPath*/) {}
    /// False keeps a tap from selecting the row.
    virtual bool shouldSelectRowAt(TableView& /*tv*/, const IndexPath& /*indexPath*/) { return true; }
    virtual void didSelectRowAt(TableView& /*tv*/, const IndexPath& /*indexPath*/) {}
    virtual void didDeselectRowAt(TableView& /*tv*/, const IndexPath& /*indexPath*/) {}
    virtual std::shared_ptr<SwipeActionsConfiguration> trailingSwipeActionsConfigurationForRowAt(
        TableView& /*tv*/, const IndexPath& /*indexPath*/) {
        return nullptr;
    }
    virtual std::shared_ptr<SwipeActionsConfiguration> leadingSwipeActionsConfigurationForRowAt(
        TableView& /*tv*/, const IndexPath& /*indexPath*/) {
        return nullptr;
    }
};

/// A vertical list of rows in sections, with section headers and footers from the delegate and
/// a table header and footer view around them. Rows, headers and footers intersecting the bounds
/// have views; cells are recycled. The delegate set here is also the scroll view's delegate.
///
/// The table header view keeps the height it has when set; set it again after changing its
/// height (inside an animation block to animate the rows to their new places).
/// Swipe actions: a horizontal drag on a row towards its trailing (leading) side past 30 points
/// opens the delegate's trailing (leading) actions as buttons beside the row's content, which
/// slides aside; a tap elsewhere, a drag back, reloadData or an update closes them.
class TableView : public CollectionViewCore {
public:
    static constexpr Float kDefaultRowHeight = 44;
    static constexpr Float kSwipeActionWidth = 74;
    static constexpr double kSwipeAnimationDuration = 0.25;

    explicit TableView(const Rect& frame);
    ~TableView() override;

    const char* typeName() const override { return "TableView"; }

    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate);

    Float rowHeight() const { return rowHeight_; }
    void setRowHeight(Float h);
    Float sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(Float h);
    Float sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(Float h);

    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // --- Registration and dequeue --------------------------------------------------------------
    template <typename Cell>
    void registerClass(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier, [] { return std::make_shared<Cell>(); });
    }
    /// Cells from the nib `nibName` of the shared screen registry (its first view a cell).
    void registerNib(const std::string& reuseIdentifier, const std::string& nibName) {
        registerCellNib(reuseIdentifier, nibName);
    }
    /// A recycled cell of the identifier (prepared for reuse) or a new one; throws
    /// std::invalid_argument for an identifier nothing was registered under.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    /// Section headers and footers share one registration and one pool per identifier.
    template <typename HeaderFooter>
    void registerHeaderFooterClass(const std::string& reuseIdentifier) {
        registerSupplementaryView(kElementKindSectionHeader, reuseIdentifier, [] { return std::make_shared<HeaderFooter>(); });
        registerSupplementaryView(kElementKindSectionFooter, reuseIdentifier, [] { return std::make_shared<HeaderFooter>(); });
    }
    void registerHeaderFooterNib(const std::string& reuseIdentifier, const std::string& nibName) {
        registerSupplementaryNib(kElementKindSectionHeader, reuseIdentifier, nibName);
        registerSupplementaryNib(kElementKindSectionFooter, reuseIdentifier, nibName);
    }
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& reuseIdentifier);

    // --- Rows ------------------------------------------------------------------------------------
    long numberOfRows(long section) { return numberOfItemsInSection(section); }
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const { return visibleIndexPaths(); }
    std::optional<IndexPath> indexPathForCell(const View& cell) const { return indexPathOfCell(cell); }
    /// The row under a point in content coordinates.
    std::optional<IndexPath> indexPathForRow(const Point& point) { return itemAt(point); }
    Rect rectForRow(const IndexPath& indexPath);
    Rect rectForHeaderInSection(long section);
    Rect rectForFooterInSection(long section);
    View* headerView(long section) const;
    View* footerView(long section) const;

    // --- Updates ---------------------------------------------------------------------------------
    void beginUpdates();
    void endUpdates();
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion = nullptr);
    void insertRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void moveRow(const IndexPath& from, const IndexPath& to);
    void insertSections(const std::vector<long>& sections, RowAnimation animation);
    void deleteSections(const std::vector<long>& sections, RowAnimation animation);
    void reloadSections(const std::vector<long>& sections, RowAnimation animation);

    // --- Selection and scrolling ---------------------------------------------------------------
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return selectedIndexPaths(); }
    void selectRow(const std::optional<IndexPath>& indexPath, bool animated, unsigned scrollPosition);
    void deselectRow(const IndexPath& indexPath, bool animated);
    void scrollToRow(const IndexPath& indexPath, unsigned scrollPosition, bool animated);

    // --- Swipe actions ---------------------------------------------------------------------------
    /// Opens the row's actions for `edge` (the row must be on screen); false when the delegate
    /// offers none.
    bool showSwipeActions(const IndexPath& indexPath, SwipeEdge edge, bool animated);
    void hideSwipeActions(bool animated);
    std::optional<IndexPath> swipedRow() const;
    /// The buttons of the open swipe actions, in the delegate's order.
    std::vector<View*> swipeActionButtons() const;

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;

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
    void delegateDidDeselect(const IndexPath& ip) override;
    void delegateWillDisplayCell(ReusableCell& cell, const IndexPath& ip) override;
    void delegateDidEndDisplayingCell(ReusableCell& cell, const IndexPath& ip) override;
    void delegateWillDisplaySupplementary(View& view, const std::string& kind, const IndexPath& ip) override;
    void delegateDidEndDisplayingSupplementary(View& view, const std::string& kind, const IndexPath& ip) override;
    CollectionViewLayoutAttributes appearingAttributes(const IndexPath& indexPath,
                                                       const CollectionViewLayoutAttributes& final, int style) override;
    CollectionViewLayoutAttributes disappearingAttributes(const IndexPath& oldIndexPath,
                                                          const CollectionViewLayoutAttributes& current,
                                                          int style) override;
    void willChangeContent() override { hideSwipeActions(false); }

private:
    class Layout;
    struct Swipe;

    void relayout();
    void placeTableViews();
    void handleSwipePan(GestureRecognizer& recognizer);
    CollectionViewLayoutAttributes styled(CollectionViewLayoutAttributes a, int style) const;
    void record(Change change, RowAnimation animation);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    std::shared_ptr<Layout> tableLayout_;
    Float rowHeight_ = kDefaultRowHeight;
    Float sectionHeaderHeight_ = 0;
    Float sectionFooterHeight_ = 0;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::unique_ptr<Swipe> swipe_;
    std::optional<IndexPath> swipePanRow_;
};

}  // namespace kartova::ui
