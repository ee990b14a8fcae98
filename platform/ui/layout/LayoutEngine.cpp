#include "ui/layout/LayoutEngine.hpp"

#include "foundation/Log.hpp"
#include "ui/app/Window.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

struct LayoutGuideAccess {
    static void orphan(LayoutGuide& guide) { guide.owningView_ = nullptr; }
};

namespace layout {

namespace {

bool gInUse = false;

// Frames read back from layers carry float noise; a micro-point is no change.
bool same(const Rect& a, const Rect& b) {
    constexpr double e = 1e-6;
    return std::fabs(a.origin.x - b.origin.x) < e && std::fabs(a.origin.y - b.origin.y) < e &&
           std::fabs(a.size.width - b.size.width) < e && std::fabs(a.size.height - b.size.height) < e;
}

View* rootOf(View& view) {
    View* v = &view;
    while (v->superview()) v = v->superview();
    return v;
}

template <typename F>
void forEachInSubtree(View& view, const F& f) {
    f(view);
    for (const auto& sub : view.subviews()) forEachInSubtree(*sub, f);
}

bool subtreeHasConstraints(View& view) {
    bool found = false;
    forEachInSubtree(view, [&](View& v) {
        if (auto* s = v.layoutState(); s && !s->installed.empty()) found = true;
    });
    return found;
}

}  // namespace

bool inUse() { return gInUse; }

void prepareLayout(View& view) {
    View* root = rootOf(view);
    auto* rootState = root->layoutState();
    if (!rootState || !rootState->engine) return;
    LayoutEngine& engine = *rootState->engine;
    if (root == &view || engine.needsUpdate() || engine.pinMoved(view)) engine.update();
    for (const auto& sub : std::vector<std::shared_ptr<View>>(view.subviews())) {
        const auto frame = engine.solvedFrame(sub.get());
        if (!frame) continue;
        if (sub->transform().isIdentity()) {
            if (!same(sub->frame(), *frame)) sub->setFrame(*frame);
        } else {
            const Rect b = sub->bounds();
            if (b.size != frame->size) sub->setBounds({b.origin, frame->size});
            sub->setCenter({frame->midX(), frame->midY()});
        }
    }
}

void willLeaveTree(View& view) {
    if (!gInUse) return;
    // Constraints that name a view (or guide) inside and one outside the subtree end here.
    std::vector<std::shared_ptr<LayoutConstraint>> crossing;
    // The subtree leaves the engines that have its views, which is not only the tree's own while
    // a subtree is being joined to it (the joining subtree's engine has them until the join
    // ends).
    std::vector<std::shared_ptr<LayoutEngine>> holders;
    forEachInSubtree(view, [&](View& v) {
        auto* s = v.layoutState();
        if (!s) return;
        for (LayoutConstraint* c : s->references) {
            View* a = c->firstItem().hostView();
            View* b = c->secondItem().hostView();
            const bool inA = a && a->isDescendantOf(&view);
            const bool inB = !b || b->isDescendantOf(&view);
            if (!(inA && inB)) crossing.push_back(c->shared_from_this());
        }
        auto engine = s->registeredIn.lock();
        if (engine && std::find(holders.begin(), holders.end(), engine) == holders.end()) holders.push_back(std::move(engine));
    });
    for (const auto& c : crossing) c->setActive(false);
    // An engine with a view of the subtree has `view` too (it registers ancestors up to its root),
    // unless its root is inside the subtree and goes along.
    for (const auto& engine : holders) {
        if (!engine->isDirty() && engine->isRegistered(&view)) engine->detachSubtree(view);
    }
}

void didChangeTree(View& view) {
    if (!gInUse) return;
    auto* state = view.layoutState();
    // No longer a root: its engine ends here, its solved constraints handed to the new tree's.
    std::shared_ptr<LayoutEngine> own;
    if (state && state->engine && view.superview()) own = std::move(state->engine);
    if (!subtreeHasConstraints(view)) return;
    LayoutEngine* engine = LayoutEngine::forTree(view, true);
    if (view.superview() && !engine->isDirty()) {
        if (!own || !engine->adoptSubtree(view, *own)) engine->attachSubtree(view);
    } else {
        engine->markDirty();
    }
}

void intrinsicSizeInvalidated(View& view) {
    if (!gInUse) return;
    auto* state = view.layoutState();
    if (!state) return;
    if (auto engine = state->registeredIn.lock()) engine->intrinsicSizeInvalidated(view);
}

void viewDestroyed(View& view) {
    auto* state = view.layoutState();
    if (!state) return;
    state->engine.reset();
    // Both lists emptied first: each deactivation would otherwise search them for itself. The
    // constraints installed here stay alive in `installed` until the end, so every entry of
    // `references` is still a constraint, active or already ended.
    const LayoutConstraints installed = std::move(state->installed);
    state->installed.clear();
    const std::vector<LayoutConstraint*> references = std::move(state->references);
    state->references.clear();
    for (const auto& c : installed) c->setActive(false);
    for (LayoutConstraint* c : references) {
        if (c->isActive()) c->setActive(false);
    }
    // Only now: deactivation finds the guides' constraints through their owning view.
    for (auto* guide : {state->safeArea.get(), state->topGuide.get()}) {
        if (guide) LayoutGuideAccess::orphan(*guide);
    }
    for (const auto& guide : state->guides) LayoutGuideAccess::orphan(*guide);
    if (auto engine = state->registeredIn.lock()) engine->markDirty();
}

}  // namespace layout

