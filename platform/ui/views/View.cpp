#include "ui/views/View.hpp"
#include "ui/views/detail/AppearanceDefaults.hpp"

#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/Runtime.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutEngine.hpp"
#include "ui/views/detail/AnimationContext.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace kartova::ui {

namespace {

std::vector<std::weak_ptr<View>>& layoutRequests() {
    static std::vector<std::weak_ptr<View>> requests;
    return requests;
}

void installHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime::shared().setLayoutPass([] { View::runLayoutPass(); });
    Runtime::shared().setDisplayFilter([](const Layer& layer) {
        const Layer* root = layer.rootLayer();
        return root->delegate() != nullptr && dynamic_cast<Window*>(root->delegate()) != nullptr;
    });
}

void removeAnimationsRecursively(Layer& layer) {
    layer.removeAllAnimations();
    if (layer.mask()) removeAnimationsRecursively(*layer.mask());
    for (const auto& sub : layer.sublayers()) removeAnimationsRecursively(*sub);
}

// Autoresizing along one axis: the flexible parts share the change in proportion to their size
// (equally when they are all zero).
void resizeAxis(double& origin, double& size, double oldExtent, double newExtent, bool flexMin, bool flexSize,
                bool flexMax) {
    const double delta = newExtent - oldExtent;
    if (delta == 0 || !(flexMin || flexSize || flexMax)) return;
    const double minPart = origin, sizePart = size, maxPart = oldExtent - origin - size;
    double total = (flexMin ? minPart : 0) + (flexSize ? sizePart : 0) + (flexMax ? maxPart : 0);
    const int count = int(flexMin) + int(flexSize) + int(flexMax);
    const auto share = [&](bool flex, double part) {
        if (!flex) return 0.0;
        return total != 0 ? delta * part / total : delta / count;
    };
    const double dMin = share(flexMin, minPart), dSize = share(flexSize, sizePart);
    origin += dMin;
    size += dSize;
}

}  // namespace

MediaTimingFunction timingFunctionFor(AnimationCurve curve) {
    switch (curve) {
        case AnimationCurve::easeInOut: return MediaTimingFunction::easeInEaseOut();
        case AnimationCurve::easeIn: return MediaTimingFunction::easeIn();
        case AnimationCurve::easeOut: return MediaTimingFunction::easeOut();
        case AnimationCurve::linear: return MediaTimingFunction::linear();
    }
    return MediaTimingFunction::linear();
}

View::View() : View(Layer::create(), {}) {}

View::View(const Rect& frame) : View(Layer::create(), frame) {}

View::View(std::shared_ptr<Layer> layer, const Rect& frame) : layer_(std::move(layer)) {
    installHooks();
    layer_->setDelegate(this);
    // A view made inside an animation block starts where it is told, without animating there.
    if (frame != Rect{}) performWithoutAnimation([&] { layer_->setFrame(frame); });
    layer_->setNeedsDisplay();  // drawn once it is on screen
}

View::~View() {
    layout::viewDestroyed(*this);
    layer_->setDelegate(nullptr);
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& r : recognizers_) r->detachFromView(this);
}

// --- Geometry ------------------------------------------------------------------------------

void View::setFrame(const Rect& frame) {
    const Size old = bounds().size;
    layer_->setFrame(frame);
    if (bounds().size != old) boundsSizeChanged(old);
}

void View::setBounds(const Rect& b) {
    const Rect old = bounds();
    if (old == b) return;
    layer_->setBounds(b);
    if (b.size != old.size) {
        boundsSizeChanged(old.size);
    } else {
        setNeedsLayout();  // a moved origin (scrolling) lays the content out again
    }
}

void View::setCenter(const Point& c) { layer_->setPosition(c); }

void View::setTransform(const AffineTransform& t) { layer_->setAffineTransform(t); }

void View::setTransform3D(const Transform3D& t) { layer_->setTransform(t); }

void View::boundsSizeChanged(const Size& oldSize) {
    if (autoresizesSubviews_) {
        const Size newSize = bounds().size;
        for (auto& sub : subviews_) {
            const unsigned m = sub->autoresizingMask_;
            if (m == autoresizingNone || !sub->translatesAutoresizingMaskIntoConstraints()) continue;
            Rect f = sub->frame();
            resizeAxis(f.origin.x, f.size.width, oldSize.width, newSize.width, m & flexibleLeftMargin,
                       m & flexibleWidth, m & flexibleRightMargin);
            resizeAxis(f.origin.y, f.size.height, oldSize.height, newSize.height, m & flexibleTopMargin,
                       m & flexibleHeight, m & flexibleBottomMargin);
            sub->setFrame(f);
        }
    }
    setNeedsLayout();
    if (contentMode_ == ContentMode::redraw) setNeedsDisplay();
}

