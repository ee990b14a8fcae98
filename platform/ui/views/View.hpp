#pragma once

#include "ui/animation/MediaTimingFunction.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/views/Responder.hpp"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kartova::ui {

class AccessibilityElement;
class GestureRecognizer;
class LayoutGuide;
class Window;
namespace layout {
struct ViewLayoutState;
}

enum class ContentMode {
    scaleToFill, scaleAspectFit, scaleAspectFill, redraw, center, top, bottom, left, right,
    topLeft, topRight, bottomLeft, bottomRight
};

enum class SemanticContentAttribute { unspecified, playback, spatial, forceLeftToRight, forceRightToLeft };
enum class LayoutDirection { leftToRight, rightToLeft };

/// Autoresizing: which margins and sizes follow the superview's size changes.
enum AutoresizingMask : unsigned {
    autoresizingNone = 0,
    flexibleLeftMargin = 1 << 0,
    flexibleWidth = 1 << 1,
    flexibleRightMargin = 1 << 2,
    flexibleTopMargin = 1 << 3,
    flexibleHeight = 1 << 4,
    flexibleBottomMargin = 1 << 5,
};

/// Options of the animate family, with the toolkit's bit values.
enum ViewAnimationOptions : unsigned {
    animationNoOptions = 0,
    animationLayoutSubviews = 1 << 0,
    animationAllowUserInteraction = 1 << 1,
    animationBeginFromCurrentState = 1 << 2,
    animationRepeat = 1 << 3,
    animationAutoreverse = 1 << 4,
    animationOverrideInheritedDuration = 1 << 5,
    animationOverrideInheritedCurve = 1 << 6,
    animationCurveEaseInOut = 0 << 16,
    animationCurveEaseIn = 1 << 16,
    animationCurveEaseOut = 2 << 16,
    animationCurveLinear = 3 << 16,
};

/// The toolkit's animation curves with their raw values.
enum class AnimationCurve { easeInOut = 0, easeIn = 1, easeOut = 2, linear = 3 };
MediaTimingFunction timingFunctionFor(AnimationCurve curve);

/// Sizes with this value in a dimension have no intrinsic size there.
inline constexpr Float kNoIntrinsicMetric = -1;

