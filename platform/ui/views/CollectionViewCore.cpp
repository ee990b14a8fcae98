#include "ui/views/CollectionViewCore.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/Log.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <algorithm>
#include <stdexcept>

namespace kartova::ui {

namespace {

using Action = CollectionViewUpdateItem::Action;

/// An animation that changes nothing: it only holds a batch update open for its duration, so
/// the update completes on the clock and joins any enclosing transaction's completion.
class UpdateTimer final : public Animation {
public:
    std::shared_ptr<Animation> clone() const override { return std::make_shared<UpdateTimer>(*this); }
    void apply(Layer&, double) const override {}
    std::vector<std::string> keyPaths() const override { return {}; }
};

std::string cellPoolKey(const std::string& id) { return "cell\n" + id; }
std::string supplementaryPoolKey(const std::string& kind, const std::string& id) { return "supp\n" + kind + "\n" + id; }

/// How the items of a batch update move: deletes and moves-out count in old index paths,
/// inserts and moves-in in new ones; survivors fill the remaining places in their old order.
class UpdateMap {
public:
    std::vector<long> sectionMap;  // old section -> new section, -1 when gone
    std::set<long> insertedSections;
    std::set<IndexPath> deleted;    // old
    std::set<IndexPath> reloaded;   // old
    std::set<IndexPath> inserted;   // new
    std::map<IndexPath, IndexPath> moves;
    std::map<long, std::vector<long>> removedBefore;  // old section -> sorted removed old items
    std::map<long, std::vector<long>> occupied;       // new section -> sorted taken new items
    std::map<IndexPath, int> deleteStyle;              // old
    std::map<IndexPath, int> insertStyle;              // new
    std::map<long, int> sectionDeleteStyle;            // old section
    std::map<long, int> sectionInsertStyle;            // new section

    std::optional<IndexPath> map(const IndexPath& old) const {
        if (old.section < 0 || old.section >= static_cast<long>(sectionMap.size())) return std::nullopt;
        const long t = sectionMap[static_cast<std::size_t>(old.section)];
        if (t < 0 || deleted.contains(old)) return std::nullopt;
        if (auto it = moves.find(old); it != moves.end()) return it->second;
        long rank = old.item;
        if (auto it = removedBefore.find(old.section); it != removedBefore.end()) {
            rank -= std::lower_bound(it->second.begin(), it->second.end(), old.item) - it->second.begin();
        }
        long pos = rank;
        if (auto it = occupied.find(t); it != occupied.end()) {
            for (long o : it->second) {
                if (o <= pos) ++pos;
                else break;
            }
        }
        return IndexPath{pos, t};
    }

