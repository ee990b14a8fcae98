#include "ui/views/TableView.hpp"

#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <stdexcept>

namespace kartova::ui {

using Action = CollectionViewUpdateItem::Action;

// --- Layout ----------------------------------------------------------------------------------------

/// Rows one under another, section by section, between the table header and footer views.
/// Heights are asked once per preparation; queries bisect the row offsets.
class TableView::Layout : public CollectionViewLayout {
public:
    explicit Layout(TableView& table) : table_(table) {}

    struct Section {
        Float start = 0;
        Float header = 0;
        std::vector<Float> rows;  // row i spans rows[i] .. rows[i + 1]
        Float footerStart = 0;
        Float footer = 0;
        Float end = 0;
    };

    void prepare() override {
        sections_.clear();
        width_ = table_.bounds().size.width;
        TableViewDelegate* del = table_.delegate_;
        Float y = table_.tableHeaderView_ ? table_.tableHeaderView_->frame().height() : 0;
        const long count = table_.numberOfSections();
        sections_.reserve(static_cast<std::size_t>(count));
        for (long s = 0; s < count; ++s) {
            Section sec;
            sec.start = y;
            sec.header = std::max<Float>(0, (del ? del->heightForHeaderInSection(table_, s) : std::nullopt)
                                                .value_or(table_.sectionHeaderHeight_));
            y += sec.header;
            const long rows = table_.numberOfItemsInSection(s);
            sec.rows.reserve(static_cast<std::size_t>(rows + 1));
            sec.rows.push_back(y);
            for (long r = 0; r < rows; ++r) {
                y += std::max<Float>(0, (del ? del->heightForRowAt(table_, IndexPath{r, s}) : std::nullopt)
                                            .value_or(table_.rowHeight_));
                sec.rows.push_back(y);
            }
            sec.footerStart = y;
            sec.footer = std::max<Float>(0, (del ? del->heightForFooterInSection(table_, s) : std::nullopt)
                                                .value_or(table_.sectionFooterHeight_));
            y += sec.footer;
            sec.end = y;
            sections_.push_back(std::move(sec));
        }
        footerViewStart_ = y;
        const Float footer = table_.tableFooterView_ ? table_.tableFooterView_->frame().height() : 0;
        contentSize_ = {width_, y + footer};
    }

    Size collectionViewContentSize() const override { return contentSize_; }

    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& ip) const override {
        if (ip.section < 0 || ip.section >= static_cast<long>(sections_.size())) return std::nullopt;
        const auto& rows = sections_[static_cast<std::size_t>(ip.section)].rows;
        if (ip.item < 0 || ip.item + 1 >= static_cast<long>(rows.size())) return std::nullopt;
        const auto i = static_cast<std::size_t>(ip.item);
        return CollectionViewLayoutAttributes::forCell(ip, {0, rows[i], width_, rows[i + 1] - rows[i]});
    }

    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const std::string& kind, const IndexPath& ip) const override {
        if (ip.section < 0 || ip.section >= static_cast<long>(sections_.size())) return std::nullopt;
        const auto& sec = sections_[static_cast<std::size_t>(ip.section)];
        if (kind == kElementKindSectionHeader && sec.header > 0) {
            return CollectionViewLayoutAttributes::forSupplementaryView(kind, {0, ip.section},
                                                                        {0, sec.start, width_, sec.header});
        }
        if (kind == kElementKindSectionFooter && sec.footer > 0) {
            return CollectionViewLayoutAttributes::forSupplementaryView(kind, {0, ip.section},
                                                                        {0, sec.footerStart, width_, sec.footer});
        }
        return std::nullopt;
    }

    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElements(const Rect& rect) const override {
        std::vector<CollectionViewLayoutAttributes> out;
        const Float lo = rect.minY(), hi = rect.maxY();
        auto it = std::partition_point(sections_.begin(), sections_.end(), [&](const Section& s) { return s.end <= lo; });
        for (; it != sections_.end() && it->start < hi; ++it) {
            const long s = static_cast<long>(it - sections_.begin());
            for (const char* kind : {kElementKindSectionHeader, kElementKindSectionFooter}) {
                if (auto a = layoutAttributesForSupplementaryView(kind, {0, s}); a && overlaps(a->frame, rect)) {
                    out.push_back(std::move(*a));
                }
            }
            const auto& rows = it->rows;
            // First row ending below `lo`.
            auto first = std::upper_bound(rows.begin() + 1, rows.end(), lo);
            for (auto r = first; r != rows.end() && *(r - 1) < hi; ++r) {
                const long item = static_cast<long>(r - rows.begin()) - 1;
                const Rect f{0, *(r - 1), width_, *r - *(r - 1)};
                if (overlaps(f, rect)) out.push_back(CollectionViewLayoutAttributes::forCell({item, s}, f));
            }
        }
        return out;
    }

    bool shouldInvalidateLayout(const Rect& newBounds) const override { return newBounds.size.width != width_; }

    Float footerViewStart() const { return footerViewStart_; }