// --- Appearance ----------------------------------------------------------------------------

void View::setAlpha(double alpha) { layer_->setOpacity(alpha); }

void View::setHidden(bool hidden) {
    const bool was = isHidden();
    layer_->setHidden(hidden);
    if (was != hidden && superview_) superview_->subviewHiddenDidChange(this);
}

void View::setBackgroundColor(std::optional<Color> color) { layer_->setBackgroundColor(color); }

Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_) {
        if (v->tintColor_) return *v->tintColor_;
    }
    return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> color) {
    if (tintColor_ == color) return;
    tintColor_ = color;
    notifyTintChanged();
}

void View::notifyTintChanged() {
    tintColorDidChange();
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
        if (!sub->tintColor_) sub->notifyTintChanged();
    }
}

namespace {

std::map<std::string, SemanticContentAttribute>& appearanceSemantics() {
    static auto* defaults = new std::map<std::string, SemanticContentAttribute>;
    return *defaults;
}

}  // namespace

void detail::resetAppearanceSemantics() { appearanceSemantics().clear(); }

void View::setAppearanceSemanticContentAttribute(const std::string& typeName, SemanticContentAttribute a) {
    if (a == SemanticContentAttribute::unspecified) {
        appearanceSemantics().erase(typeName);
    } else {
        appearanceSemantics()[typeName] = a;
    }
}

SemanticContentAttribute View::semanticContentAttribute() const {
    if (semanticSet_) return semantic_;
    const auto& defaults = appearanceSemantics();
    if (defaults.empty()) return semantic_;
    const auto found = defaults.find(typeName());
    return found == defaults.end() ? semantic_ : found->second;
}

LayoutDirection View::effectiveUserInterfaceLayoutDirection() const {
    for (const View* v = this; v; v = v->superview_) {
        const auto semantic = v->semanticContentAttribute();
        if (semantic == SemanticContentAttribute::forceRightToLeft) return LayoutDirection::rightToLeft;
        if (semantic == SemanticContentAttribute::forceLeftToRight) return LayoutDirection::leftToRight;
    }
    return LayoutDirection::leftToRight;
}

void View::setMaskView(std::shared_ptr<View> mask) {
    maskView_ = std::move(mask);
    layer_->setMask(maskView_ ? maskView_->layer_ : nullptr);
}

EdgeInsets View::safeAreaInsets() const {
    const Window* w = window();
    if (!w) return {};
    const EdgeInsets insets = w->windowSafeAreaInsets();
    const Rect inWindow = convertRectTo(bounds(), nullptr);
    const Rect wb = w->bounds();
    return {std::max(0.0, insets.top - inWindow.minY()), std::max(0.0, insets.left - inWindow.minX()),
            std::max(0.0, inWindow.maxY() - (wb.maxY() - insets.bottom)),
            std::max(0.0, inWindow.maxX() - (wb.maxX() - insets.right))};
}

// --- Hierarchy -----------------------------------------------------------------------------

Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

void View::addSubview(const std::shared_ptr<View>& view) { attachSubview(view, std::size_t(-1)); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attachSubview(view, index); }

namespace {

// Index of `sibling` among `subviews` not counting `moving` (attachSubview takes the moving view
// out before it inserts).
std::optional<std::size_t> indexWithout(const std::vector<std::shared_ptr<View>>& subviews, const View* sibling,
                                        const View* moving) {
    std::size_t i = 0;
    for (const auto& v : subviews) {
        if (v.get() == moving) continue;
        if (v.get() == sibling) return i;
        ++i;
    }
    return std::nullopt;
}

}  // namespace

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    if (!view) return;
    const auto at = indexWithout(subviews_, sibling, view.get());
    attachSubview(view, at ? *at + 1 : std::size_t(-1));
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    if (!view) return;
    const auto at = indexWithout(subviews_, sibling, view.get());
    attachSubview(view, at ? *at : 0);
}

void View::bringSubviewToFront(const View* view) {
    const auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    attachSubview(*it, std::size_t(-1));
}