    bool isNew(const IndexPath& p) const { return inserted.contains(p) || insertedSections.contains(p.section); }
    int insertStyleFor(const IndexPath& p) const {
        if (auto it = insertStyle.find(p); it != insertStyle.end()) return it->second;
        if (auto it = sectionInsertStyle.find(p.section); it != sectionInsertStyle.end()) return it->second;
        return 0;
    }
    int deleteStyleFor(const IndexPath& p) const {
        if (auto it = deleteStyle.find(p); it != deleteStyle.end()) return it->second;
        if (auto it = sectionDeleteStyle.find(p.section); it != sectionDeleteStyle.end()) return it->second;
        return 0;
    }
};

template <typename Change>
bool buildMap(const std::vector<long>& oldCounts, const std::vector<long>& newCounts,
              const std::vector<Change>& changes, UpdateMap& m, std::string& why) {
    const long oldSections = static_cast<long>(oldCounts.size());
    const long newSections = static_cast<long>(newCounts.size());
    std::set<long> deletedSections, movedFrom, movedTo;
    std::map<long, long> sectionMoves;
    const auto oldItemOk = [&](const IndexPath& p) {
        return p.section >= 0 && p.section < oldSections && p.item >= 0 &&
               p.item < oldCounts[static_cast<std::size_t>(p.section)];
    };
    const auto newItemOk = [&](const IndexPath& p) {
        return p.section >= 0 && p.section < newSections && p.item >= 0 &&
               p.item < newCounts[static_cast<std::size_t>(p.section)];
    };
    for (const auto& c : changes) {
        if (!c.section) continue;
        const long from = c.from.section, to = c.to.section;
        switch (c.action) {
            case Action::remove:
            case Action::reload:
                if (from < 0 || from >= oldSections) return why = "section out of range", false;
                deletedSections.insert(from);
                m.sectionDeleteStyle[from] = c.style;
                if (c.action == Action::reload) {
                    if (from >= newSections) return why = "section out of range", false;
                    m.insertedSections.insert(from);
                    m.sectionInsertStyle[from] = c.style;
                }
                break;
            case Action::insert:
                if (to < 0 || to >= newSections) return why = "section out of range", false;
                m.insertedSections.insert(to);
                m.sectionInsertStyle[to] = c.style;
                break;
            case Action::move:
                if (from < 0 || from >= oldSections || to < 0 || to >= newSections)
                    return why = "section out of range", false;
                sectionMoves[from] = to;
                movedFrom.insert(from);
                movedTo.insert(to);
                break;
            case Action::none:
                break;
        }
    }
    if (newSections != oldSections - static_cast<long>(deletedSections.size()) +
                           static_cast<long>(m.insertedSections.size())) {
        why = "the number of sections does not match the changes";
        return false;
    }
    m.sectionMap.assign(static_cast<std::size_t>(oldSections), -1);
    long nextSurvivor = 0;
    const auto advance = [&] {
        while (nextSurvivor < oldSections && (deletedSections.contains(nextSurvivor) || movedFrom.contains(nextSurvivor)))
            ++nextSurvivor;
    };
    for (long pos = 0; pos < newSections; ++pos) {
        if (m.insertedSections.contains(pos)) continue;
        if (movedTo.contains(pos)) continue;
        advance();
        if (nextSurvivor >= oldSections) return why = "sections do not add up", false;
        m.sectionMap[static_cast<std::size_t>(nextSurvivor++)] = pos;
    }
    advance();
    if (nextSurvivor < oldSections) return why = "sections do not add up", false;
    for (const auto& [from, to] : sectionMoves) m.sectionMap[static_cast<std::size_t>(from)] = to;

    std::map<long, long> delta;  // new section -> count change
    for (const auto& c : changes) {
        if (c.section) continue;
        switch (c.action) {
            case Action::remove:
            case Action::reload:
                if (!oldItemOk(c.from)) return why = "item out of range", false;
                if (c.action == Action::remove) {
                    m.deleted.insert(c.from);
                    m.deleteStyle[c.from] = c.style;
                    m.removedBefore[c.from.section].push_back(c.from.item);
                    if (const long t = m.sectionMap[static_cast<std::size_t>(c.from.section)]; t >= 0) --delta[t];
                } else {
                    m.reloaded.insert(c.from);
                    m.deleteStyle[c.from] = c.style;
                }
                break;
            case Action::insert:
                if (!newItemOk(c.to)) return why = "item out of range", false;
                m.inserted.insert(c.to);
                m.insertStyle[c.to] = c.style;
                m.occupied[c.to.section].push_back(c.to.item);
                ++delta[c.to.section];
                break;
            case Action::move:
                if (!oldItemOk(c.from) || !newItemOk(c.to)) return why = "item out of range", false;
                m.moves[c.from] = c.to;
                m.removedBefore[c.from.section].push_back(c.from.item);
                m.occupied[c.to.section].push_back(c.to.item);
                if (const long t = m.sectionMap[static_cast<std::size_t>(c.from.section)]; t >= 0) --delta[t];
                ++delta[c.to.section];
                break;
            case Action::none:
                break;
        }
    }
    for (auto& [s, v] : m.removedBefore) {
        std::sort(v.begin(), v.end());
        if (std::adjacent_find(v.begin(), v.end()) != v.end()) return why = "an item changes twice", false;
    }
    for (auto& [s, v] : m.occupied) {
        std::sort(v.begin(), v.end());
        if (std::adjacent_find(v.begin(), v.end()) != v.end()) return why = "two items take one place", false;
    }
    for (long s = 0; s < oldSections; ++s) {
        const long t = m.sectionMap[static_cast<std::size_t>(s)];
        if (t < 0) continue;
        const long expected = oldCounts[static_cast<std::size_t>(s)] + delta[t];
        if (expected != newCounts[static_cast<std::size_t>(t)]) {
            why = "section " + std::to_string(t) + " has " + std::to_string(newCounts[static_cast<std::size_t>(t)]) +
                  " items where the changes leave " + std::to_string(expected);
            return false;
        }
    }
    return true;
}

}  // namespace

// --- ReusableCell --------------------------------------------------------------------------------

ReusableCell::ReusableCell() : ReusableCell(Rect{}) {}

ReusableCell::ReusableCell(const Rect& frame) : CollectionReusableView(frame) {
    contentView_ = std::make_shared<View>(Rect{{}, frame.size});
    contentView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    addSubview(contentView_);
}

void ReusableCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    contentView_->setFrame({{}, bounds().size});
}

void ReusableCell::hostController(ViewController& parent, const std::shared_ptr<ViewController>& child) {
    if (!child) return;
    removeHostedController();
    parent.addChild(child);
    const auto& view = child->viewPtr();
    view->setFrame(contentView_->bounds());
    view->setAutoresizingMask(flexibleWidth | flexibleHeight);
    contentView_->addSubview(view);
    child->didMoveToParent(&parent);
    hosted_ = child;
}

void ReusableCell::removeHostedController() {
    if (!hosted_) return;
    auto child = std::move(hosted_);
    hosted_.reset();
    child->willMoveToParent(nullptr);
    if (child->isViewLoaded()) child->viewPtr()->removeFromSuperview();
    child->removeFromParent();
}

// --- CollectionViewCore --------------------------------------------------------------------------

CollectionViewCore::CollectionViewCore(const Rect& frame) : ScrollView(frame) {}

CollectionViewCore::~CollectionViewCore() {
    if (layout_) layout_->attach(nullptr);
}

void CollectionViewCore::setLayoutObject(std::shared_ptr<CollectionViewLayout> layout) {
    if (layout_ == layout) return;
    if (layout_) layout_->attach(nullptr);
    layout_ = std::move(layout);
    if (layout_) layout_->attach(this);
    setNeedsLayout();
}