namespace {

constexpr double kRound = 1e6;
double snap(double v) { return std::round(v * kRound) / kRound; }


// The rectangle constraints see: the frame, or centre and bounds under a transform.
Rect alignmentRect(const View& v) {
    if (v.transform().isIdentity()) return v.frame();
    const Size s = v.bounds().size;
    return {v.center().x - s.width / 2, v.center().y - s.height / 2, s.width, s.height};
}

bool isRightToLeft(const LayoutItem& item) {
    const View* v = item.hostView();
    return v && v->effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
}

}  // namespace

LayoutEngine* LayoutEngine::forTree(View& view, bool create) {
    View* root = &view;
    while (root->superview()) root = root->superview();
    auto* state = create ? &root->ensureLayoutState() : root->layoutState();
    if (!state) return nullptr;
    if (!state->engine && create) {
        layout::gInUse = true;
        state->engine = std::make_shared<LayoutEngine>(root);
        root->setNeedsLayout();
    }
    return state->engine.get();
}

void LayoutEngine::markDirty() {
    dirty_ = true;
    host_->setNeedsLayout();
}

void LayoutEngine::markNeedsSolve() {
    needsSolve_ = true;
    host_->setNeedsLayout();
}

void LayoutEngine::constraintActivated(LayoutConstraint& c) {
    if (!dirty_) addToSolver(c);
    markNeedsSolve();
}

void LayoutEngine::constraintDeactivated(LayoutConstraint& c) {
    if (dirty_) return;
    auto it = constraints_.find(&c);
    if (it == constraints_.end()) return;
    const bool wasBroken = c.broken_;
    if (!wasBroken) solver_.removeConstraint(it->second.solverConstraint);
    constraints_.erase(it);
    constraintOrder_.erase(std::remove(constraintOrder_.begin(), constraintOrder_.end(), &c), constraintOrder_.end());
    if (!wasBroken) retryBroken();
    markNeedsSolve();
}

void LayoutEngine::constantChanged(LayoutConstraint& c) {
    if (dirty_) return;
    auto it = constraints_.find(&c);
    if (it == constraints_.end()) {
        addToSolver(c);
    } else {
        // attribute(first) − m × attribute(second) − constant: the solver's constant is −constant
        // plus whatever the attributes carry (none of ours do).
        auto& sc = it->second.solverConstraint;
        const double oldConstant = sc.expression().constant;
        const auto fresh = translate(c);
        const double newConstant = fresh ? fresh->expression().constant : oldConstant;
        if (c.broken_) {
            solver_.changeConstant(sc, newConstant);  // not in the solver: only stored
            if (solver_.addConstraint(sc)) c.broken_ = false;
        } else if (!solver_.changeConstant(sc, newConstant)) {
            breakConstraint(c);
        }
    }
    markNeedsSolve();
}

