#pragma once

#include "ui/animation/AnimValue.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/layers/Path.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::ui {

class Animation;
class Image;
class Layer;

/// How contents are placed in a layer's bounds.
enum class ContentsGravity {
    center, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight,
    resize, resizeAspect, resizeAspectFill
};

/// The object a layer asks for actions, display and layout: a view for its backing layer.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    /// The action for a change of `key` whose value was `oldValue`: an animation to add under
    /// the key, nullptr for "no action", or nullopt to let the layer decide (implicit action).
    virtual std::optional<std::shared_ptr<Animation>> actionForLayer(Layer& /*layer*/, std::string_view /*key*/,
                                                                     const AnimValue& /*oldValue*/) {
        return std::nullopt;
    }
    /// Draws the layer's contents; true when handled.
    virtual bool displayLayer(Layer& /*layer*/) { return false; }
    virtual void layoutSublayersOfLayer(Layer& /*layer*/) {}
};

/// A node of the layer tree: the model values the toolkit's layers hold, their animations and the
/// presentation computed from both at the main clock's time.
///
/// Choices where the toolkit is vague, kept here on purpose:
///  - Changing a property to the value it already has runs no action.
///  - Implicit actions (a 0.25 s animation from the old to the new value, or the transaction's
///    duration and timing) run only for layers without a delegate answer, that have a superlayer
///    and have lived through at least one main-queue turn, while actions are not disabled.
///    Layers backing views never animate implicitly; their view decides.
///  - Adding an animation under a key in use replaces the old one, which stops with
///    finished = false. An empty key never replaces.
///  - presentation() always gives a copy (never null): the model values with every animation in
///    effect applied, in the order they were added.
///  - removeFromSuperlayer keeps a layer's animations; views remove them when they leave the
///    window.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    virtual const char* typeName() const { return "Layer"; }

    // --- Geometry --------------------------------------------------------------------------
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    const Point& position() const { return position_; }
    void setPosition(const Point& position);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    const Point& anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const Point& anchor);
    const Transform3D& transform() const { return transform_; }
    void setTransform(const Transform3D& transform);
    AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const AffineTransform& t) { setTransform(Transform3D::fromAffine(t)); }
    const Transform3D& sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const Transform3D& t) { sublayerTransform_ = t; }
    /// The bounding box of the bounds transformed about the anchor point, in the superlayer.
    Rect frame() const;
    /// Sets the position from the frame's anchor point and, when the transform is the identity,
    /// the bounds size. With another transform only the position moves.
    void setFrame(const Rect& frame);
    bool isGeometryFlipped() const { return geometryFlipped_; }
    void setGeometryFlipped(bool flipped) { geometryFlipped_ = flipped; }

    // --- Appearance ------------------------------------------------------------------------
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);
    const Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& color);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    const Size& shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const Size& offset);
    double shadowRadius() const { return shadowRadius_; }
    /// Whether the layer is drawn once into a bitmap and reused; the renderer draws it the same.
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool rasterize) { shouldRasterize_ = rasterize; }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double scale) { rasterizationScale_ = scale; }
    void setShadowRadius(double radius);
    const std::optional<Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<Path> path);

    const std::shared_ptr<const Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<const Image> image) { contents_ = std::move(image); }
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity gravity) { contentsGravity_ = gravity; }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }
    /// Unit rectangle of the contents to show.
    const Rect& contentsRect() const { return contentsRect_; }
    void setContentsRect(const Rect& r);

    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* delegate) { delegate_ = delegate; }

    // --- Tree ------------------------------------------------------------------------------
    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    /// Index clamped to the sublayer count. A layer already in this layer moves.
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& replacement);
    void removeFromSuperlayer();
    std::optional<std::size_t> indexOfSublayer(const Layer* layer) const;
    bool isDescendant(const Layer* ancestor) const;
    /// The root of the tree this layer is in.
    const Layer* rootLayer() const;
    /// First descendant (depth first, self included) with the name.
    Layer* findNamed(std::string_view name);

    // --- Coordinates and hit testing --------------------------------------------------------
    /// Point in this layer's coordinates converted to `target`'s (nullptr: the root's
    /// superlayer space, i.e. the root's frame coordinates).
    Point convertPoint(const Point& p, const Layer* target) const;
    Point convertPointFrom(const Point& p, const Layer* source) const;
    Rect convertRect(const Rect& r, const Layer* target) const;
    /// The affine map from this layer's bounds coordinates to its superlayer's.
    AffineTransform transformToSuperlayer() const;
    bool containsPoint(const Point& p) const { return bounds_.contains(p); }

    // --- Display and layout ----------------------------------------------------------------
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    void displayIfNeeded();
    /// Draws: the delegate's displayLayer, else the layer's own drawing (nothing by default).
    virtual void display();
    /// Count of display() calls, for tests and renderers that cache.
    std::uint64_t displayCount() const { return displayCount_; }
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSublayers();

    // --- Media timing of the layer ---------------------------------------------------------
    /// Layer time = (parent time - beginTime) * speed + timeOffset, from the root (whose parent
    /// time is the main clock's uptime) down. Speed 0 freezes everything below.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t);
    double speed() const { return speed_; }
    void setSpeed(double speed);
    double timeOffset() const { return timeOffset_; }
    void setTimeOffset(double offset);
    /// Converts a time of `from`'s time space (nullptr: media time, the main clock's uptime) to
    /// this layer's.
    double convertTime(double t, const Layer* from) const;
    /// This layer's time now.
    double currentTime() const;
    /// Media time at which this layer's time reaches `localTime` (infinite if it never does).
    double mediaTimeFor(double localTime) const;

    // --- Animations ------------------------------------------------------------------------
    /// Adds a copy. A zero begin time becomes this layer's current time; a zero duration the
    /// transaction's. The copy joins the completion groups of the open transactions.
    void addAnimation(const Animation& animation, const std::string& key = {});
    std::shared_ptr<Animation> animation(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }
    /// Stops with finished = false.
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    /// Animations of this layer, in the order they apply.
    const std::vector<std::pair<std::string, std::shared_ptr<Animation>>>& animationEntries() const {
        return animations_;
    }

    /// A detached copy with the model values and every animation in effect applied now.
    std::shared_ptr<Layer> presentation() const;
    /// One animated value now, without copying the layer.
    AnimValue presentationValue(std::string_view keyPath) const;

    // --- Key-value access ------------------------------------------------------------------
    /// Reads a property by key path ("opacity", "position.x", "bounds.size.width",
    /// "transform.scale", "transform.rotation.z", "backgroundColor", ...). monostate if unknown.
    virtual AnimValue value(std::string_view keyPath) const;
    /// Writes a property by key path, running actions as the setters do. False if unknown.
    bool setValue(std::string_view keyPath, const AnimValue& value);
    /// Writes without actions (presentation copies and the animation engine use this).
    virtual bool assignValue(std::string_view keyPath, const AnimValue& value);

    /// Monotonic identity for debugging and stable ordering.
    std::uint64_t serial() const { return serial_; }
    /// True once the layer lived through a main-queue turn.
    bool isCommitted() const;