private:
    TableView& table_;
    std::vector<Section> sections_;
    Float width_ = 0;
    Float footerViewStart_ = 0;
    Size contentSize_;
};

struct TableView::Swipe {
    IndexPath row;
    SwipeEdge edge = SwipeEdge::trailing;
    std::shared_ptr<SwipeActionsConfiguration> configuration;
    std::weak_ptr<View> cell;
    std::shared_ptr<View> panel;
    std::vector<std::shared_ptr<Button>> buttons;
    Float offset = 0;
};

// --- TableView -------------------------------------------------------------------------------------

TableView::TableView(const Rect& frame) : CollectionViewCore(frame) {
    tableLayout_ = std::make_shared<Layout>(*this);
    setLayoutObject(tableLayout_);
    setAlwaysBounceVertical(true);
    panGestureRecognizer()->addTarget([this](GestureRecognizer& g) { handleSwipePan(g); });
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
    tableLayout_->invalidateLayout();
}

void TableView::setRowHeight(Float h) {
    rowHeight_ = h;
    tableLayout_->invalidateLayout();
}

void TableView::setSectionHeaderHeight(Float h) {
    sectionHeaderHeight_ = h;
    tableLayout_->invalidateLayout();
}

void TableView::setSectionFooterHeight(Float h) {
    sectionFooterHeight_ = h;
    tableLayout_->invalidateLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_ && tableHeaderView_ != view) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_ && tableHeaderView_->superview() != this) addSubview(tableHeaderView_);
    relayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_ && tableFooterView_ != view) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_ && tableFooterView_->superview() != this) addSubview(tableFooterView_);
    relayout();
}

void TableView::relayout() {
    tableLayout_->invalidateLayout();
    layoutVisibleElements();
    placeTableViews();
}

void TableView::placeTableViews() {
    const Float width = bounds().size.width;
    if (tableHeaderView_) {
        const Rect f = tableHeaderView_->frame();
        const Rect target{0, 0, width, f.height()};
        if (!(f == target)) tableHeaderView_->setFrame(target);
    }
    if (tableFooterView_) {
        const Rect f = tableFooterView_->frame();
        const Rect target{0, tableLayout_->footerViewStart(), width, f.height()};
        if (!(f == target)) tableFooterView_->setFrame(target);
    }
}

void TableView::layoutSubviews() {
    CollectionViewCore::layoutSubviews();
    placeTableViews();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                              const IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TableViewCell>(dequeueCell(reuseIdentifier, indexPath));
    if (!cell) throw std::invalid_argument("\"" + reuseIdentifier + "\" is not registered with a table view cell");
    return cell;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& reuseIdentifier) {
    auto view = takePooledSupplementary(kElementKindSectionHeader, reuseIdentifier);
    if (!view) view = takePooledSupplementary(kElementKindSectionFooter, reuseIdentifier);
    if (!view) view = dequeueSupplementary(kElementKindSectionHeader, reuseIdentifier);
    auto headerFooter = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view);
    if (!headerFooter) {
        throw std::invalid_argument("\"" + reuseIdentifier + "\" is not registered with a header-footer view");
    }
    return headerFooter;
}

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const {
    return static_cast<TableViewCell*>(visibleCell(indexPath));
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> out;
    for (auto* c : visibleCellList()) out.push_back(static_cast<TableViewCell*>(c));
    return out;
}

Rect TableView::rectForRow(const IndexPath& indexPath) {
    auto a = itemAttributes(indexPath);
    return a ? a->frame : Rect::zero();
}