void LayoutEngine::priorityChanged(LayoutConstraint& c) {
    if (dirty_) return;
    auto it = constraints_.find(&c);
    if (it != constraints_.end()) {
        if (!c.broken_) solver_.removeConstraint(it->second.solverConstraint);
        constraints_.erase(it);
        constraintOrder_.erase(std::remove(constraintOrder_.begin(), constraintOrder_.end(), &c),
                               constraintOrder_.end());
    }
    addToSolver(c);
    retryBroken();
    markNeedsSolve();
}

void LayoutEngine::intrinsicSizeInvalidated(const View& view) {
    if (!views_.count(&view)) return;
    intrinsicStale_.push_back(&view);
    markNeedsSolve();
}

void LayoutEngine::attachSubtree(View& view) {
    layout::forEachInSubtree(view, [&](View& v) {
        if (auto* s = v.layoutState()) {
            for (const auto& c : s->installed) addToSolver(*c);
        }
    });
    markNeedsSolve();
}

bool LayoutEngine::adoptSubtree(View& view, LayoutEngine& own) {
    if (dirty_ || own.dirty_ || own.host_ != &view || !view.superview()) return false;
    const auto root = own.views_.find(&view);
    if (root == own.views_.end() || !registerView(view.superview())) return false;
    if (!solver_.absorb(own.solver_)) return false;
    // The root was pinned at the origin of its own tree; here it is placed in its superview.
    for (const auto& c : root->second.pins) solver_.removeConstraint(c);
    root->second.pins.clear();
    for (const View* v : own.viewOrder_) {
        auto node = own.views_.extract(v);
        node.mapped().view->ensureLayoutState().registeredIn = weak_from_this();
        views_.insert(std::move(node));
        viewOrder_.push_back(v);
    }
    guides_.merge(own.guides_);
    for (const auto& [c, entry] : own.constraints_) const_cast<LayoutConstraint*>(c)->heldBy_ = weak_from_this();
    constraints_.merge(own.constraints_);
    constraintOrder_.insert(constraintOrder_.end(), own.constraintOrder_.begin(), own.constraintOrder_.end());
    intrinsicStale_.insert(intrinsicStale_.end(), own.intrinsicStale_.begin(), own.intrinsicStale_.end());
    own.dirty_ = true;  // what is left of it is empty
    ViewEntry& entry = views_.at(&view);
    entry.pinned = view.ensureLayoutState().translates;
    if (entry.pinned) {
        pin(entry);
    } else {
        entry.intrinsic = Size{-1, -1};
        refreshIntrinsic(entry);
    }
    // Constraints the tree alone could not place: they name a view outside it.
    attachSubtree(view);
    return true;
}

void LayoutEngine::detachSubtree(View& view) {
    std::vector<const LayoutConstraint*> gone;
    layout::forEachInSubtree(view, [&](View& v) {
        auto* s = v.layoutState();
        if (!s) return;
        for (const auto& c : s->installed) {
            auto it = constraints_.find(c.get());
            if (it == constraints_.end()) continue;
            if (!c->broken_) solver_.removeConstraint(it->second.solverConstraint);
            constraints_.erase(it);
            c->heldBy_.reset();
            gone.push_back(c.get());
        }
        auto entry = views_.find(&v);
        if (entry == views_.end()) return;
        for (const auto& c : entry->second.pins) solver_.removeConstraint(c);
        for (const auto& c : entry->second.intrinsicConstraints) solver_.removeConstraint(c);
        views_.erase(entry);
        s->registeredIn.reset();
        for (auto* guide : {s->safeArea.get(), s->topGuide.get()}) {
            if (!guide) continue;
            if (auto g = guides_.find(guide); g != guides_.end()) {
                for (const auto& c : g->second.ties) solver_.removeConstraint(c);
                guides_.erase(g);
            }
        }
        for (const auto& guide : s->guides) guides_.erase(guide.get());  // custom guides have no ties
    });
    if (!gone.empty()) {
        constraintOrder_.erase(std::remove_if(constraintOrder_.begin(), constraintOrder_.end(),
                                              [&](LayoutConstraint* c) {
                                                  return std::find(gone.begin(), gone.end(), c) != gone.end();
                                              }),
                               constraintOrder_.end());
    }
    viewOrder_.erase(std::remove_if(viewOrder_.begin(), viewOrder_.end(), [&](const View* v) { return !views_.count(v); }),
                     viewOrder_.end());
    retryBroken();
    markNeedsSolve();
}