void View::sendSubviewToBack(const View* view) {
    const auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    attachSubview(*it, 0);
}

void View::exchangeSubviews(std::size_t a, std::size_t b) {
    if (a >= subviews_.size() || b >= subviews_.size() || a == b) return;
    std::swap(subviews_[a], subviews_[b]);
    // Rebuild the order of the subview layers among the layer's sublayers.
    auto la = subviews_[a]->layer_, lb = subviews_[b]->layer_;
    const auto ia = layer_->indexOfSublayer(lb.get()), ib = layer_->indexOfSublayer(la.get());
    if (ia && ib) {
        layer_->insertSublayer(la, *ia);
        layer_->insertSublayer(lb, *ib);
    }
}

std::size_t View::layerIndexForSubviewIndex(std::size_t index) const {
    // Before the layer of the next subview, else on top of everything.
    if (index + 1 < subviews_.size()) {
        if (auto at = layer_->indexOfSublayer(subviews_[index + 1]->layer_.get())) return *at;
    }
    return layer_->sublayers().size();
}

void View::attachSubview(std::shared_ptr<View> view, std::size_t index) {
    // By value: callers pass elements of subviews_, which this reorders.
    if (!view || view.get() == this) return;
    if (view->superview_ == this) {
        subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
        view->layer_->removeFromSuperlayer();
        layer_->insertSublayer(view->layer_, layerIndexForSubviewIndex(index));
        return;
    }
    if (view->superview_ && layout::inUse()) layout::willLeaveTree(*view);
    Window* oldWindow = view->window();
    Window* newWindow = window();
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow);
    if (View* old = view->superview_) {
        old->willRemoveSubview(view.get());
        old->subviews_.erase(std::find(old->subviews_.begin(), old->subviews_.end(), view));
        view->superview_ = nullptr;
        old->setNeedsLayout();
    }
    view->layer_->removeFromSuperlayer();
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
    view->superview_ = this;
    layer_->insertSublayer(view->layer_, layerIndexForSubviewIndex(index));
    if (oldWindow != newWindow) {
        if (oldWindow) removeAnimationsRecursively(*view->layer_);
        view->notifyDidMoveToWindow(oldWindow);
    }
    if (layout::inUse()) layout::didChangeTree(*view);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    if (view->needsLayout_ || view->subtreeNeedsLayout_) view->markAncestorsForLayout();
    setNeedsLayout();
}

void View::removeFromSuperview() {
    if (!superview_) return;
    const auto keep = shared_from_this();
    if (layout::inUse()) layout::willLeaveTree(*this);
    View* parent = superview_;
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(nullptr);
    parent->willRemoveSubview(this);
    parent->subviews_.erase(
        std::find_if(parent->subviews_.begin(), parent->subviews_.end(), [this](const auto& v) { return v.get() == this; }));
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    if (oldWindow) {
        removeAnimationsRecursively(*layer_);
        notifyDidMoveToWindow(oldWindow);
    }
    if (layout::inUse()) layout::didChangeTree(*this);
    didMoveToSuperview();
    parent->setNeedsLayout();
}

void View::notifyWillMoveToWindow(Window* newWindow) {
    willMoveToWindow(newWindow);
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyWillMoveToWindow(newWindow);
}