Rect TableView::rectForHeaderInSection(long section) {
    numberOfSections();
    layoutObject()->prepareIfNeeded();
    auto a = tableLayout_->layoutAttributesForSupplementaryView(kElementKindSectionHeader, {0, section});
    return a ? a->frame : Rect::zero();
}

Rect TableView::rectForFooterInSection(long section) {
    numberOfSections();
    layoutObject()->prepareIfNeeded();
    auto a = tableLayout_->layoutAttributesForSupplementaryView(kElementKindSectionFooter, {0, section});
    return a ? a->frame : Rect::zero();
}

View* TableView::headerView(long section) const { return visibleSupplementary(kElementKindSectionHeader, {0, section}); }
View* TableView::footerView(long section) const { return visibleSupplementary(kElementKindSectionFooter, {0, section}); }

// --- Updates -----------------------------------------------------------------------------------------

void TableView::beginUpdates() { beginBatch(); }
void TableView::endUpdates() { endBatch(nullptr); }

void TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    performUpdates(updates, std::move(completion));
}

void TableView::record(Change change, RowAnimation animation) {
    change.style = static_cast<int>(animation);
    recordChange(change);
}

void TableView::insertRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation) {
    performUpdates([&] {
        for (const auto& ip : indexPaths) record({Action::insert, false, {}, ip, 0}, animation);
    }, nullptr);
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation) {
    performUpdates([&] {
        for (const auto& ip : indexPaths) record({Action::remove, false, ip, {}, 0}, animation);
    }, nullptr);
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation) {
    performUpdates([&] {
        for (const auto& ip : indexPaths) record({Action::reload, false, ip, ip, 0}, animation);
    }, nullptr);
}

void TableView::moveRow(const IndexPath& from, const IndexPath& to) {
    performUpdates([&] { record({Action::move, false, from, to, 0}, RowAnimation::automatic); }, nullptr);
}

void TableView::insertSections(const std::vector<long>& sections, RowAnimation animation) {
    performUpdates([&] {
        for (long s : sections) record({Action::insert, true, {}, {0, s}, 0}, animation);
    }, nullptr);
}

void TableView::deleteSections(const std::vector<long>& sections, RowAnimation animation) {
    performUpdates([&] {
        for (long s : sections) record({Action::remove, true, {0, s}, {}, 0}, animation);
    }, nullptr);
}

void TableView::reloadSections(const std::vector<long>& sections, RowAnimation animation) {
    performUpdates([&] {
        for (long s : sections) record({Action::reload, true, {0, s}, {0, s}, 0}, animation);
    }, nullptr);
}

CollectionViewLayoutAttributes TableView::styled(CollectionViewLayoutAttributes a, int style) const {
    const Float w = bounds().size.width;
    switch (static_cast<RowAnimation>(style)) {
        case RowAnimation::none:
            break;
        case RowAnimation::right:
            a.frame.origin.x += w;
            break;
        case RowAnimation::left:
            a.frame.origin.x -= w;
            break;
        case RowAnimation::top:
            a.frame.origin.y -= a.frame.size.height;
            a.alpha = 0;
            break;
        case RowAnimation::bottom:
            a.frame.origin.y += a.frame.size.height;
            a.alpha = 0;
            break;
        case RowAnimation::fade:
        case RowAnimation::middle:
        case RowAnimation::automatic:
            a.alpha = 0;
            break;
    }
    return a;
}

CollectionViewLayoutAttributes TableView::appearingAttributes(const IndexPath&,
                                                              const CollectionViewLayoutAttributes& final, int style) {
    return styled(final, style);
}

CollectionViewLayoutAttributes TableView::disappearingAttributes(const IndexPath&,
                                                                 const CollectionViewLayoutAttributes& current,
                                                                 int style) {
    return styled(current, style);
}

// --- Selection and scrolling -------------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    auto selected = selectedIndexPaths();
    if (selected.empty()) return std::nullopt;
    return selected.front();
}

void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool animated, unsigned scrollPosition) {
    selectFromCode(indexPath, animated, scrollPosition);
}

void TableView::deselectRow(const IndexPath& indexPath, bool) { deselectFromCode(indexPath); }