void LayoutEngine::breakConstraint(LayoutConstraint& c) {
    c.broken_ = true;
    foundation::log(foundation::LogLevel::warning,
                    "Unable to simultaneously satisfy constraints; breaking " + c.description());
}

void LayoutEngine::retryBroken() {
    for (LayoutConstraint* c : constraintOrder_) {
        if (!c->broken_) continue;
        if (solver_.addConstraint(constraints_.at(c).solverConstraint)) c->broken_ = false;
    }
}

void LayoutEngine::addRequired(const layout::Constraint& c, const char* what) {
    if (!solver_.addConstraint(c)) {
        foundation::log(foundation::LogLevel::warning,
                        std::string("Unable to simultaneously satisfy constraints; breaking ") + what);
    }
}

void LayoutEngine::rebuild() {
    solver_.reset();
    views_.clear();
    viewOrder_.clear();
    guides_.clear();
    constraints_.clear();
    constraintOrder_.clear();
    dirty_ = false;
    std::vector<LayoutConstraint*> all;
    std::vector<View*> pending{host_};
    std::size_t viewCount = 0;
    while (!pending.empty()) {
        View* v = pending.back();
        pending.pop_back();
        ++viewCount;
        if (auto* s = v->layoutState()) {
            for (const auto& c : s->installed) all.push_back(c.get());
        }
        const auto& subs = v->subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) pending.push_back(it->get());
    }
    // Sized once: at most every view of the tree takes part.
    views_.reserve(viewCount);
    viewOrder_.reserve(viewCount);
    constraints_.reserve(all.size());
    constraintOrder_.reserve(all.size());
    registerView(host_);
    for (LayoutConstraint* c : all) addToSolver(*c);
    needsSolve_ = true;
}

LayoutEngine::ViewEntry* LayoutEngine::registerView(View* view) {
    auto it = views_.find(view);
    if (it != views_.end()) return &it->second;
    if (view != host_) {
        if (!view->superview() || !view->isDescendantOf(host_)) return nullptr;
        if (!registerView(view->superview())) return nullptr;
    }
    auto& state = view->ensureLayoutState();
    // Held by one engine at a time: another that still has it (the engine of a tree being joined
    // to this one) would use it after it left or died, so it starts again from its live tree.
    if (auto other = state.registeredIn.lock(); other && other.get() != this && other->isRegistered(view) &&
                                                !other->dirty_) {
        other->markDirty();
    }
    ViewEntry& entry = views_[view];
    entry.view = view;
    viewOrder_.push_back(view);
    state.registeredIn = weak_from_this();
    entry.pinned = view == host_ || state.translates;
    if (entry.pinned) {
        pin(entry);
    } else {
        refreshIntrinsic(entry);
    }
    return &entry;
}

void LayoutEngine::pin(ViewEntry& entry) {
    View* view = entry.view;
    entry.pinnedRect = view == host_ ? Rect{0, 0, view->bounds().size.width, view->bounds().size.height}
                                     : alignmentRect(*view);
    const Rect& r = entry.pinnedRect;
    const Vars& v = entry.vars;
    using layout::Relation;
    entry.pins.clear();
    if (view == host_) {
        entry.pins.push_back(layout::Constraint(v.x - r.origin.x, Relation::equal));
        entry.pins.push_back(layout::Constraint(v.y - r.origin.y, Relation::equal));
    } else {
        const Vars& s = views_.at(view->superview()).vars;
        entry.pins.push_back(layout::Constraint(v.x - s.x - r.origin.x, Relation::equal));
        entry.pins.push_back(layout::Constraint(v.y - s.y - r.origin.y, Relation::equal));
    }
    entry.pins.push_back(layout::Constraint(v.w - r.size.width, Relation::equal));
    entry.pins.push_back(layout::Constraint(v.h - r.size.height, Relation::equal));
    for (const auto& c : entry.pins) addRequired(c, "the frame of a view that translates its autoresizing mask");
}