/// A rectangle on screen backed by a layer: geometry, hierarchy, layout and draw passes, hit
/// testing, touches and gesture recognisers, and the view animation family.
///
/// Views are owned by shared_ptr (make them with View::make<T>(...) or std::make_shared);
/// a superview owns its subviews. Main thread only.
///
/// Choices where the toolkit is vague:
///  - Layout and draw passes run after each main-queue turn only for views in a window;
///    layoutIfNeeded() lays out at once anywhere. A view starts out needing a draw pass.
///  - A view leaving its window loses its layers' animations (they stop with finished = false).
///  - Views being animated without allow-user-interaction are skipped by hit testing until
///    their animations end.
///  - Animating a property that is already animating replaces the running animation (which
///    completes with finished = false); animations never add up. With begin-from-current-state
///    the new one starts from the value on screen, otherwise from the old model value.
///  - Changes to plain sublayers inside an animation block get the layer's own implicit action
///    (0.25 s), not the block's duration, as on the phone.
class View : public Responder, public LayerDelegate, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    template <typename T = View, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    virtual const char* typeName() const { return "View"; }
    Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& layerPtr() const { return layer_; }

    // --- Geometry ------------------------------------------------------------------------
    Rect frame() const { return layer_->frame(); }
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return layer_->bounds(); }
    void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    void setCenter(const Point& center);
    AffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(const AffineTransform& transform);
    Transform3D transform3D() const { return layer_->transform(); }
    void setTransform3D(const Transform3D& transform);

    // --- Appearance ----------------------------------------------------------------------
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(std::optional<Color> color);
    /// Own tint, else the nearest ancestor's, else the system blue.
    Color tintColor() const;
    /// nullopt inherits again. Calls tintColorDidChange on this view and on descendants that
    /// inherit.
    void setTintColor(std::optional<Color> color);
    virtual void tintColorDidChange() {}
    ContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ContentMode mode) { contentMode_ = mode; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    /// The view's own setting; unless set, the appearance default of its type (see below).
    SemanticContentAttribute semanticContentAttribute() const;
    void setSemanticContentAttribute(SemanticContentAttribute a) {
        semantic_ = a;
        semanticSet_ = true;
    }
    /// The appearance default for views whose typeName() is `typeName` and that set nothing
    /// themselves; `unspecified` removes it. Main thread.
    static void setAppearanceSemanticContentAttribute(const std::string& typeName, SemanticContentAttribute a);
    /// Right to left when forced so here or on the nearest ancestor that says either way.
    LayoutDirection effectiveUserInterfaceLayoutDirection() const;
    const std::shared_ptr<View>& maskView() const { return maskView_; }
    void setMaskView(std::shared_ptr<View> mask);
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    /// The window's safe-area insets that overlap this view (zero outside a window).
    EdgeInsets safeAreaInsets() const;

    // --- Hierarchy -----------------------------------------------------------------------
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    /// The window at the root of this view's tree, if any.
    Window* window() const;
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(std::size_t a, std::size_t b);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    /// This view or the first descendant (depth first) with the tag.
    View* viewWithTag(long tag);

    // --- Hooks ---------------------------------------------------------------------------
    virtual void layoutSubviews();
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    /// Lays out now: from the topmost ancestor that needs it, down through this subtree.
    void layoutIfNeeded();
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& rect);
    /// Draw pass: called with the dirty rectangle (the bounds unless a smaller one was given).
    virtual void draw(const Rect& rect);
    std::uint64_t drawCount() const { return drawCount_; }
    virtual Size sizeThatFits(const Size& size) const;
    void sizeToFit();
    virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
    /// Marks the intrinsic size stale; the superview is asked to lay out again.
    void invalidateIntrinsicContentSize();
    virtual void willMoveToWindow(Window* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    /// The safe-area insets changed. Checked when the view enters or leaves a window and at the
    /// start of each of its layout passes (a move that needs no layout is noticed at the next).
    virtual void safeAreaInsetsDidChange() {}
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void didAddSubview(View* /*subview*/) {}
    virtual void willRemoveSubview(View* /*subview*/) {}
    /// Called once by whoever builds a view tree from a description.
    virtual void awakeFromNib() {}

    // --- Constraints ---------------------------------------------------------------------
    /// True (the default): the frame is set by code and autoresizing, and constraints see it as
    /// fixed. False: the view's constraints place and size it.
    bool translatesAutoresizingMaskIntoConstraints() const;
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    LayoutXAxisAnchor leftAnchor() { return LayoutAnchors(layoutItem()).leftAnchor(); }
    LayoutXAxisAnchor rightAnchor() { return LayoutAnchors(layoutItem()).rightAnchor(); }
    LayoutXAxisAnchor leadingAnchor() { return LayoutAnchors(layoutItem()).leadingAnchor(); }
    LayoutXAxisAnchor trailingAnchor() { return LayoutAnchors(layoutItem()).trailingAnchor(); }
    LayoutXAxisAnchor centerXAnchor() { return LayoutAnchors(layoutItem()).centerXAnchor(); }
    LayoutYAxisAnchor topAnchor() { return LayoutAnchors(layoutItem()).topAnchor(); }
    LayoutYAxisAnchor bottomAnchor() { return LayoutAnchors(layoutItem()).bottomAnchor(); }
    LayoutYAxisAnchor centerYAnchor() { return LayoutAnchors(layoutItem()).centerYAnchor(); }
    LayoutDimension widthAnchor() { return LayoutAnchors(layoutItem()).widthAnchor(); }
    LayoutDimension heightAnchor() { return LayoutAnchors(layoutItem()).heightAnchor(); }
    LayoutItem layoutItem() { return {this, nullptr}; }
    /// The active constraints installed on this view (those whose nearest common ancestor it is).
    LayoutConstraints constraints() const;
    /// Activates the constraints (they are installed on their items' nearest common ancestor).
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void addConstraints(const LayoutConstraints& constraints);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraints(const LayoutConstraints& constraints);
    float contentHuggingPriority(LayoutConstraintAxis axis) const;
    void setContentHuggingPriority(float priority, LayoutConstraintAxis axis);
    float contentCompressionResistancePriority(LayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(float priority, LayoutConstraintAxis axis);
    /// The bounds less the safe-area insets, for constraints.
    const std::shared_ptr<LayoutGuide>& safeAreaLayoutGuide();
    /// From the top down to the end of the top safe-area inset: what a controller's top layout
    /// guide is for its root view.
    const std::shared_ptr<LayoutGuide>& topLayoutGuide();
    void addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide);
    /// Deactivates the guide's constraints.
    void removeLayoutGuide(const LayoutGuide* guide);
    std::vector<std::shared_ptr<LayoutGuide>> layoutGuides() const;
    /// Called when an arranged subview is hidden or shown (stack views re-arrange).
    virtual void subviewHiddenDidChange(View* /*subview*/) {}
    layout::ViewLayoutState* layoutState() const { return layoutState_.get(); }
    layout::ViewLayoutState& ensureLayoutState();

    // --- Coordinates and hit testing -----------------------------------------------------
    /// `view` nullptr: the window's coordinates (the root's when not in a window).
    Point convertPointTo(const Point& point, const View* view) const;
    Point convertPointFrom(const Point& point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    /// The deepest visible, interactive view containing the point (in this view's
    /// coordinates); skips hidden views, alpha below 0.01, disabled interaction and points
    /// outside pointInside, in front-to-back order of subviews.
    virtual View* hitTest(const Point& point, const Event* event = nullptr);
    virtual bool pointInside(const Point& point, const Event* event = nullptr) const;

    // --- Responder -----------------------------------------------------------------------
    Responder* nextResponder() const override;
    /// The controller whose root view this is; it comes before the superview in the chain.
    void setOwningResponder(Responder* controller) { owningResponder_ = controller; }
    Responder* owningResponder() const { return owningResponder_; }

    // --- Gesture recognisers -------------------------------------------------------------
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // --- Accessibility -------------------------------------------------------------------
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    const std::string& accessibilityValue() const { return accessibilityValue_; }
    void setAccessibilityValue(std::string value) { accessibilityValue_ = std::move(value); }
    bool isAccessibilityElement() const { return accessibilityElement_; }
    void setAccessibilityElement(bool element) { accessibilityElement_ = element; }
    /// The text a shopper reads on this view (labels and buttons override; empty here).
    virtual std::string visibleText() const { return {}; }
    /// AccessibilityTraits bits.
    unsigned accessibilityTraits() const { return accessibilityTraits_; }
    void setAccessibilityTraits(unsigned traits) { accessibilityTraits_ = traits; }
    /// What an adjustable view does on a swipe up or down of assistive technology.
    virtual void accessibilityIncrement() {}
    virtual void accessibilityDecrement() {}
    /// A container offers these elements in place of itself and its subviews (none here).
    virtual std::size_t accessibilityElementCount() const { return 0; }
    virtual AccessibilityElement* accessibilityElementAt(std::size_t /*index*/) const { return nullptr; }
    /// Where `element` is among them; nullopt when it is not one of them.
    virtual std::optional<std::size_t> indexOfAccessibilityElement(const AccessibilityElement& element) const {
        for (std::size_t i = 0; i < accessibilityElementCount(); ++i) {
            if (accessibilityElementAt(i) == &element) return i;
        }
        return std::nullopt;
    }

    // --- Attached state ------------------------------------------------------------------
    /// State other code attaches to this view under its own key (the address of a static);
    /// it lives as long as the view.
    std::any* attached(const void* key);
    void attach(const void* key, std::any value);
    void detach(const void* key);

    // --- Animation -----------------------------------------------------------------------
    using Block = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    /// Animates the view property changes made in `animations`: each changed property gets an
    /// animation from its old value (or its on-screen value with begin-from-current-state) to
    /// the new one, the model value changes at once. `completion` runs on a later turn once
    /// every animation of the block ended; finished is false if any was cut short. A block that
    /// changes nothing, or a zero duration, completes on the next turn with finished = true.
    static void animate(double duration, const Block& animations, Completion completion = nullptr);
    static void animate(double duration, double delay, unsigned options, const Block& animations,
                        Completion completion = nullptr);
    /// A spring with the damping ratio (1: no overshoot) and the initial velocity (in units of
    /// the whole distance per second) that settles within `duration`.
    static void animateWithSpring(double duration, double delay, double dampingRatio, double velocity,
                                  unsigned options, const Block& animations, Completion completion = nullptr);
    /// Key-frame animation: call addKeyframe inside `animations`.
    static void animateKeyframes(double duration, double delay, unsigned options, const Block& animations,
                                 Completion completion = nullptr);
    /// Inside animateKeyframes: the changes of `animations` run from relativeStart for
    /// relativeDuration (fractions of the whole).
    static void addKeyframe(double relativeStart, double relativeDuration, const Block& animations);
    /// Runs `changes` with no animation, even inside an animation block.
    static void performWithoutAnimation(const Block& changes);
    /// True inside an animation block that animates.
    static bool areAnimationsEnabledNow();

    // --- LayerDelegate -------------------------------------------------------------------
    std::optional<std::shared_ptr<Animation>> actionForLayer(Layer& layer, std::string_view key,
                                                             const AnimValue& oldValue) override;
    bool displayLayer(Layer& layer) override;
    void layoutSublayersOfLayer(Layer& layer) override;

    /// Layout and draw passes of the turn (run by the view layer's run-loop hook).
    static void runLayoutPass();
    /// True when a running animation of this view blocks touches.
    bool isAnimatingWithoutInteraction() const;

protected:
    /// Subclasses with another layer kind pass it here.
    explicit View(std::shared_ptr<Layer> layer, const Rect& frame = {});

private:
    friend class Window;
    void attachSubview(std::shared_ptr<View> view, std::size_t index);
    void moveToWindow(Window* newWindow);
    void notifyWillMoveToWindow(Window* newWindow);
    void notifyDidMoveToWindow(Window* oldWindow);
    void boundsSizeChanged(const Size& oldSize);
    void layoutSubtree();
    void markAncestorsForLayout();
    void notifyTintChanged();
    std::size_t layerIndexForSubviewIndex(std::size_t index) const;

    std::shared_ptr<Layer> layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    Responder* owningResponder_ = nullptr;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;

    std::optional<Color> tintColor_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    long tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
    bool autoresizesSubviews_ = true;
    unsigned autoresizingMask_ = autoresizingNone;
    SemanticContentAttribute semantic_ = SemanticContentAttribute::unspecified;
    bool semanticSet_ = false;
    std::shared_ptr<View> maskView_;

    bool needsLayout_ = false;
    bool subtreeNeedsLayout_ = false;
    std::optional<Rect> dirtyRect_;
    std::uint64_t drawCount_ = 0;

    std::string accessibilityIdentifier_;
    std::string accessibilityLabel_;
    std::string accessibilityValue_;
    bool accessibilityElement_ = false;
    unsigned accessibilityTraits_ = 0;
    EdgeInsets lastSafeAreaInsets_;
    std::unordered_map<const void*, std::any> attached_;
    std::unique_ptr<layout::ViewLayoutState> layoutState_;
};

}  // namespace kartova::ui