void TableView::scrollToRow(const IndexPath& indexPath, unsigned scrollPosition, bool animated) {
    if (auto a = itemAttributes(indexPath)) scrollToRect(a->frame, scrollPosition, animated);
}

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
    if (swipe_) {
        // A touch anywhere but on an action button closes the open actions.
        hideSwipeActions(true);
        return;
    }
    CollectionViewCore::touchesBegan(touches, event);
}

// --- Swipe actions -----------------------------------------------------------------------------------

bool TableView::showSwipeActions(const IndexPath& indexPath, SwipeEdge edge, bool animated) {
    hideSwipeActions(false);
    if (!delegate_) return false;
    auto configuration = edge == SwipeEdge::trailing ? delegate_->trailingSwipeActionsConfigurationForRowAt(*this, indexPath)
                                                     : delegate_->leadingSwipeActionsConfigurationForRowAt(*this, indexPath);
    if (!configuration || configuration->actions.empty()) return false;
    auto* cell = cellForRow(indexPath);
    if (!cell) return false;

    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    const bool onRight = (edge == SwipeEdge::trailing) != rtl;
    const auto n = static_cast<Float>(configuration->actions.size());
    const Float width = n * kSwipeActionWidth;
    const Size size = cell->bounds().size;

    auto swipe = std::make_unique<Swipe>();
    swipe->row = indexPath;
    swipe->edge = edge;
    swipe->configuration = configuration;
    swipe->cell = cell->shared_from_this();
    swipe->panel = std::make_shared<View>(Rect{onRight ? size.width - width : 0, 0, width, size.height});
    swipe->panel->setAccessibilityIdentifier("swipeActions");
    swipe->panel->setClipsToBounds(true);
    std::weak_ptr<View> weakSelf = weak_from_this();
    for (std::size_t i = 0; i < configuration->actions.size(); ++i) {
        const auto& action = configuration->actions[i];
        // The first action sits at the outer edge.
        const Float x = onRight ? width - kSwipeActionWidth * static_cast<Float>(i + 1)
                                : kSwipeActionWidth * static_cast<Float>(i);
        auto button = std::make_shared<Button>(Rect{x, 0, kSwipeActionWidth, size.height});
        const bool destructive = action->style == ContextualAction::Style::destructive;
        button->setBackgroundColor(action->backgroundColor.value_or(destructive ? Color::rgb255(255, 59, 48)
                                                                                : Color::rgb255(199, 199, 204)));
        if (action->title) {
            button->setTitle(*action->title);
            button->setAccessibilityLabel(*action->title);
        }
        if (action->image) button->setImage(action->image);
        std::weak_ptr<ContextualAction> weakAction = action;
        button->addTarget(this, [weakSelf, weakAction](Control& sender) {
            auto act = weakAction.lock();
            if (!act || !act->handler) return;
            act->handler(*act, sender, [weakSelf](bool) {
                if (auto self = std::static_pointer_cast<TableView>(weakSelf.lock())) self->hideSwipeActions(true);
            });
        }, touchUpInside);
        swipe->panel->addSubview(button);
        swipe->buttons.push_back(std::move(button));
    }
    swipe->offset = onRight ? -width : width;
    cell->insertSubview(swipe->panel, 0);
    const Float offset = swipe->offset;
    TableViewCell* target = cell;
    swipe_ = std::move(swipe);
    if (animated) {
        View::animate(kSwipeAnimationDuration, [target, offset] { target->setSwipeOffset(offset); });
    } else {
        View::performWithoutAnimation([target, offset] { target->setSwipeOffset(offset); });
    }
    return true;
}

void TableView::hideSwipeActions(bool animated) {
    if (!swipe_) return;
    auto swipe = std::move(swipe_);
    swipe_.reset();
    auto cell = std::dynamic_pointer_cast<TableViewCell>(swipe->cell.lock());
    auto panel = swipe->panel;
    if (!cell || cell->superview() != this || !animated) {
        if (cell) View::performWithoutAnimation([&] { cell->setSwipeOffset(0); });
        panel->removeFromSuperview();
        return;
    }
    View::animate(kSwipeAnimationDuration, [&] { cell->setSwipeOffset(0); },
                  [panel](bool) { panel->removeFromSuperview(); });
}

std::optional<IndexPath> TableView::swipedRow() const {
    if (!swipe_) return std::nullopt;
    return swipe_->row;
}

