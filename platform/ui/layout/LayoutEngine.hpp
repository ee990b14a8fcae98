#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/LayoutGuide.hpp"
#include "ui/layout/Solver.hpp"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kartova::ui {

class LayoutEngine;

namespace layout {

/// What a view keeps for constraint layout; made on first use.
struct ViewLayoutState {
    bool translates = true;
    float hugging[2] = {LayoutPriority::defaultLow, LayoutPriority::defaultLow};
    float compression[2] = {LayoutPriority::defaultHigh, LayoutPriority::defaultHigh};
    /// Active constraints installed on this view (their nearest common ancestor); owned here.
    LayoutConstraints installed;
    /// Active constraints that name this view or one of its guides.
    std::vector<LayoutConstraint*> references;
    std::vector<std::shared_ptr<LayoutGuide>> guides;
    std::shared_ptr<LayoutGuide> safeArea;
    std::shared_ptr<LayoutGuide> topGuide;
    /// The engine of the view tree this view is the root of.
    std::shared_ptr<LayoutEngine> engine;
    /// The engine that has this view among its unknowns.
    std::weak_ptr<LayoutEngine> registeredIn;
};

/// True once any constraint was activated in this process; the view layer skips every
/// constraint step until then.
bool inUse();
/// Before a view's layoutSubviews: re-solves its tree when something changed and gives its
/// constrained subviews their frames.
void prepareLayout(View& view);
/// Before `view` leaves its superview: deactivates constraints that reach out of its subtree.
void willLeaveTree(View& view);
/// After `view` joined a superview or left one: its subtree's constraints move to the engine of
/// its new tree.
void didChangeTree(View& view);
void intrinsicSizeInvalidated(View& view);
void viewDestroyed(View& view);

}  // namespace layout

/// The constraint solver of one view tree, kept on the tree's root view. It works in the root's
/// coordinates: each view and guide in a constraint (and every ancestor of one, up to the root)
/// gets four unknowns (left, top, width, height); views that translate their frames, and the
/// root, are pinned to their current frames by required constraints. A constant change is
/// applied to the solver incrementally; adding or removing views from the tree rebuilds it on the
/// next layout.
class LayoutEngine : public std::enable_shared_from_this<LayoutEngine> {
public:
    explicit LayoutEngine(View* host) : host_(host) {}

    /// The engine of the tree `view` is in (made when `create`).
    static LayoutEngine* forTree(View& view, bool create);

    View* host() const { return host_; }
    void markDirty();
    void markNeedsSolve();
    bool needsUpdate() const { return dirty_ || needsSolve_; }
    /// True when `view` is pinned to a frame other than the one it has now: a view laid out by
    /// its frame was moved or resized since the last solve.
    bool pinMoved(const View& view) const;

    void constraintActivated(LayoutConstraint& constraint);
    void constraintDeactivated(LayoutConstraint& constraint);
    void constantChanged(LayoutConstraint& constraint);
    void priorityChanged(LayoutConstraint& constraint);

    /// Rebuilds when needed, refreshes pinned frames and intrinsic sizes, solves, and asks the
    /// superview of every view whose solved frame differs from its frame to lay out.
    void update();
    /// The solved frame of a constrained view (in its superview), if the engine places it.
    std::optional<Rect> solvedFrame(const View* view) const;
    bool isRegistered(const View* view) const { return views_.count(view) > 0; }
    /// True when the solver has `constraint` and will use it again (a dirty engine uses nothing
    /// it had: its rebuild starts from the live tree).
    bool holds(const LayoutConstraint& constraint) const { return !dirty_ && constraints_.count(&constraint) > 0; }
    bool isDirty() const { return dirty_; }
    /// A subtree joined this engine's tree: its constraints are added to the solver.
    void attachSubtree(View& view);
    /// A subtree that was a tree of its own joined this one: `own`, its engine while it was a
    /// root, hands over its solved constraints and unknowns, which are not solved again. False
    /// (and nothing taken) when `own` was never solved or shares unknowns with this engine.
    bool adoptSubtree(View& view, LayoutEngine& own);
    /// A subtree is leaving this engine's tree (after its crossing constraints ended): its
    /// constraints and unknowns leave the solver.
    void detachSubtree(View& view);
    void intrinsicSizeInvalidated(const View& view);

private:
    struct Vars {
        Vars() : Vars(layout::Variable::group<4>()) {}
        layout::Variable x, y, w, h;

    private:
        explicit Vars(std::array<layout::Variable, 4> v)
            : x(std::move(v[0])), y(std::move(v[1])), w(std::move(v[2])), h(std::move(v[3])) {}
    };
    struct ViewEntry {
        View* view = nullptr;
        Vars vars;
        bool pinned = false;
        Rect pinnedRect;
        std::vector<layout::Constraint> pins;
        Size intrinsic{-1, -1};
        std::vector<layout::Constraint> intrinsicConstraints;
        Rect solved;
    };
    struct GuideEntry {
        LayoutGuide* guide = nullptr;
        Vars vars;
        EdgeInsets insets;
        std::vector<layout::Constraint> ties;
    };
    struct ConstraintEntry {
        layout::Constraint solverConstraint;
    };

    void rebuild();
    ViewEntry* registerView(View* view);
    GuideEntry* registerGuide(LayoutGuide* guide);
    const Vars* varsFor(const LayoutItem& item);
    std::optional<layout::Constraint> translate(LayoutConstraint& c);
    void addToSolver(LayoutConstraint& c);
    void addRequired(const layout::Constraint& c, const char* what);
    void retryBroken();
    void pin(ViewEntry& entry);
    void refreshPin(ViewEntry& entry);
    void refreshIntrinsic(ViewEntry& entry);
    void setGuideTies(GuideEntry& entry);
    EdgeInsets solvedSafeAreaInsets(const View* owner) const;
    void breakConstraint(LayoutConstraint& c);

    View* host_;
    bool dirty_ = true;
    bool needsSolve_ = true;
    layout::Solver solver_;
    std::unordered_map<const View*, ViewEntry> views_;
    std::vector<const View*> viewOrder_;
    std::unordered_map<const LayoutGuide*, GuideEntry> guides_;
    std::unordered_map<const LayoutConstraint*, ConstraintEntry> constraints_;
    std::vector<LayoutConstraint*> constraintOrder_;
    std::vector<const View*> intrinsicStale_;
};

}  // namespace kartova::ui
