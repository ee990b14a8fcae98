#include "ui/layout/StackView.hpp"

#include "ui/layout/LayoutGuide.hpp"

#include <algorithm>

namespace kartova::ui {

namespace {
// Below every ordinary priority: only decides the stack's own size when nothing else does.
constexpr float kFitPriority = 49;
// A hidden view's collapse gives way to its own required size instead of breaking it.
constexpr float kCollapsePriority = 999;
}  // namespace

StackView::StackView() = default;

StackView::StackView(const Rect& frame) : View(frame) {}

StackView::~StackView() = default;

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) {
    insertArrangedSubview(view, arranged_.size());
}

void StackView::insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this) return;
    const auto existing = std::find(arranged_.begin(), arranged_.end(), view);
    if (existing != arranged_.end()) arranged_.erase(existing);
    index = std::min(index, arranged_.size());
    arranged_.insert(arranged_.begin() + std::ptrdiff_t(index), view);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (view->superview() != this) addSubview(view);
    arrange();
}

void StackView::removeArrangedSubview(const View* view) {
    const auto it = std::find_if(arranged_.begin(), arranged_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == arranged_.end()) return;
    arranged_.erase(it);
    arrange();
}

void StackView::setAxis(LayoutConstraintAxis axis) {
    if (axis == axis_) return;
    axis_ = axis;
    arrange();
}

void StackView::setDistribution(StackViewDistribution distribution) {
    if (distribution == distribution_) return;
    distribution_ = distribution;
    arrange();
}

void StackView::setAlignment(StackViewAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    arrange();
}

void StackView::setSpacing(double spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    arrange();
}

void StackView::subviewHiddenDidChange(View* subview) {
    if (std::any_of(arranged_.begin(), arranged_.end(), [&](const auto& v) { return v.get() == subview; })) arrange();
}

void StackView::willRemoveSubview(View* subview) {
    View::willRemoveSubview(subview);
    removeArrangedSubview(subview);
}

void StackView::arrange() {
    LayoutConstraint::deactivate(arrangement_);
    arrangement_.clear();
    for (const auto& spacer : spacers_) removeLayoutGuide(spacer.get());
    spacers_.clear();

    const bool horizontal = axis_ == LayoutConstraintAxis::horizontal;
    using A = LayoutAttribute;
    using R = LayoutRelation;
    const A lead = horizontal ? A::leading : A::top;
    const A trail = horizontal ? A::trailing : A::bottom;
    const A length = horizontal ? A::width : A::height;
    const A crossLead = horizontal ? A::top : A::leading;
    const A crossTrail = horizontal ? A::bottom : A::trailing;
    const A crossCenter = horizontal ? A::centerY : A::centerX;
    const A crossLength = horizontal ? A::height : A::width;
    const LayoutItem self{this, nullptr};
    const auto rel = [&](LayoutItem a, A aa, R r, LayoutItem b, A ba, double constant = 0,
                         float priority = LayoutPriority::required, const char* id = "stack") {
        auto c = LayoutConstraint::make(a, aa, r, b, ba, 1, constant);
        c->setPriority(priority);
        c->setIdentifier(id);
        arrangement_.push_back(std::move(c));
    };

    std::vector<View*> visible;
    for (const auto& v : arranged_) {
        if (v->superview() != this) continue;
        if (v->isHidden()) {
            const LayoutItem item{v.get(), nullptr};
            rel(item, lead, R::equal, self, lead, 0, LayoutPriority::required, "stack-hiding");
            rel(item, length, R::equal, {}, A::notAnAttribute, 0, kCollapsePriority, "stack-hiding");
            rel(item, crossLead, R::equal, self, crossLead, 0, LayoutPriority::required, "stack-hiding");
        } else {
            visible.push_back(v.get());
        }
    }
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const LayoutItem item{visible[i], nullptr};
        if (i == 0) {
            rel(item, lead, R::equal, self, lead, 0, LayoutPriority::required, "stack-canvas-connection");
        } else {
            const LayoutItem previous{visible[i - 1], nullptr};
            if (distribution_ == StackViewDistribution::equalSpacing) {
                auto spacer = std::make_shared<LayoutGuide>();
                spacer->setIdentifier("stack-spacer");
                addLayoutGuide(spacer);
                spacers_.push_back(spacer);
                const LayoutItem gap{nullptr, spacer.get()};
                rel(gap, lead, R::equal, previous, trail, 0, LayoutPriority::required, "stack-spacing");
                rel(item, lead, R::equal, gap, trail, 0, LayoutPriority::required, "stack-spacing");
                rel(gap, length, R::greaterThanOrEqual, {}, A::notAnAttribute, spacing_, LayoutPriority::required,
                    "stack-spacing");
                if (spacers_.size() > 1) {
                    rel(gap, length, R::equal, {nullptr, spacers_.front().get()}, length, 0, LayoutPriority::required,
                        "stack-fill-equal");
                }
                rel(gap, crossLead, R::equal, self, crossLead, 0, LayoutPriority::required, "stack-spacer");
                rel(gap, crossLength, R::equal, {}, A::notAnAttribute, 0, LayoutPriority::required, "stack-spacer");
            } else {
                rel(item, lead, R::equal, previous, trail, spacing_, LayoutPriority::required, "stack-spacing");
            }
            if (distribution_ == StackViewDistribution::fillEqually) {
                rel(item, length, R::equal, {visible.front(), nullptr}, length, 0, LayoutPriority::required,
                    "stack-fill-equally");
            }
        }
        if (i + 1 == visible.size()) {
            rel(self, trail, R::equal, item, trail, 0, LayoutPriority::required, "stack-canvas-connection");
        }
        switch (alignment_) {
            case StackViewAlignment::fill:
                rel(item, crossLead, R::equal, self, crossLead, 0, LayoutPriority::required, "stack-alignment");
                rel(self, crossTrail, R::equal, item, crossTrail, 0, LayoutPriority::required, "stack-alignment");
                break;
            case StackViewAlignment::leading:
                rel(item, crossLead, R::equal, self, crossLead, 0, LayoutPriority::required, "stack-alignment");
                rel(self, crossTrail, R::greaterThanOrEqual, item, crossTrail, 0, LayoutPriority::required,
                    "stack-alignment");
                break;
            case StackViewAlignment::trailing:
                rel(self, crossTrail, R::equal, item, crossTrail, 0, LayoutPriority::required, "stack-alignment");
                rel(item, crossLead, R::greaterThanOrEqual, self, crossLead, 0, LayoutPriority::required,
                    "stack-alignment");
                break;
            case StackViewAlignment::center:
                rel(item, crossCenter, R::equal, self, crossCenter, 0, LayoutPriority::required, "stack-alignment");
                rel(item, crossLead, R::greaterThanOrEqual, self, crossLead, 0, LayoutPriority::required,
                    "stack-alignment");
                break;
        }
    }
    if (alignment_ != StackViewAlignment::fill && !visible.empty()) {
        rel(self, crossLength, R::equal, {}, A::notAnAttribute, 0, kFitPriority, "stack-canvas-fit");
    }
    LayoutConstraint::activate(arrangement_);
    setNeedsLayout();
}

}  // namespace kartova::ui