std::vector<View*> TableView::swipeActionButtons() const {
    std::vector<View*> out;
    if (!swipe_) return out;
    for (const auto& b : swipe_->buttons) out.push_back(b.get());
    return out;
}

void TableView::handleSwipePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    using State = GestureRecognizer::State;
    switch (pan.state()) {
        case State::began:
            swipePanRow_ = itemAt(pan.locationIn(this));
            break;
        case State::ended: {
            const auto row = swipePanRow_;
            swipePanRow_.reset();
            if (!row) break;
            const Point t = pan.translationIn(this);
            if (std::abs(t.x) <= std::abs(t.y) || std::abs(t.x) < 30) break;
            if (swipe_) {
                const bool back = (swipe_->offset < 0) == (t.x > 0);
                if (back || swipe_->row != *row) hideSwipeActions(true);
                break;
            }
            const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
            const bool towardsLeft = t.x < 0;
            showSwipeActions(*row, towardsLeft != rtl ? SwipeEdge::trailing : SwipeEdge::leading, true);
            break;
        }
        case State::cancelled:
        case State::failed:
            swipePanRow_.reset();
            break;
        default:
            break;
    }
}

// --- Data source and delegate ----------------------------------------------------------------------

long TableView::sourceNumberOfSections() { return dataSource_ ? dataSource_->numberOfSections(*this) : 0; }

long TableView::sourceNumberOfItems(long section) {
    return dataSource_ ? dataSource_->numberOfRowsInSection(*this, section) : 0;
}

std::shared_ptr<ReusableCell> TableView::sourceCell(const IndexPath& indexPath) {
    return dataSource_ ? dataSource_->cellForRowAt(*this, indexPath) : nullptr;
}

std::shared_ptr<View> TableView::sourceSupplementaryView(const std::string& kind, const IndexPath& indexPath) {
    if (!delegate_) return nullptr;
    if (kind == kElementKindSectionHeader) return delegate_->viewForHeaderInSection(*this, indexPath.section);
    if (kind == kElementKindSectionFooter) return delegate_->viewForFooterInSection(*this, indexPath.section);
    return nullptr;
}

bool TableView::delegateShouldHighlight(const IndexPath& ip) {
    return !delegate_ || delegate_->shouldHighlightRowAt(*this, ip);
}
void TableView::delegateDidHighlight(const IndexPath& ip) {
    if (delegate_) delegate_->didHighlightRowAt(*this, ip);
}
void TableView::delegateDidUnhighlight(const IndexPath& ip) {
    if (delegate_) delegate_->didUnhighlightRowAt(*this, ip);
}
bool TableView::delegateShouldSelect(const IndexPath& ip) { return !delegate_ || delegate_->shouldSelectRowAt(*this, ip); }
void TableView::delegateDidSelect(const IndexPath& ip) {
    if (delegate_) delegate_->didSelectRowAt(*this, ip);
}
void TableView::delegateDidDeselect(const IndexPath& ip) {
    if (delegate_) delegate_->didDeselectRowAt(*this, ip);
}
void TableView::delegateWillDisplayCell(ReusableCell& cell, const IndexPath& ip) {
    if (delegate_) delegate_->willDisplayCell(*this, static_cast<TableViewCell&>(cell), ip);
}
void TableView::delegateDidEndDisplayingCell(ReusableCell& cell, const IndexPath& ip) {
    if (swipe_ && swipe_->cell.lock().get() == &cell) hideSwipeActions(false);
    if (delegate_) delegate_->didEndDisplayingCell(*this, static_cast<TableViewCell&>(cell), ip);
}
void TableView::delegateWillDisplaySupplementary(View& view, const std::string& kind, const IndexPath& ip) {
    if (!delegate_) return;
    if (kind == kElementKindSectionHeader) delegate_->willDisplayHeaderView(*this, view, ip.section);
    else delegate_->willDisplayFooterView(*this, view, ip.section);
}
void TableView::delegateDidEndDisplayingSupplementary(View& view, const std::string& kind, const IndexPath& ip) {
    if (!delegate_) return;
    if (kind == kElementKindSectionHeader) delegate_->didEndDisplayingHeaderView(*this, view, ip.section);
    else delegate_->didEndDisplayingFooterView(*this, view, ip.section);
}

}  // namespace kartova::ui
