#include "ui/layout/LayoutConstraint.hpp"

#include "foundation/Log.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutEngine.hpp"
#include "ui/layout/LayoutGuide.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cstdio>

namespace kartova::ui {

const char* toString(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::notAnAttribute: return "notAnAttribute";
        case LayoutAttribute::left: return "left";
        case LayoutAttribute::right: return "right";
        case LayoutAttribute::top: return "top";
        case LayoutAttribute::bottom: return "bottom";
        case LayoutAttribute::leading: return "leading";
        case LayoutAttribute::trailing: return "trailing";
        case LayoutAttribute::width: return "width";
        case LayoutAttribute::height: return "height";
        case LayoutAttribute::centerX: return "centerX";
        case LayoutAttribute::centerY: return "centerY";
    }
    return "notAnAttribute";
}

const char* toString(LayoutRelation r) {
    switch (r) {
        case LayoutRelation::lessThanOrEqual: return "<=";
        case LayoutRelation::equal: return "==";
        case LayoutRelation::greaterThanOrEqual: return ">=";
    }
    return "==";
}

View* LayoutItem::hostView() const { return view ? view : guide ? guide->owningView() : nullptr; }

namespace {

View* commonAncestor(View* a, View* b) {
    for (View* v = a; v; v = v->superview()) {
        if (b->isDescendantOf(v)) return v;
    }
    return nullptr;
}

// A constrained view is usually named by a handful of constraints: room for them at once
// instead of growing one by one.
void addReference(View& view, LayoutConstraint* c) {
    auto& refs = view.ensureLayoutState().references;
    if (refs.capacity() == 0) refs.reserve(8);
    refs.push_back(c);
}

void eraseReference(View* view, LayoutConstraint* c) {
    if (!view) return;
    if (auto* state = view->layoutState()) {
        auto& refs = state->references;
        refs.erase(std::remove(refs.begin(), refs.end(), c), refs.end());
    }
}

std::string itemName(const LayoutItem& item) {
    char buffer[64];
    if (item.view) {
        const std::string& id = item.view->accessibilityIdentifier();
        if (!id.empty()) return id;
        std::snprintf(buffer, sizeof buffer, "%s:%p", item.view->typeName(), static_cast<const void*>(item.view));
        return buffer;
    }
    if (item.guide) {
        if (!item.guide->identifier().empty()) return item.guide->identifier();
        std::snprintf(buffer, sizeof buffer, "LayoutGuide:%p", static_cast<const void*>(item.guide));
        return buffer;
    }
    return "nil";
}

}  // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(LayoutItem firstItem, LayoutAttribute firstAttribute,
                                                         LayoutRelation relation, LayoutItem secondItem,
                                                         LayoutAttribute secondAttribute, double multiplier,
                                                         double constant) {
    // One allocation for the constraint and its count: a screen makes hundreds of them.
    struct Made : LayoutConstraint {};
    std::shared_ptr<LayoutConstraint> c = std::make_shared<Made>();
    c->first_ = firstItem;
    c->firstAttribute_ = firstAttribute;
    c->relation_ = relation;
    c->second_ = secondAttribute == LayoutAttribute::notAnAttribute ? LayoutItem{} : secondItem;
    c->secondAttribute_ = c->second_.empty() ? LayoutAttribute::notAnAttribute : secondAttribute;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(View* firstItem, LayoutAttribute firstAttribute,
                                                         LayoutRelation relation, View* secondItem,
                                                         LayoutAttribute secondAttribute, double multiplier,
                                                         double constant) {
    return make(LayoutItem{firstItem, nullptr}, firstAttribute, relation, LayoutItem{secondItem, nullptr},
                secondAttribute, multiplier, constant);
}

LayoutConstraint::~LayoutConstraint() = default;

std::shared_ptr<LayoutEngine> LayoutConstraint::engine() const {
    if (auto held = heldBy_.lock(); held && held->holds(*this)) return held;
    LayoutEngine* engine = LayoutEngine::forTree(*installedOn_, false);
    return engine ? engine->shared_from_this() : nullptr;
}

void LayoutConstraint::setConstant(double constant) {
    if (constant == constant_) return;
    constant_ = constant;
    if (!active_) return;
    if (const auto engine = this->engine()) engine->constantChanged(*this);
}

void LayoutConstraint::setPriority(float priority) {
    priority = std::clamp(priority, 1.0f, LayoutPriority::required);
    if (priority == priority_) return;
    priority_ = priority;
    if (!active_) return;
    if (const auto engine = this->engine()) engine->priorityChanged(*this);
}

void LayoutConstraint::setActive(bool active) {
    if (active == active_) return;
    if (active) {
        View* a = first_.hostView();
        View* b = second_.hostView();
        if (!a || firstAttribute_ == LayoutAttribute::notAnAttribute) {
            foundation::log(foundation::LogLevel::error, "Cannot activate a constraint without a first item: " + description());
            return;
        }
        View* ancestor = b ? commonAncestor(a, b) : a;
        if (!ancestor) {
            foundation::log(foundation::LogLevel::error,
                            "Cannot activate a constraint between items without a common ancestor: " + description());
            return;
        }
        active_ = true;
        broken_ = false;
        installedOn_ = ancestor;
        ancestor->ensureLayoutState().installed.push_back(shared_from_this());
        addReference(*a, this);
        if (b && b != a) addReference(*b, this);
        LayoutEngine::forTree(*ancestor, true)->constraintActivated(*this);
        return;
    }
    const auto keep = shared_from_this();
    if (const auto engine = this->engine()) engine->constraintDeactivated(*this);
    heldBy_.reset();
    if (auto* state = installedOn_->layoutState()) {
        auto& list = state->installed;
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    }
    View* a = first_.hostView();
    View* b = second_.hostView();
    eraseReference(a, this);
    if (b != a) eraseReference(b, this);
    active_ = false;
    broken_ = false;
    installedOn_ = nullptr;
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        if (c) c->setActive(true);
    }
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        if (c) c->setActive(false);
    }
}