void View::notifyDidMoveToWindow(Window* /*oldWindow*/) {
    if (window()) {
        if (needsLayout_ || subtreeNeedsLayout_) {
            if (auto self = weak_from_this(); !self.expired()) layoutRequests().push_back(self);
            Runtime::shared().requestTurn();
        }
        // This view's layer and its plain sublayers; subviews do their own below.
        std::vector<std::shared_ptr<Layer>> pending{layer_};
        while (!pending.empty()) {
            auto layer = std::move(pending.back());
            pending.pop_back();
            if (layer->needsDisplay()) Runtime::shared().registerLayerForDisplay(layer);
            for (const auto& sub : layer->sublayers()) {
                if (!sub->delegate()) pending.push_back(sub);
            }
        }
    }
    didMoveToWindow();
    if (const EdgeInsets insets = safeAreaInsets(); insets != lastSafeAreaInsets_) {
        lastSafeAreaInsets_ = insets;
        safeAreaInsetsDidChange();
    }
    // The owning controller hears first, so its appearance calls precede its children's.
    if (owningResponder_) owningResponder_->ownedViewDidMoveToWindow(window());
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyDidMoveToWindow(nullptr);
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

View* View::viewWithTag(long tag) {
    if (tag_ == tag) return this;
    for (auto& sub : subviews_) {
        if (View* found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// --- Layout and display --------------------------------------------------------------------

void View::layoutSubviews() {}

void View::markAncestorsForLayout() {
    for (View* v = superview_; v && !v->subtreeNeedsLayout_; v = v->superview_) v->subtreeNeedsLayout_ = true;
}

void View::setNeedsLayout() {
    const bool wasDirty = needsLayout_;
    needsLayout_ = true;
    markAncestorsForLayout();
    if (!wasDirty) {
        if (auto self = weak_from_this(); !self.expired()) layoutRequests().push_back(std::move(self));
    }
    Runtime::shared().requestTurn();
}

void View::layoutIfNeeded() {
    View* top = this;
    for (View* v = superview_; v; v = v->superview_) {
        if (v->needsLayout_) top = v;
    }
    top->layoutSubtree();
}

void View::layoutSubtree() {
    if (!needsLayout_ && !subtreeNeedsLayout_) return;
    subtreeNeedsLayout_ = false;
    if (needsLayout_) {
        needsLayout_ = false;
        if (const EdgeInsets insets = safeAreaInsets(); insets != lastSafeAreaInsets_) {
            lastSafeAreaInsets_ = insets;
            safeAreaInsetsDidChange();
        }
        if (owningResponder_) owningResponder_->ownedViewWillLayoutSubviews();
        // Constrained subviews get their solved frames first, so layoutSubviews can adjust them.
        if (layout::inUse()) layout::prepareLayout(*this);
        layoutSubviews();
        if (owningResponder_) owningResponder_->ownedViewDidLayoutSubviews();
    }
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutSubtree();
}

void View::runLayoutPass() {
    // Layout may ask for more layout; a bounded number of rounds keeps a view that always
    // dirties itself from hanging the queue.
    for (int round = 0; round < 16 && !layoutRequests().empty(); ++round) {
        auto requests = std::move(layoutRequests());
        layoutRequests().clear();
        std::vector<std::shared_ptr<View>> later;
        for (auto& w : requests) {
            auto view = w.lock();
            if (!view) continue;
            if (!view->window()) continue;  // laid out when it reaches a window
            View* root = view.get();
            while (root->superview_) root = root->superview_;
            root->layoutSubtree();
        }
    }
}

void View::setNeedsDisplay() {
    dirtyRect_ = bounds();
    layer_->setNeedsDisplay();
}

void View::setNeedsDisplayInRect(const Rect& rect) {
    dirtyRect_ = dirtyRect_ ? dirtyRect_->unionWith(rect) : rect;
    layer_->setNeedsDisplay();
}

void View::draw(const Rect& /*rect*/) {}

bool View::displayLayer(Layer& /*layer*/) {
    ++drawCount_;
    const Rect rect = dirtyRect_.value_or(bounds());
    dirtyRect_.reset();
    draw(rect);
    return true;
}

void View::layoutSublayersOfLayer(Layer& /*layer*/) {}

Size View::sizeThatFits(const Size& /*size*/) const { return bounds().size; }

void View::sizeToFit() {
    const Size fitting = sizeThatFits(bounds().size);
    Rect f = frame();
    f.size = fitting;
    setFrame(f);
}

void View::invalidateIntrinsicContentSize() {
    if (layout::inUse()) layout::intrinsicSizeInvalidated(*this);
    if (superview_) superview_->setNeedsLayout();
}

// --- Constraints ---------------------------------------------------------------------------

layout::ViewLayoutState& View::ensureLayoutState() {
    if (!layoutState_) layoutState_ = std::make_unique<layout::ViewLayoutState>();
    return *layoutState_;
}

bool View::translatesAutoresizingMaskIntoConstraints() const { return !layoutState_ || layoutState_->translates; }

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translatesAutoresizingMaskIntoConstraints() == translates) return;
    ensureLayoutState().translates = translates;
    if (auto engine = layoutState_->registeredIn.lock()) engine->markDirty();
}

LayoutConstraints View::constraints() const { return layoutState_ ? layoutState_->installed : LayoutConstraints{}; }

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (constraint) constraint->setActive(true);
}

void View::addConstraints(const LayoutConstraints& constraints) { LayoutConstraint::activate(constraints); }

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (constraint && constraint->installedOn() == this) constraint->setActive(false);
}