void CollectionViewCore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    const long sections = std::max(0L, sourceNumberOfSections());
    counts_.assign(static_cast<std::size_t>(sections), 0);
    for (long s = 0; s < sections; ++s) counts_[static_cast<std::size_t>(s)] = std::max(0L, sourceNumberOfItems(s));
    if (layout_) layout_->invalidateLayout();
}

long CollectionViewCore::numberOfSections() {
    ensureLoaded();
    return static_cast<long>(counts_.size());
}

long CollectionViewCore::numberOfItemsInSection(long section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<long>(counts_.size())) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

bool CollectionViewCore::isValid(const IndexPath& p) { return p.item >= 0 && p.item < numberOfItemsInSection(p.section); }

void CollectionViewCore::prepareLayout() {
    ensureLoaded();
    if (!layout_ || !layout_->isInvalidated()) return;
    // Where the layout saw the visible rectangle, so a flipped view keeps its distance from the
    // right end (the layout's start) when the content grows or shrinks.
    const double layoutX = flipped_ ? flippedOffset(contentOffset()).x : contentOffset().x;
    layout_->prepareIfNeeded();
    flipped_ = layout_->flipsHorizontallyInOppositeLayoutDirection() &&
               effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    setContentSize(layout_->collectionViewContentSize());
    if (flipped_) {
        const double wanted = flipWidth() - bounds().width() - layoutX;
        const double x = std::clamp(wanted, minimumContentOffset().x, maximumContentOffset().x);
        if (x != contentOffset().x && !isDragging()) setContentOffset({x, contentOffset().y});
    }
    didPrepareLayout();
}

double CollectionViewCore::flipWidth() const { return std::max(contentSize().width, bounds().width()); }

Rect CollectionViewCore::flipped(const Rect& r) const {
    if (!flipped_ || r.isNull()) return r;
    return {flipWidth() - r.maxX(), r.minY(), r.width(), r.height()};
}

