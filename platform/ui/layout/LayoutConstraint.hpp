#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kartova::ui {

class View;
class LayoutGuide;
class LayoutEngine;

enum class LayoutAttribute {
    notAnAttribute, left, right, top, bottom, leading, trailing, width, height, centerX, centerY
};
enum class LayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };
enum class LayoutConstraintAxis { horizontal = 0, vertical = 1 };

const char* toString(LayoutAttribute attribute);
const char* toString(LayoutRelation relation);

/// Priorities run from 1 to 1000; 1000 is required (hard), the rest are weighed against each
/// other.
struct LayoutPriority {
    static constexpr float required = 1000;
    static constexpr float defaultHigh = 750;
    static constexpr float defaultLow = 250;
    static constexpr float fittingSizeLevel = 50;
};

/// What a constraint relates: a view or a layout guide (never both).
struct LayoutItem {
    View* view = nullptr;
    LayoutGuide* guide = nullptr;

    bool empty() const { return !view && !guide; }
    /// The view the item lives in: the view itself, or the guide's owning view.
    View* hostView() const;
    friend bool operator==(const LayoutItem&, const LayoutItem&) = default;
};

/// first.attribute relation multiplier × second.attribute + constant, with a priority.
///
/// Activating installs the constraint on the nearest common ancestor of its items (listed in that
/// view's constraints()) and hands it to the layout engine of their view tree; frames follow at
/// the next layout pass. Changing the constant of an active constraint re-solves incrementally,
/// so a change followed by layoutIfNeeded() inside an animation block animates the new frames.
/// Items are not owned: a view that goes away deactivates the constraints that name it, and a
/// view taken out of its superview deactivates those that reach outside its subtree.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    static std::shared_ptr<LayoutConstraint> make(LayoutItem firstItem, LayoutAttribute firstAttribute,
                                                  LayoutRelation relation, LayoutItem secondItem,
                                                  LayoutAttribute secondAttribute, double multiplier = 1,
                                                  double constant = 0);
    /// The same with views, for brevity (secondItem may be nullptr with notAnAttribute).
    static std::shared_ptr<LayoutConstraint> make(View* firstItem, LayoutAttribute firstAttribute,
                                                  LayoutRelation relation, View* secondItem,
                                                  LayoutAttribute secondAttribute, double multiplier = 1,
                                                  double constant = 0);
    ~LayoutConstraint();
    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

    const LayoutItem& firstItem() const { return first_; }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    const LayoutItem& secondItem() const { return second_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    void setConstant(double constant);
    float priority() const { return priority_; }
    /// Clamped to 1...1000.
    void setPriority(float priority);
    bool isActive() const { return active_; }
    void setActive(bool active);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    /// True while active but left out of the solution because it contradicts required ones.
    bool isBroken() const { return broken_; }
    /// The view it is installed on while active.
    View* installedOn() const { return installedOn_; }

    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    /// "<identifier> first.attr == second.attr * m + c @p", for logs.
    std::string description() const;

private:
    LayoutConstraint() = default;
    friend class LayoutEngine;
    friend struct LayoutConstraintAccess;

    /// The engine to tell of a change: the one holding it, or else its tree's.
    std::shared_ptr<LayoutEngine> engine() const;

    LayoutItem first_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::notAnAttribute;
    LayoutRelation relation_ = LayoutRelation::equal;
    LayoutItem second_;
    LayoutAttribute secondAttribute_ = LayoutAttribute::notAnAttribute;
    double multiplier_ = 1;
    double constant_ = 0;
    float priority_ = LayoutPriority::required;
    bool active_ = false;
    bool broken_ = false;
    View* installedOn_ = nullptr;
    /// The engine whose solver has it: while a tree is being joined to another, that can be the
    /// old tree's engine, not the one of the tree it is installed in now.
    std::weak_ptr<LayoutEngine> heldBy_;
    std::string identifier_;
};

using LayoutConstraints = std::vector<std::shared_ptr<LayoutConstraint>>;

}  // namespace kartova::ui