void LayoutEngine::refreshPin(ViewEntry& entry) {
    const Rect now = entry.view == host_ ? Rect{0, 0, entry.view->bounds().size.width, entry.view->bounds().size.height}
                                         : alignmentRect(*entry.view);
    if (layout::same(now, entry.pinnedRect)) return;
    const double values[4] = {now.origin.x, now.origin.y, now.size.width, now.size.height};
    const double old[4] = {entry.pinnedRect.origin.x, entry.pinnedRect.origin.y, entry.pinnedRect.size.width,
                           entry.pinnedRect.size.height};
    for (int i = 0; i < 4; ++i) {
        if (values[i] == old[i]) continue;
        if (!solver_.changeConstant(entry.pins[std::size_t(i)], -values[i])) {
            foundation::log(foundation::LogLevel::warning,
                            "Unable to simultaneously satisfy constraints; breaking the frame of a view that "
                            "translates its autoresizing mask");
        }
    }
    entry.pinnedRect = now;
    needsSolve_ = true;
}

bool LayoutEngine::pinMoved(const View& view) const {
    if (dirty_ || &view == host_) return false;
    const auto it = views_.find(&view);
    return it != views_.end() && it->second.pinned && !layout::same(alignmentRect(view), it->second.pinnedRect);
}

void LayoutEngine::refreshIntrinsic(ViewEntry& entry) {
    const Size size = entry.view->intrinsicContentSize();
    const auto* state = entry.view->layoutState();
    if (size == entry.intrinsic && !entry.intrinsicConstraints.empty()) return;
    if (size == entry.intrinsic && size.width < 0 && size.height < 0) return;
    for (const auto& c : entry.intrinsicConstraints) solver_.removeConstraint(c);
    entry.intrinsicConstraints.clear();
    entry.intrinsic = size;
    using layout::Relation;
    const auto add = [&](const layout::Variable& var, double value, int axis) {
        if (value < 0) return;  // no intrinsic metric on this axis
        entry.intrinsicConstraints.push_back(layout::Constraint(
            var - value, Relation::greaterOrEqual, layout::strength::fromPriority(state->compression[axis])));
        entry.intrinsicConstraints.push_back(layout::Constraint(
            var - value, Relation::lessOrEqual, layout::strength::fromPriority(state->hugging[axis])));
    };
    add(entry.vars.w, size.width, 0);
    add(entry.vars.h, size.height, 1);
    for (const auto& c : entry.intrinsicConstraints) {
        if (!solver_.addConstraint(c)) {
            foundation::log(foundation::LogLevel::warning,
                            "Unable to simultaneously satisfy constraints; breaking a required intrinsic size");
        }
    }
    needsSolve_ = true;
}

LayoutEngine::GuideEntry* LayoutEngine::registerGuide(LayoutGuide* guide) {
    auto it = guides_.find(guide);
    if (it != guides_.end()) return &it->second;
    if (!guide->owningView() || !registerView(guide->owningView())) return nullptr;
    GuideEntry& entry = guides_[guide];
    entry.guide = guide;
    setGuideTies(entry);
    return &entry;
}