protected:
    /// A new layer of the same type with the same model values (no tree, no animations).
    virtual std::shared_ptr<Layer> makeCopy() const;
    void copyModelTo(Layer& target) const;
    /// Runs the action for `key` after its model value changed from `oldValue`.
    void didChange(std::string_view key, const AnimValue& oldValue);
    template <typename T>
    void change(T& field, const T& value, std::string_view key) {
        if (field == value) return;
        AnimValue old{field};
        field = value;
        didChange(key, old);
    }

private:
    friend class Runtime;
    void attach(const std::shared_ptr<Layer>& layer, std::size_t index);
    void stopAnimation(const std::shared_ptr<Animation>& animation, bool finished);

    Rect bounds_;
    Point position_;
    double zPosition_ = 0;
    Point anchorPoint_{0.5, 0.5};
    Transform3D transform_;
    Transform3D sublayerTransform_;
    bool geometryFlipped_ = false;

    double opacity_ = 1;
    bool hidden_ = false;
    std::optional<Color> backgroundColor_;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    Color shadowColor_ = Color::black();
    double shadowOpacity_ = 0;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1;
    std::optional<Path> shadowPath_;
    std::shared_ptr<const Image> contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::resize;
    double contentsScale_ = 1;
    Rect contentsRect_{0, 0, 1, 1};
    std::shared_ptr<Layer> mask_;
    std::string name_;
    LayerDelegate* delegate_ = nullptr;

    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;

    bool needsDisplay_ = false;
    bool needsLayout_ = false;
    std::uint64_t displayCount_ = 0;

    double beginTime_ = 0;
    double speed_ = 1;
    double timeOffset_ = 0;

    std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations_;
    std::uint64_t serial_;
    std::uint64_t createdTurn_;
    // Membership in the runtime's work lists, so registering twice costs nothing.
    bool inAnimatedList_ = false;
    bool inDisplayQueue_ = false;
    bool inLayoutQueue_ = false;
};

}  // namespace kartova::ui