CollectionViewLayoutAttributes CollectionViewCore::flipped(CollectionViewLayoutAttributes a) const {
    a.frame = flipped(a.frame);
    return a;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewCore::flipped(
    std::optional<CollectionViewLayoutAttributes> a) const {
    if (a) a->frame = flipped(a->frame);
    return a;
}

Point CollectionViewCore::flippedOffset(const Point& offset) const {
    if (!flipped_) return offset;
    return {flipWidth() - bounds().width() - offset.x, offset.y};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewCore::layoutElements(const Rect& rect) const {
    auto all = layout_->layoutAttributesForElements(flipped(rect));
    if (flipped_) {
        for (auto& a : all) a.frame = flipped(a.frame);
    }
    return all;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewCore::layoutItem(const IndexPath& indexPath) const {
    return flipped(layout_->layoutAttributesForItem(indexPath));
}

void CollectionViewCore::reloadData() {
    willChangeContent();
    flushLeaving();
    setHighlightedItem(std::nullopt);
    touchItem_.reset();
    auto cells = std::move(cells_);
    cells_.clear();
    for (auto& [ip, shown] : cells) endDisplayingCell(ip, std::move(shown));
    auto supplementaries = std::move(supplementaries_);
    supplementaries_.clear();
    for (auto& [key, shown] : supplementaries) endDisplayingSupplementary(key, std::move(shown));
    selected_.clear();
    loaded_ = false;
    changes_.clear();
    if (layout_) layout_->invalidateLayout();
    setNeedsLayout();
}

void CollectionViewCore::registerCell(const std::string& reuseIdentifier, ViewFactory factory) {
    cellFactories_[reuseIdentifier] = std::move(factory);
}

void CollectionViewCore::registerSupplementaryView(const std::string& kind, const std::string& reuseIdentifier,
                                                   ViewFactory factory) {
    supplementaryFactories_[kind + "\n" + reuseIdentifier] = std::move(factory);
}

namespace {

CollectionViewCore::ViewFactory nibFactory(std::string nibName) {
    return [nibName = std::move(nibName)] {
        return ScreenRegistry::shared().loadNib<CollectionReusableView>(nibName);
    };
}

}  // namespace

void CollectionViewCore::registerCellNib(const std::string& reuseIdentifier, const std::string& nibName) {
    registerCell(reuseIdentifier, nibFactory(nibName));
}

void CollectionViewCore::registerSupplementaryNib(const std::string& kind, const std::string& reuseIdentifier,
                                                  const std::string& nibName) {
    registerSupplementaryView(kind, reuseIdentifier, nibFactory(nibName));
}

std::size_t CollectionViewCore::pooledViewCount() const {
    std::size_t n = 0;
    for (const auto& [key, pool] : pools_) n += pool.size();
    return n;
}

std::shared_ptr<CollectionReusableView> CollectionViewCore::dequeueCell(const std::string& reuseIdentifier,
                                                                        const IndexPath&) {
    auto& pool = pools_[cellPoolKey(reuseIdentifier)];
    if (!pool.empty()) {
        auto view = std::move(pool.back());
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    const auto it = cellFactories_.find(reuseIdentifier);
    if (it == cellFactories_.end() || !it->second) {
        throw std::invalid_argument("no cell registered for the reuse identifier \"" + reuseIdentifier + "\"");
    }
    auto view = it->second();
    if (!view) throw std::invalid_argument("the factory for \"" + reuseIdentifier + "\" made no view");
    view->setReuseIdentifier(reuseIdentifier);
    return view;
}

std::shared_ptr<CollectionReusableView> CollectionViewCore::takePooledSupplementary(const std::string& kind,
                                                                                    const std::string& reuseIdentifier) {
    const auto it = pools_.find(supplementaryPoolKey(kind, reuseIdentifier));
    if (it == pools_.end() || it->second.empty()) return nullptr;
    auto view = std::move(it->second.back());
    it->second.pop_back();
    view->prepareForReuse();
    return view;
}

std::shared_ptr<CollectionReusableView> CollectionViewCore::dequeueSupplementary(const std::string& kind,
                                                                                 const std::string& reuseIdentifier) {
    if (auto view = takePooledSupplementary(kind, reuseIdentifier)) return view;
    const auto it = supplementaryFactories_.find(kind + "\n" + reuseIdentifier);
    if (it == supplementaryFactories_.end() || !it->second) {
        throw std::invalid_argument("no " + kind + " view registered for the reuse identifier \"" + reuseIdentifier +
                                    "\"");
    }
    auto view = it->second();
    if (!view) throw std::invalid_argument("the factory for \"" + reuseIdentifier + "\" made no view");
    view->setReuseIdentifier(reuseIdentifier);
    return view;
}

void CollectionViewCore::recycle(const std::shared_ptr<View>& view, const std::string* supplementaryKind) {
    view->removeFromSuperview();
    auto reusable = std::dynamic_pointer_cast<CollectionReusableView>(view);
    if (!reusable || reusable->reuseIdentifier().empty()) return;
    if (auto* cell = dynamic_cast<ReusableCell*>(reusable.get())) {
        cell->setSelected(false);
        cell->setHighlighted(false);
    }
    // What an update animation was doing to the view ends with it.
    reusable->layer().removeAllAnimations();
    // Only what a dequeue can hand out again is kept.
    const std::string& id = reusable->reuseIdentifier();
    if (supplementaryKind) {
        if (!supplementaryFactories_.contains(*supplementaryKind + "\n" + id)) return;
        pools_[supplementaryPoolKey(*supplementaryKind, id)].push_back(std::move(reusable));
    } else {
        if (!cellFactories_.contains(id)) return;
        pools_[cellPoolKey(id)].push_back(std::move(reusable));
    }
}

void CollectionViewCore::endDisplayingCell(const IndexPath& indexPath, Shown shown) {
    recycle(shown.view, nullptr);
    if (auto cell = std::dynamic_pointer_cast<ReusableCell>(shown.view)) {
        notify([this, cell, indexPath] { delegateDidEndDisplayingCell(*cell, indexPath); });
    }
}

void CollectionViewCore::endDisplayingSupplementary(const SupplementaryKey& key, Shown shown) {
    recycle(shown.view, &key.first);
    notify([this, view = shown.view, key] { delegateDidEndDisplayingSupplementary(*view, key.first, key.second); });
}

void CollectionViewCore::apply(View& view, const CollectionViewLayoutAttributes& a) {
    Rect b = view.bounds();
    b.size = a.frame.size;
    view.setBounds(b);
    view.setCenter(a.center());
    view.setTransform3D(a.transform3D);
    view.setAlpha(a.alpha);
    view.setHidden(a.hidden);
    view.layer().setZPosition(static_cast<double>(a.zIndex));
    if (auto* reusable = dynamic_cast<CollectionReusableView*>(&view)) reusable->applyLayoutAttributes(a);
}

void CollectionViewCore::layoutVisibleElements() { updateVisible(false); }

void CollectionViewCore::layoutSubviews() {
    ScrollView::layoutSubviews();
    updateVisible(false);
}

void CollectionViewCore::didScroll() { updateVisible(false); }

void CollectionViewCore::updateVisible(bool animated) {
    if (updatingVisible_ || !layout_) return;
    updatingVisible_ = true;
    ensureLoaded();
    if (const Rect now = bounds(); !(now == lastBounds_)) {
        // A layout prepared while the view had no size is prepared again once it has one.
        const bool gotSize = !lastBounds_.isNull() && lastBounds_.isEmpty() && !now.isEmpty();
        if (!lastBounds_.isNull() && (gotSize || layout_->shouldInvalidateLayout(flipped(now)))) {
            layout_->invalidateLayout();
        }
    }
    prepareLayout();
    // Preparing may move a flipped view's offset.
    const Rect visible = bounds();
    lastBounds_ = visible;

    std::map<IndexPath, CollectionViewLayoutAttributes> wantCells;
    std::map<SupplementaryKey, CollectionViewLayoutAttributes> wantSupplementaries;
    if (visible.size.width > 0 && visible.size.height > 0) {
        for (auto& a : layoutElements(visible)) {
            if (!overlaps(a.frame, visible)) continue;
            if (a.category == ElementCategory::cell) {
                if (isValid(a.indexPath)) wantCells.emplace(a.indexPath, std::move(a));
            } else if (a.indexPath.section >= 0 && a.indexPath.section < static_cast<long>(counts_.size())) {
                wantSupplementaries.emplace(SupplementaryKey{a.elementKind, a.indexPath}, std::move(a));
            }
        }
    }

    std::vector<std::pair<std::shared_ptr<View>, CollectionViewLayoutAttributes>> moves;
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (wantCells.contains(it->first)) {
            ++it;
            continue;
        }
        auto ip = it->first;
        auto shown = std::move(it->second);
        it = cells_.erase(it);
        if (animated) {
            // A surviving cell that leaves the bounds moves to its new place before it goes.
            if (auto target = layoutItem(ip)) {
                leaving_.push_back({Shown{shown.view, *target}, false});
                continue;
            }
        }
        endDisplayingCell(ip, std::move(shown));
    }
    for (auto it = supplementaries_.begin(); it != supplementaries_.end();) {
        if (wantSupplementaries.contains(it->first)) {
            ++it;
            continue;
        }
        auto key = it->first;
        auto shown = std::move(it->second);
        it = supplementaries_.erase(it);
        endDisplayingSupplementary(key, std::move(shown));
    }

    std::vector<std::pair<std::shared_ptr<View>, CollectionViewLayoutAttributes>> targets;
    for (auto& [ip, a] : wantCells) {
        if (auto it = cells_.find(ip); it != cells_.end()) {
            // Unchanged attributes leave the cell alone (its owner may be animating it).
            if (animated) targets.emplace_back(it->second.view, a);
            else if (!(it->second.attributes == a)) apply(*it->second.view, a);
            it->second.attributes = a;
            continue;
        }
        auto cell = sourceCell(ip);
        if (!cell) continue;
        CollectionViewLayoutAttributes start = a;
        if (animated) {
            if (auto it = appearing_.find(ip); it != appearing_.end()) {
                start = appearingAttributes(ip, a, it->second);
            } else if (auto sec = insertedSections_.find(ip.section); sec != insertedSections_.end()) {
                start = appearingAttributes(ip, a, sec->second);
            }
        }
        View::performWithoutAnimation([&] { apply(*cell, start); });
        cell->setSelected(selected_.contains(ip));
        cell->setHighlighted(false);
        cells_[ip] = Shown{cell, a};
        notify([this, cell, ip] { delegateWillDisplayCell(*cell, ip); });
        addSubview(cell);
        if (animated) targets.emplace_back(cell, a);
    }
    for (auto& [key, a] : wantSupplementaries) {
        if (auto it = supplementaries_.find(key); it != supplementaries_.end()) {
            if (animated) targets.emplace_back(it->second.view, a);
            else if (!(it->second.attributes == a)) apply(*it->second.view, a);
            it->second.attributes = a;
            continue;
        }
        auto view = sourceSupplementaryView(key.first, key.second);
        if (!view) continue;
        View::performWithoutAnimation([&] {
            apply(*view, a);
            if (animated && insertedSections_.contains(key.second.section)) view->setAlpha(0);
        });
        supplementaries_[key] = Shown{view, a};
        notify([this, view, key] { delegateWillDisplaySupplementary(*view, key.first, key.second); });
        addSubview(view);
        if (animated) targets.emplace_back(view, a);
    }
    if (animated) {
        View::animate(kUpdateAnimationDuration, 0, animationBeginFromCurrentState, [&] {
            for (auto& [view, a] : targets) apply(*view, a);
            for (auto& l : leaving_) apply(*l.shown.view, l.shown.attributes);
        });
    }
    updatingVisible_ = false;
    deliverNotes();
}

void CollectionViewCore::notify(std::function<void()> note) {
    if (!updatingVisible_) {
        note();
        return;
    }
    notes_.push_back(std::move(note));
}

void CollectionViewCore::deliverNotes() {
    // Display calls come once the element views are consistent: a delegate may reload or update
    // from them (loading more as the last cell appears, for one).
    while (!notes_.empty() && !updatingVisible_) {
        auto notes = std::move(notes_);
        notes_.clear();
        for (auto& note : notes) note();
    }
}

CollectionViewLayoutAttributes CollectionViewCore::appearingAttributes(const IndexPath& indexPath,
                                                                       const CollectionViewLayoutAttributes& final,
                                                                       int) {
    if (auto a = layout_->initialLayoutAttributesForAppearingItem(indexPath)) return flipped(*a);
    auto a = final;
    a.alpha = 0;
    return a;
}

CollectionViewLayoutAttributes CollectionViewCore::disappearingAttributes(
    const IndexPath& oldIndexPath, const CollectionViewLayoutAttributes& current, int) {
    if (auto a = layout_->finalLayoutAttributesForDisappearingItem(oldIndexPath)) return flipped(*a);
    auto a = current;
    a.alpha = 0;
    return a;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewCore::attributesBeforeUpdate(const IndexPath& old) const {
    if (auto it = before_.find(old); it != before_.end()) return it->second;
    return std::nullopt;
}

void CollectionViewCore::flushLeaving() {
    auto leaving = std::move(leaving_);
    leaving_.clear();
    for (auto& l : leaving) {
        if (l.supplementary) {
            recycle(l.shown.view, &l.shown.attributes.elementKind);
            notify([this, view = l.shown.view, kind = l.shown.attributes.elementKind, ip = l.shown.attributes.indexPath] {
                delegateDidEndDisplayingSupplementary(*view, kind, ip);
            });
            continue;
        }
        recycle(l.shown.view, nullptr);
        if (auto cell = std::dynamic_pointer_cast<ReusableCell>(l.shown.view)) {
            notify([this, cell, ip = l.shown.attributes.indexPath] { delegateDidEndDisplayingCell(*cell, ip); });
        }
    }
}

// --- Batch updates -------------------------------------------------------------------------------

void CollectionViewCore::performUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    beginBatch();
    if (updates) updates();
    endBatch(std::move(completion));
}

void CollectionViewCore::beginBatch() {
    if (batchDepth_++ == 0) batchWasLoaded_ = loaded_;
}

void CollectionViewCore::endBatch(std::function<void(bool)> completion) {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) {
        if (completion) nestedCompletions_.push_back(std::move(completion));
        return;
    }
    if (!nestedCompletions_.empty()) {
        auto inner = std::move(nestedCompletions_);
        nestedCompletions_.clear();
        completion = [inner = std::move(inner), outer = std::move(completion)](bool finished) {
            for (const auto& c : inner) c(finished);
            if (outer) outer(finished);
        };
    }
    if (!batchWasLoaded_) {
        // Nothing was shown yet: the data is simply read when it is first needed.
        changes_.clear();
        reloadData();
    }
    commitChanges(std::move(completion));
}

void CollectionViewCore::recordChange(Change change) {
    changes_.push_back(std::move(change));
    if (batchDepth_ == 0) performUpdates(nullptr, nullptr);
}

void CollectionViewCore::commitChanges(std::function<void(bool)> completion) {
    willChangeContent();
    auto changes = std::move(changes_);
    changes_.clear();
    flushLeaving();
    setHighlightedItem(std::nullopt);
    touchItem_.reset();
    const std::uint64_t generation = ++updateGeneration_;

    const auto startTimer = [&] {
        UpdateTimer timer;
        timer.duration = kUpdateAnimationDuration;
        std::weak_ptr<View> weak = weak_from_this();
        timer.onStop = [weak, generation, completion = std::move(completion)](bool finished) {
            if (auto self = std::static_pointer_cast<CollectionViewCore>(weak.lock())) {
                self->finishUpdate(generation, completion, finished);
            } else if (completion) {
                completion(finished);
            }
        };
        layer().addAnimation(timer, "updates." + std::to_string(generation));
    };

    if (!loaded_ || !layout_) {
        if (loaded_) reloadData();
        startTimer();
        return;
    }

    const std::vector<long> oldCounts = counts_;
    std::vector<long> newCounts(static_cast<std::size_t>(std::max(0L, sourceNumberOfSections())));
    for (std::size_t s = 0; s < newCounts.size(); ++s) newCounts[s] = std::max(0L, sourceNumberOfItems(static_cast<long>(s)));

    UpdateMap map;
    std::string why;
    if (!buildMap(oldCounts, newCounts, changes, map, why)) {
        foundation::log(foundation::LogLevel::warning, "Invalid batch update (" + why + "); reloading the data instead");
        reloadData();
        // Report the failed update on a later turn, as a cut-short animation would.
        dispatch::MainQueue::shared().async([completion = std::move(completion)] {
            if (completion) completion(false);
        });
        return;
    }

    std::vector<CollectionViewUpdateItem> items;
    for (const auto& c : changes) {
        CollectionViewUpdateItem item;
        item.action = c.action;
        const auto sec = [](long s) { return IndexPath{-1, s}; };
        if (c.action == Action::remove || c.action == Action::reload || c.action == Action::move)
            item.before = c.section ? sec(c.from.section) : c.from;
        if (c.action == Action::insert || c.action == Action::reload || c.action == Action::move)
            item.after = c.section ? sec(c.to.section) : c.to;
        items.push_back(item);
    }

    // Kept in the layout's space (as it was before the update), for the layout to read.
    before_.clear();
    for (const auto& [ip, shown] : cells_) before_[ip] = flipped(shown.attributes);
    counts_ = newCounts;

    std::set<IndexPath> selected;
    for (const auto& ip : selected_) {
        if (map.reloaded.contains(ip)) continue;
        if (auto n = map.map(ip)) selected.insert(*n);
    }
    selected_ = std::move(selected);

    layout_->prepareForCollectionViewUpdates(items);
    layout_->invalidateLayout();

    // Re-key what is on screen; removed and reloaded elements animate out.
    std::map<IndexPath, Shown> cells;
    for (auto& [ip, shown] : cells_) {
        const auto next = map.map(ip);
        if (!next || map.reloaded.contains(ip)) {
            auto end = disappearingAttributes(ip, shown.attributes, map.deleteStyleFor(ip));
            Shown leaving{shown.view, end};
            leaving.attributes.indexPath = ip;
            leaving_.push_back({std::move(leaving), false});
            continue;
        }
        cells[*next] = std::move(shown);
    }
    cells_ = std::move(cells);
    std::map<SupplementaryKey, Shown> supplementaries;
    for (auto& [key, shown] : supplementaries_) {
        const long s = key.second.section;
        const long t = s < static_cast<long>(map.sectionMap.size()) ? map.sectionMap[static_cast<std::size_t>(s)] : -1;
        if (t < 0) {
            auto end = shown.attributes;
            end.alpha = 0;
            leaving_.push_back({Shown{shown.view, end}, true});
            continue;
        }
        IndexPath moved = key.second;
        moved.section = t;
        supplementaries[{key.first, moved}] = std::move(shown);
    }
    supplementaries_ = std::move(supplementaries);

    appearing_.clear();
    for (const auto& ip : map.inserted) appearing_[ip] = map.insertStyleFor(ip);
    for (const auto& ip : map.reloaded) {
        if (auto n = map.map(ip)) appearing_[*n] = map.deleteStyleFor(ip);
    }
    insertedSections_.clear();
    for (long s : map.insertedSections) insertedSections_[s] = map.sectionInsertStyle[s];

    updatingVisible_ = true;
    prepareLayout();
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    const Point wanted = flippedOffset(layout_->targetContentOffsetAfterUpdate(flippedOffset(contentOffset())));
    const Point clamped{std::clamp(wanted.x, min.x, std::max(min.x, max.x)), std::clamp(wanted.y, min.y, std::max(min.y, max.y))};
    updatingVisible_ = false;
    if (!(clamped == contentOffset())) {
        updatingVisible_ = true;
        setContentOffset(clamped);
        updatingVisible_ = false;
    }
    updateVisible(true);
    appearing_.clear();
    insertedSections_.clear();
    startTimer();
}

void CollectionViewCore::finishUpdate(std::uint64_t generation, const std::function<void(bool)>& completion,
                                      bool finished) {
    if (generation == updateGeneration_) {
        flushLeaving();
        before_.clear();
        if (layout_) layout_->finalizeCollectionViewUpdates();
    }
    if (completion) completion(finished);
}

// --- Lookups -------------------------------------------------------------------------------------

ReusableCell* CollectionViewCore::visibleCell(const IndexPath& indexPath) const {
    const auto it = cells_.find(indexPath);
    return it == cells_.end() ? nullptr : static_cast<ReusableCell*>(it->second.view.get());
}

View* CollectionViewCore::visibleSupplementary(const std::string& kind, const IndexPath& indexPath) const {
    const auto it = supplementaries_.find({kind, indexPath});
    return it == supplementaries_.end() ? nullptr : it->second.view.get();
}

std::vector<ReusableCell*> CollectionViewCore::visibleCellList() const {
    std::vector<ReusableCell*> out;
    out.reserve(cells_.size());
    for (const auto& [ip, shown] : cells_) out.push_back(static_cast<ReusableCell*>(shown.view.get()));
    return out;
}

std::vector<IndexPath> CollectionViewCore::visibleIndexPaths() const {
    std::vector<IndexPath> out;
    out.reserve(cells_.size());
    for (const auto& [ip, shown] : cells_) out.push_back(ip);
    return out;
}

std::vector<View*> CollectionViewCore::visibleSupplementaryList(const std::string& kind) const {
    std::vector<View*> out;
    for (const auto& [key, shown] : supplementaries_) {
        if (key.first == kind) out.push_back(shown.view.get());
    }
    return out;
}

std::optional<IndexPath> CollectionViewCore::indexPathOfCell(const View& cell) const {
    for (const auto& [ip, shown] : cells_) {
        if (shown.view.get() == &cell) return ip;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionViewCore::itemAt(const Point& point) {
    if (!layout_) return std::nullopt;
    prepareLayout();
    std::optional<CollectionViewLayoutAttributes> best;
    for (auto& a : layoutElements(Rect{point.x - 0.5, point.y - 0.5, 1, 1})) {
        if (a.category != ElementCategory::cell || a.hidden || !a.frame.contains(point) || !isValid(a.indexPath)) continue;
        if (!best || a.zIndex >= best->zIndex) best = std::move(a);
    }
    if (!best) return std::nullopt;
    return best->indexPath;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewCore::itemAttributes(const IndexPath& indexPath) {
    if (!layout_ || !isValid(indexPath)) return std::nullopt;
    prepareLayout();
    return layoutItem(indexPath);
}

// --- Selection -----------------------------------------------------------------------------------

void CollectionViewCore::setAllowsSelection(bool allows) {
    allowsSelection_ = allows;
    if (!allows) {
        for (const auto& ip : std::vector<IndexPath>(selected_.begin(), selected_.end())) deselectFromCode(ip);
    }
}

void CollectionViewCore::setAllowsMultipleSelection(bool allows) {
    allowsMultipleSelection_ = allows;
    if (allows) allowsSelection_ = true;
}

void CollectionViewCore::selectFromCode(const std::optional<IndexPath>& indexPath, bool animated, unsigned position) {
    if (!indexPath) {
        for (const auto& ip : std::vector<IndexPath>(selected_.begin(), selected_.end())) deselectFromCode(ip);
        return;
    }
    if (!allowsSelection_ || !isValid(*indexPath)) return;
    if (!allowsMultipleSelection_) {
        for (const auto& ip : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
            if (ip != *indexPath) deselectFromCode(ip);
        }
    }
    selected_.insert(*indexPath);
    if (auto* cell = visibleCell(*indexPath)) cell->setSelected(true);
    if (position != scrollPositionNone) {
        if (auto a = itemAttributes(*indexPath)) scrollToRect(a->frame, position, animated);
    }
}

void CollectionViewCore::deselectFromCode(const IndexPath& indexPath) {
    if (selected_.erase(indexPath) == 0) return;
    if (auto* cell = visibleCell(indexPath)) cell->setSelected(false);
}

void CollectionViewCore::setHighlightedItem(const std::optional<IndexPath>& indexPath) {
    if (highlighted_ == indexPath) return;
    if (highlighted_) {
        const IndexPath old = *highlighted_;
        highlighted_.reset();
        if (auto* cell = visibleCell(old)) cell->setHighlighted(false);
        delegateDidUnhighlight(old);
    }
    if (indexPath) {
        highlighted_ = indexPath;
        if (auto* cell = visibleCell(*indexPath)) cell->setHighlighted(true);
        delegateDidHighlight(*indexPath);
    }
}

void CollectionViewCore::selectByTouch(const IndexPath& indexPath) {
    if (selected_.contains(indexPath) && allowsMultipleSelection_) {
        if (!delegateShouldDeselect(indexPath)) return;
        deselectFromCode(indexPath);
        delegateDidDeselect(indexPath);
        return;
    }
    if (!delegateShouldSelect(indexPath)) return;
    if (!allowsMultipleSelection_) {
        for (const auto& ip : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
            if (ip == indexPath) continue;
            deselectFromCode(ip);
            delegateDidDeselect(ip);
        }
    }
    selected_.insert(indexPath);
    if (auto* cell = visibleCell(indexPath)) cell->setSelected(true);
    delegateDidSelect(indexPath);
}

void CollectionViewCore::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.size() != 1 || !allowsSelection_ || isDecelerating()) return;
    const auto ip = itemAt(touches.front()->locationIn(this));
    if (!ip) return;
    touchItem_ = ip;
    if (delegateShouldHighlight(*ip)) setHighlightedItem(ip);
}

void CollectionViewCore::touchesMoved(const TouchSet&, const Event&) {}

void CollectionViewCore::touchesEnded(const TouchSet& touches, const Event&) {
    if (!touchItem_) return;
    const IndexPath ip = *touchItem_;
    touchItem_.reset();
    const bool wasHighlighted = highlighted_ == ip;
    setHighlightedItem(std::nullopt);
    if (!wasHighlighted || touches.empty()) return;
    if (itemAt(touches.front()->locationIn(this)) != ip) return;
    selectByTouch(ip);
}

void CollectionViewCore::touchesCancelled(const TouchSet&, const Event&) {
    touchItem_.reset();
    setHighlightedItem(std::nullopt);
}

// --- Scrolling -----------------------------------------------------------------------------------

void CollectionViewCore::scrollToRect(const Rect& rect, unsigned position, bool animated) {
    const Rect b = bounds();
    const EdgeInsets inset = adjustedContentInset();
    Point target = contentOffset();
    const bool vertical = position & (scrollPositionTop | scrollPositionCenteredVertically | scrollPositionBottom);
    const bool horizontal = position & (scrollPositionLeft | scrollPositionCenteredHorizontally | scrollPositionRight);
    if (!vertical && !horizontal) {
        scrollRectToVisible(rect, animated);
        return;
    }
    const double visibleHeight = b.height() - inset.top - inset.bottom;
    const double visibleWidth = b.width() - inset.left - inset.right;
    if (position & scrollPositionTop) target.y = rect.minY() - inset.top;
    else if (position & scrollPositionCenteredVertically) target.y = rect.midY() - inset.top - visibleHeight / 2;
    else if (position & scrollPositionBottom) target.y = rect.maxY() - inset.top - visibleHeight;
    if (position & scrollPositionLeft) target.x = rect.minX() - inset.left;
    else if (position & scrollPositionCenteredHorizontally) target.x = rect.midX() - inset.left - visibleWidth / 2;
    else if (position & scrollPositionRight) target.x = rect.maxX() - inset.left - visibleWidth;
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    target = {std::clamp(target.x, min.x, std::max(min.x, max.x)), std::clamp(target.y, min.y, std::max(min.y, max.y))};
    setContentOffset(target, animated);
}

Point CollectionViewCore::adjustedTargetContentOffset(const Point& proposed, const Point& velocity) {
    if (!layout_ || isPagingEnabled()) return proposed;
    prepareLayout();
    if (!flipped_) return layout_->targetContentOffset(proposed, velocity);
    const Point target = layout_->targetContentOffset(flippedOffset(proposed), {-velocity.x, velocity.y});
    return flippedOffset(target);
}

Point CollectionViewCore::pagingOrigin() const {
    // Pages count from the right end when the layout starts there.
    if (!flipped_) return {};
    return {maximumContentOffset().x, 0};
}

}  // namespace kartova::ui