void LayoutEngine::setGuideTies(GuideEntry& entry) {
    for (const auto& c : entry.ties) solver_.removeConstraint(c);
    entry.ties.clear();
    if (entry.guide->kind() == LayoutGuide::Kind::custom) return;
    const Vars& o = views_.at(entry.guide->owningView()).vars;
    const Vars& g = entry.vars;
    const EdgeInsets& in = entry.insets;
    using layout::Relation;
    if (entry.guide->kind() == LayoutGuide::Kind::safeArea) {
        entry.ties = {layout::Constraint(g.x - o.x - in.left, Relation::equal),
                      layout::Constraint(g.y - o.y - in.top, Relation::equal),
                      layout::Constraint(g.w - o.w + in.left + in.right, Relation::equal),
                      layout::Constraint(g.h - o.h + in.top + in.bottom, Relation::equal)};
    } else {
        entry.ties = {layout::Constraint(g.x - o.x, Relation::equal), layout::Constraint(g.y - o.y, Relation::equal),
                      layout::Constraint(g.w - o.w, Relation::equal), layout::Constraint(g.h - in.top, Relation::equal)};
    }
    for (const auto& c : entry.ties) addRequired(c, "a safe-area guide");
}

EdgeInsets LayoutEngine::solvedSafeAreaInsets(const View* owner) const {
    const auto* window = dynamic_cast<const Window*>(host_);
    if (!window) return {};
    const EdgeInsets insets = window->windowSafeAreaInsets();
    const Vars& v = views_.at(owner).vars;
    const Size wb = host_->bounds().size;
    const double x = v.x.value(), y = v.y.value();
    return {snap(std::max(0.0, insets.top - y)), snap(std::max(0.0, insets.left - x)),
            snap(std::max(0.0, y + v.h.value() - (wb.height - insets.bottom))),
            snap(std::max(0.0, x + v.w.value() - (wb.width - insets.right)))};
}

const LayoutEngine::Vars* LayoutEngine::varsFor(const LayoutItem& item) {
    if (item.view) {
        auto* e = registerView(item.view);
        return e ? &e->vars : nullptr;
    }
    if (item.guide) {
        auto* e = registerGuide(item.guide);
        return e ? &e->vars : nullptr;
    }
    return nullptr;
}

// first − multiplier × second − constant, built in one expression (this runs for every
// constraint of a screen).
std::optional<layout::Constraint> LayoutEngine::translate(LayoutConstraint& c) {
    const Vars* first = varsFor(c.firstItem());
    if (!first) return std::nullopt;
    const Vars* second = nullptr;
    if (!c.secondItem().empty()) {
        second = varsFor(c.secondItem());
        if (!second) return std::nullopt;
    }
    // Appends factor × attribute of `v`. Right to left, leading and trailing are measured from the
    // right: constants grow leftwards.
    const auto appendAttribute = [](layout::Expression& e, const Vars& v, LayoutAttribute a, bool rtl, double factor) {
        const auto term = [&](const layout::Variable& var, double coefficient) { e.terms.push_back({var, coefficient * factor}); };
        switch (a) {
            case LayoutAttribute::left: term(v.x, 1); break;
            case LayoutAttribute::right: term(v.x, 1), term(v.w, 1); break;
            case LayoutAttribute::top: term(v.y, 1); break;
            case LayoutAttribute::bottom: term(v.y, 1), term(v.h, 1); break;
            case LayoutAttribute::width: term(v.w, 1); break;
            case LayoutAttribute::height: term(v.h, 1); break;
            case LayoutAttribute::centerX: term(v.x, 1), term(v.w, 0.5); break;
            case LayoutAttribute::centerY: term(v.y, 1), term(v.h, 0.5); break;
            case LayoutAttribute::leading:
                if (rtl) {
                    term(v.x, -1), term(v.w, -1);
                } else {
                    term(v.x, 1);
                }
                break;
            case LayoutAttribute::trailing:
                if (rtl) {
                    term(v.x, -1);
                } else {
                    term(v.x, 1), term(v.w, 1);
                }
                break;
            case LayoutAttribute::notAnAttribute: break;
        }
    };
    // The direction is looked up only for the attributes it changes. Both sides read it from the
    // view the constraint is installed on (their nearest common ancestor): a right-to-left label
    // pinned to a left-to-right page keeps its two edges apart, whichever item comes first.
    const auto directional = [](LayoutAttribute a) { return a == LayoutAttribute::leading || a == LayoutAttribute::trailing; };
    const bool rtl = (directional(c.firstAttribute()) || (second && directional(c.secondAttribute()))) &&
                     isRightToLeft(c.installedOn() ? LayoutItem{c.installedOn(), nullptr} : c.firstItem());
    layout::Expression e;
    e.terms.reserve(4);
    appendAttribute(e, *first, c.firstAttribute(), rtl, 1.0);
    if (second) {
        // −(m × k), not (−m) × k: the same products as scaling the second side, then negating it.
        const std::size_t from = e.terms.size();
        appendAttribute(e, *second, c.secondAttribute(), rtl, c.multiplier());
        for (std::size_t i = from; i < e.terms.size(); ++i) e.terms[i].coefficient = -e.terms[i].coefficient;
    }
    e.constant = 0.0 - c.constant();
    const layout::Relation relation = c.relation() == LayoutRelation::equal ? layout::Relation::equal
                                      : c.relation() == LayoutRelation::lessThanOrEqual ? layout::Relation::lessOrEqual
                                                                                          : layout::Relation::greaterOrEqual;
    return layout::Constraint(std::move(e), relation, layout::strength::fromPriority(c.priority()));
}