std::string LayoutConstraint::description() const {
    std::string s;
    if (!identifier_.empty()) s += "'" + identifier_ + "' ";
    s += itemName(first_) + "." + toString(firstAttribute_) + " " + toString(relation_) + " ";
    char buffer[96];
    if (!second_.empty()) {
        s += itemName(second_) + "." + toString(secondAttribute_);
        if (multiplier_ != 1) {
            std::snprintf(buffer, sizeof buffer, " * %g", multiplier_);
            s += buffer;
        }
        if (constant_ != 0) {
            std::snprintf(buffer, sizeof buffer, " %c %g", constant_ < 0 ? '-' : '+', constant_ < 0 ? -constant_ : constant_);
            s += buffer;
        }
    } else {
        std::snprintf(buffer, sizeof buffer, "%g", constant_);
        s += buffer;
    }
    if (priority_ < LayoutPriority::required) {
        std::snprintf(buffer, sizeof buffer, " @%g", double(priority_));
        s += buffer;
    }
    return s;
}

// --- Anchors -------------------------------------------------------------------------------

std::shared_ptr<LayoutConstraint> LayoutAnchorBase::relate(LayoutRelation relation, const LayoutAnchorBase& other,
                                                           double multiplier, double constant) const {
    return LayoutConstraint::make(item_, attribute_, relation, other.item_, other.attribute_, multiplier, constant);
}

std::shared_ptr<LayoutConstraint> LayoutDimension::constraintEqualToConstant(double constant) const {
    return LayoutConstraint::make(item_, attribute_, LayoutRelation::equal, {}, LayoutAttribute::notAnAttribute, 1,
                                  constant);
}

std::shared_ptr<LayoutConstraint> LayoutDimension::constraintGreaterThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::make(item_, attribute_, LayoutRelation::greaterThanOrEqual, {},
                                  LayoutAttribute::notAnAttribute, 1, constant);
}

std::shared_ptr<LayoutConstraint> LayoutDimension::constraintLessThanOrEqualToConstant(double constant) const {
    return LayoutConstraint::make(item_, attribute_, LayoutRelation::lessThanOrEqual, {},
                                  LayoutAttribute::notAnAttribute, 1, constant);
}

LayoutGuide::~LayoutGuide() = default;

}  // namespace kartova::ui