void View::removeConstraints(const LayoutConstraints& constraints) {
    for (const auto& c : constraints) removeConstraint(c);
}

float View::contentHuggingPriority(LayoutConstraintAxis axis) const {
    return layoutState_ ? layoutState_->hugging[int(axis)] : LayoutPriority::defaultLow;
}

void View::setContentHuggingPriority(float priority, LayoutConstraintAxis axis) {
    ensureLayoutState().hugging[int(axis)] = priority;
    if (auto engine = layoutState_->registeredIn.lock()) engine->markDirty();
}

float View::contentCompressionResistancePriority(LayoutConstraintAxis axis) const {
    return layoutState_ ? layoutState_->compression[int(axis)] : LayoutPriority::defaultHigh;
}

void View::setContentCompressionResistancePriority(float priority, LayoutConstraintAxis axis) {
    ensureLayoutState().compression[int(axis)] = priority;
    if (auto engine = layoutState_->registeredIn.lock()) engine->markDirty();
}

const std::shared_ptr<LayoutGuide>& View::safeAreaLayoutGuide() {
    auto& state = ensureLayoutState();
    if (!state.safeArea) {
        state.safeArea = std::make_shared<LayoutGuide>(LayoutGuide::Kind::safeArea);
        state.safeArea->setIdentifier("safeAreaLayoutGuide");
        state.safeArea->owningView_ = this;
    }
    return state.safeArea;
}

const std::shared_ptr<LayoutGuide>& View::topLayoutGuide() {
    auto& state = ensureLayoutState();
    if (!state.topGuide) {
        state.topGuide = std::make_shared<LayoutGuide>(LayoutGuide::Kind::topLayoutGuide);
        state.topGuide->setIdentifier("topLayoutGuide");
        state.topGuide->owningView_ = this;
    }
    return state.topGuide;
}

void View::addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide) {
    if (!guide || guide->owningView_ == this) return;
    if (guide->owningView_) guide->owningView_->removeLayoutGuide(guide.get());
    guide->owningView_ = this;
    ensureLayoutState().guides.push_back(guide);
}

void View::removeLayoutGuide(const LayoutGuide* guide) {
    if (!layoutState_) return;
    auto& guides = layoutState_->guides;
    const auto it = std::find_if(guides.begin(), guides.end(), [&](const auto& g) { return g.get() == guide; });
    if (it == guides.end()) return;
    const auto keep = *it;
    LayoutConstraints naming;
    for (LayoutConstraint* c : layoutState_->references) {
        if (c->firstItem().guide == guide || c->secondItem().guide == guide) naming.push_back(c->shared_from_this());
    }
    LayoutConstraint::deactivate(naming);
    guides.erase(std::find(guides.begin(), guides.end(), keep));
    keep->owningView_ = nullptr;
    if (auto engine = layoutState_->registeredIn.lock()) engine->markDirty();
}

std::vector<std::shared_ptr<LayoutGuide>> View::layoutGuides() const {
    return layoutState_ ? layoutState_->guides : std::vector<std::shared_ptr<LayoutGuide>>{};
}

// --- Coordinates and hit testing -----------------------------------------------------------

namespace {

const Layer* spaceOf(const View* self, const View* other) {
    if (other) return &other->layer();
    if (const Window* w = self->window()) return &w->layer();
    return self->layer().rootLayer();
}

}  // namespace

Point View::convertPointTo(const Point& p, const View* view) const {
    return layer_->convertPoint(p, spaceOf(this, view));
}

Point View::convertPointFrom(const Point& p, const View* view) const {
    return layer_->convertPointFrom(p, spaceOf(this, view));
}

Rect View::convertRectTo(const Rect& r, const View* view) const { return layer_->convertRect(r, spaceOf(this, view)); }

Rect View::convertRectFrom(const Rect& r, const View* view) const {
    return spaceOf(this, view)->convertRect(r, layer_.get());
}

bool View::isAnimatingWithoutInteraction() const {
    for (const auto& [key, animation] : layer_->animationEntries()) {
        if (animation->runtime.blocksInteraction && !animation->runtime.stopped) return true;
    }
    return false;
}

View* View::hitTest(const Point& point, const Event* event) {
    if (!userInteractionEnabled_ || isHidden() || alpha() < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    if (isAnimatingWithoutInteraction()) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* sub = it->get();
        const Point local = sub->layer_->convertPointFrom(point, layer_.get());
        if (View* hit = sub->hitTest(local, event)) return hit;
    }
    return this;
}