void LayoutEngine::addToSolver(LayoutConstraint& c) {
    if (constraints_.count(&c)) return;
    auto translated = translate(c);
    if (!translated) return;  // an item is outside this tree
    if (auto other = c.heldBy_.lock(); other && other.get() != this && other->holds(c)) other->markDirty();
    c.heldBy_ = weak_from_this();
    constraints_.emplace(&c, ConstraintEntry{*translated});
    constraintOrder_.push_back(&c);
    if (solver_.addConstraint(*translated)) {
        c.broken_ = false;
    } else {
        breakConstraint(c);
    }
}

void LayoutEngine::update() {
    if (dirty_) rebuild();
    for (const View* v : viewOrder_) {
        auto& entry = views_.at(v);
        if (entry.pinned) refreshPin(entry);
    }
    // Intrinsic sizes are measured again only for views that said theirs changed.
    for (const View* v : std::exchange(intrinsicStale_, {})) {
        auto it = views_.find(v);
        if (it != views_.end() && !it->second.pinned) refreshIntrinsic(it->second);
    }
    if (!needsSolve_) return;
    needsSolve_ = false;
    // A constraint broken against an earlier frame or size (a page laid out at zero width
    // before it is shown) may hold against the new one: breaking lasts for one solve, not for
    // the life of the constraint.
    retryBroken();
    solver_.updateVariables();
    // Safe-area insets depend on where the owning views end up: settle them in a few rounds.
    for (int round = 0; round < 4 && !guides_.empty(); ++round) {
        bool changed = false;
        for (auto& [guide, entry] : guides_) {
            if (guide->kind() == LayoutGuide::Kind::custom) continue;
            const EdgeInsets insets = solvedSafeAreaInsets(guide->owningView());
            if (insets == entry.insets) continue;
            entry.insets = insets;
            setGuideTies(entry);
            changed = true;
        }
        if (!changed) break;
        solver_.updateVariables();
    }
    for (auto& [guide, entry] : guides_) {
        const Vars& o = views_.at(guide->owningView()).vars;
        const_cast<LayoutGuide*>(guide)->layoutFrame_ = {snap(entry.vars.x.value() - o.x.value()),
                                                         snap(entry.vars.y.value() - o.y.value()),
                                                         snap(entry.vars.w.value()), snap(entry.vars.h.value())};
    }
    for (const View* v : viewOrder_) {
        auto& entry = views_.at(v);
        if (entry.pinned) continue;
        const Vars& s = views_.at(v->superview()).vars;
        entry.solved = {snap(entry.vars.x.value() - s.x.value()), snap(entry.vars.y.value() - s.y.value()),
                        snap(entry.vars.w.value()), snap(entry.vars.h.value())};
        if (!layout::same(alignmentRect(*v), entry.solved)) v->superview()->setNeedsLayout();
    }
}

std::optional<Rect> LayoutEngine::solvedFrame(const View* view) const {
    auto it = views_.find(view);
    if (it == views_.end() || it->second.pinned || dirty_) return std::nullopt;
    return it->second.solved;
}

}  // namespace kartova::ui
