#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/layers/Layer.hpp"

#include <variant>

namespace kartova::ui {

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
enum class FillRule { nonZero, evenOdd };

/// A layer that draws a path. Animatable: path, fillColor, strokeColor, lineWidth, strokeStart,
/// strokeEnd, lineDashPhase.
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> create() { return std::make_shared<ShapeLayer>(); }
    const char* typeName() const override { return "ShapeLayer"; }

    const std::optional<Path>& path() const { return path_; }
    void setPath(std::optional<Path> path);
    /// Black by default; nullopt fills nothing.
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color);
    /// Nothing by default.
    const std::optional<Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { change(lineWidth_, width, "lineWidth"); }
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double v) { change(strokeStart_, v, "strokeStart"); }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double v) { change(strokeEnd_, v, "strokeEnd"); }
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap cap) { lineCap_ = cap; }
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin join) { lineJoin_ = join; }
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double limit) { miterLimit_ = limit; }
    const std::vector<double>& lineDashPattern() const { return lineDashPattern_; }
    void setLineDashPattern(std::vector<double> pattern) { lineDashPattern_ = std::move(pattern); }
    double lineDashPhase() const { return lineDashPhase_; }
    void setLineDashPhase(double phase) { change(lineDashPhase_, phase, "lineDashPhase"); }
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule) { fillRule_ = rule; }

    AnimValue value(std::string_view keyPath) const override;
    bool assignValue(std::string_view keyPath, const AnimValue& value) override;

protected:
    std::shared_ptr<Layer> makeCopy() const override;

private:
    std::optional<Path> path_;
    std::optional<Color> fillColor_ = Color::black();
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
    LineCap lineCap_ = LineCap::butt;
    LineJoin lineJoin_ = LineJoin::miter;
    double miterLimit_ = 10;
    std::vector<double> lineDashPattern_;
    double lineDashPhase_ = 0;
    FillRule fillRule_ = FillRule::nonZero;
};

/// A linear (axial) or radial gradient over the bounds; usable as a mask (its colours' alpha
/// is what masks). Start and end points are unit coordinates of the bounds. Animatable: colors,
/// locations, startPoint, endPoint.
class GradientLayer : public Layer {
public:
    enum class Type { axial, radial };

    static std::shared_ptr<GradientLayer> create() { return std::make_shared<GradientLayer>(); }
    const char* typeName() const override { return "GradientLayer"; }

    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors);
    /// Empty means evenly spread.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    const Point& startPoint() const { return startPoint_; }
    void setStartPoint(const Point& p) { change(startPoint_, p, "startPoint"); }
    const Point& endPoint() const { return endPoint_; }
    void setEndPoint(const Point& p) { change(endPoint_, p, "endPoint"); }
    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }

    /// The colour at unit position `t` along the gradient (clamped to the end colours).
    Color colorAt(double t) const;

    AnimValue value(std::string_view keyPath) const override;
    bool assignValue(std::string_view keyPath, const AnimValue& value) override;

protected:
    std::shared_ptr<Layer> makeCopy() const override;

private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point startPoint_{0.5, 0};
    Point endPoint_{0.5, 1};
    Type type_ = Type::axial;
};

/// Draws its sublayers instanceCount times, each copy transformed by instanceTransform once
/// more than the previous one. Animatable: instanceTransform.
class ReplicatorLayer : public Layer {
public:
    static std::shared_ptr<ReplicatorLayer> create() { return std::make_shared<ReplicatorLayer>(); }
    const char* typeName() const override { return "ReplicatorLayer"; }

    int instanceCount() const { return instanceCount_; }
    void setInstanceCount(int count) { instanceCount_ = count < 0 ? 0 : count; }
    const Transform3D& instanceTransform() const { return instanceTransform_; }
    void setInstanceTransform(const Transform3D& t) { change(instanceTransform_, t, "instanceTransform"); }
    double instanceDelay() const { return instanceDelay_; }
    void setInstanceDelay(double delay) { instanceDelay_ = delay; }
    bool preservesDepth() const { return preservesDepth_; }
    void setPreservesDepth(bool preserves) { preservesDepth_ = preserves; }

    /// The transform of copy `index` (0 is the original).
    Transform3D transformOfInstance(int index) const;

    AnimValue value(std::string_view keyPath) const override;
    bool assignValue(std::string_view keyPath, const AnimValue& value) override;

protected:
    std::shared_ptr<Layer> makeCopy() const override;

private:
    int instanceCount_ = 1;
    Transform3D instanceTransform_;
    double instanceDelay_ = 0;
    bool preservesDepth_ = false;
};

/// A layer that shows text: plain with a font and colour, or attributed.
class TextLayer : public Layer {
public:
    enum class AlignmentMode { natural, left, right, center, justified };
    enum class TruncationMode { none, start, middle, end };

    static std::shared_ptr<TextLayer> create() { return std::make_shared<TextLayer>(); }
    const char* typeName() const override { return "TextLayer"; }

    const std::variant<std::string, AttributedString>& string() const { return string_; }
    void setString(std::string text) { string_ = std::move(text); setNeedsDisplay(); }
    void setAttributedString(AttributedString text) { string_ = std::move(text); setNeedsDisplay(); }
    /// The text without attributes.
    const std::string& plainText() const;
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }
    double fontSize() const { return font_.pointSize; }
    void setFontSize(double size) { font_.pointSize = size; }
    const Color& foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(const Color& color) { change(foregroundColor_, color, "foregroundColor"); }
    AlignmentMode alignmentMode() const { return alignmentMode_; }
    void setAlignmentMode(AlignmentMode mode) { alignmentMode_ = mode; }
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool wrapped) { wrapped_ = wrapped; }
    TruncationMode truncationMode() const { return truncationMode_; }
    void setTruncationMode(TruncationMode mode) { truncationMode_ = mode; }

    AnimValue value(std::string_view keyPath) const override;
    bool assignValue(std::string_view keyPath, const AnimValue& value) override;

protected:
    std::shared_ptr<Layer> makeCopy() const override;

private:
    std::variant<std::string, AttributedString> string_;
    Font font_ = Font::named("Helvetica", 36);
    Color foregroundColor_ = Color::white();
    AlignmentMode alignmentMode_ = AlignmentMode::natural;
    bool wrapped_ = false;
    TruncationMode truncationMode_ = TruncationMode::none;
};

}  // namespace kartova::ui