bool View::pointInside(const Point& point, const Event* /*event*/) const { return bounds().contains(point); }

Responder* View::nextResponder() const {
    if (owningResponder_) return owningResponder_;
    return superview_;
}

// --- Gesture recognisers -------------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (recognizer->view() == this) return;
    if (View* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizers_.push_back(recognizer);
    recognizer->attachToView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    const auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                                 [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    auto keep = *it;
    recognizers_.erase(it);
    keep->detachFromView(this);
}

// --- Attached state ------------------------------------------------------------------------

std::any* View::attached(const void* key) {
    const auto it = attached_.find(key);
    return it == attached_.end() ? nullptr : &it->second;
}

void View::attach(const void* key, std::any value) { attached_[key] = std::move(value); }

void View::detach(const void* key) { attached_.erase(key); }

// --- Animation -----------------------------------------------------------------------------

namespace detail {

std::vector<AnimationContext>& animationContexts() {
    static std::vector<AnimationContext> contexts;
    return contexts;
}

std::shared_ptr<Animation> makeViewAnimation(const AnimationContext& ctx, Layer& layer, std::string_view key,
                                             const AnimValue& from, const AnimValue& to) {
    std::shared_ptr<BasicAnimation> animation;
    if (ctx.kind == AnimationContext::Kind::spring) {
        auto spring = std::make_shared<SpringAnimation>(std::string(key));
        // A damped oscillator tuned to settle (within 0.1 %) at the block's duration.
        const double zeta = std::clamp(ctx.dampingRatio, 0.01, 1.0);
        const double d = std::max(ctx.duration, 1e-3);
        const double w0 = zeta < 1 ? std::log(1000.0) / (zeta * d) : 9.2335 / d;
        spring->mass = 1;
        spring->stiffness = w0 * w0;
        spring->damping = 2 * zeta * w0;
        spring->initialVelocity = ctx.velocity;
        animation = spring;
    } else {
        animation = std::make_shared<BasicAnimation>(std::string(key));
        if (ctx.customTiming) {
            animation->timingFunction = ctx.customTiming;
        } else {
            animation->timingFunction = timingFunctionFor(static_cast<AnimationCurve>((ctx.options >> 16) & 3));
        }
    }
    animation->fromValue = from;
    animation->toValue = to;
    animation->duration = ctx.duration;
    if (ctx.delay > 0) {
        animation->beginTime = layer.currentTime() + ctx.delay;
        animation->fillMode = FillMode::backwards;
    }
    if (ctx.options & animationRepeat) animation->repeatCount = kRepeatForever;
    if (ctx.options & animationAutoreverse) animation->autoreverses = true;
    if (ctx.holdAtEnd) {
        animation->removedOnCompletion = false;
        animation->fillMode = ctx.delay > 0 ? FillMode::both : FillMode::forwards;
    }
    animation->runtime.blocksInteraction = !(ctx.options & animationAllowUserInteraction);
    return animation;
}

}  // namespace detail

std::optional<std::shared_ptr<Animation>> View::actionForLayer(Layer& layer, std::string_view key,
                                                               const AnimValue& oldValue) {
    auto& contexts = detail::animationContexts();
    // Layers of views never animate by themselves; only inside an animation block.
    if (contexts.empty()) return std::shared_ptr<Animation>{};
    const auto& ctx = contexts.back();
    if (ctx.kind == detail::AnimationContext::Kind::disabled || ctx.duration <= 0) return std::shared_ptr<Animation>{};
    const AnimValue current = layer.value(key);
    if (!hasValue(current) || std::holds_alternative<bool>(current)) return std::shared_ptr<Animation>{};

    if (ctx.kind == detail::AnimationContext::Kind::keyframes) {
        ctx.records->push_back({layer.weak_from_this(), std::string(key), oldValue, current, ctx.keyframeStart,
                                ctx.keyframeDuration});
        return std::shared_ptr<Animation>{};
    }
    AnimValue from = oldValue;
    if ((ctx.options & animationBeginFromCurrentState) && layer.animation(key)) from = layer.presentationValue(key);
    if (ctx.capture) ctx.capture->emplace_back(layer.weak_from_this(), std::string(key));
    return detail::makeViewAnimation(ctx, layer, key, from, current);
}

namespace {

void runBlock(detail::AnimationContext ctx, const View::Block& animations, View::Completion completion) {
    Transaction::begin();
    Transaction::setCompletion(completion ? std::move(completion) : [](bool) {});
    detail::animationContexts().push_back(std::move(ctx));
    if (animations) animations();
    detail::animationContexts().pop_back();
    Transaction::commit();
}

}  // namespace

void View::animate(double duration, const Block& animations, Completion completion) {
    animate(duration, 0, animationNoOptions, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const Block& animations, Completion completion) {
    detail::AnimationContext ctx;
    ctx.duration = duration;
    ctx.delay = delay;
    ctx.options = options;
    runBlock(std::move(ctx), animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double velocity, unsigned options,
                             const Block& animations, Completion completion) {
    detail::AnimationContext ctx;
    ctx.kind = detail::AnimationContext::Kind::spring;
    ctx.duration = duration;
    ctx.delay = delay;
    ctx.options = options;
    ctx.dampingRatio = dampingRatio;
    ctx.velocity = velocity;
    runBlock(std::move(ctx), animations, std::move(completion));
}

void View::animateKeyframes(double duration, double delay, unsigned options, const Block& animations,
                            Completion completion) {
    std::vector<detail::KeyframeRecord> records;
    detail::AnimationContext ctx;
    ctx.kind = detail::AnimationContext::Kind::keyframes;
    ctx.duration = duration;
    ctx.delay = delay;
    ctx.options = options;
    ctx.records = &records;
    Transaction::begin();
    Transaction::setCompletion(completion ? std::move(completion) : [](bool) {});
    detail::animationContexts().push_back(ctx);
    if (animations) animations();
    detail::animationContexts().pop_back();

    // One key-frame animation per layer and key: hold, then move in each keyframe's window.
    std::map<std::pair<const Layer*, std::string>, std::vector<const detail::KeyframeRecord*>> byKey;
    std::vector<std::pair<const Layer*, std::string>> order;
    for (const auto& r : records) {
        auto layer = r.layer.lock();
        if (!layer) continue;
        auto k = std::make_pair(layer.get(), r.key);
        if (!byKey.count(k)) order.push_back(k);
        byKey[k].push_back(&r);
    }
    if (duration > 0) {
        for (const auto& k : order) {
            auto& list = byKey[k];
            std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->start < b->start; });
            auto layer = list.front()->layer.lock();
            KeyframeAnimation animation(k.second);
            animation.keyTimes.push_back(0);
            animation.values.push_back(list.front()->from);
            for (const auto* r : list) {
                const double start = std::clamp(r->start, 0.0, 1.0);
                const double end = std::clamp(r->start + r->duration, start, 1.0);
                if (start > animation.keyTimes.back()) {
                    animation.keyTimes.push_back(start);
                    animation.values.push_back(animation.values.back());
                }
                animation.keyTimes.push_back(end);
                animation.values.push_back(r->to);
            }
            if (animation.keyTimes.back() < 1) {
                animation.keyTimes.push_back(1);
                animation.values.push_back(animation.values.back());
            }
            animation.duration = duration;
            if (delay > 0) {
                animation.beginTime = layer->currentTime() + delay;
                animation.fillMode = FillMode::backwards;
            }
            animation.runtime.blocksInteraction = !(options & animationAllowUserInteraction);
            layer->addAnimation(animation, k.second);
        }
    }
    Transaction::commit();
}

void View::addKeyframe(double relativeStart, double relativeDuration, const Block& animations) {
    auto& contexts = detail::animationContexts();
    if (contexts.empty() || contexts.back().kind != detail::AnimationContext::Kind::keyframes) {
        if (animations) animations();
        return;
    }
    auto ctx = contexts.back();
    ctx.keyframeStart = relativeStart;
    ctx.keyframeDuration = relativeDuration;
    contexts.push_back(ctx);
    if (animations) animations();
    detail::animationContexts().pop_back();
}

void View::performWithoutAnimation(const Block& changes) {
    detail::AnimationContext ctx;
    ctx.kind = detail::AnimationContext::Kind::disabled;
    detail::animationContexts().push_back(ctx);
    if (changes) changes();
    detail::animationContexts().pop_back();
}

bool View::areAnimationsEnabledNow() {
    const auto& contexts = detail::animationContexts();
    return !contexts.empty() && contexts.back().kind != detail::AnimationContext::Kind::disabled &&
           contexts.back().duration > 0;
}

}  // namespace kartova::ui
