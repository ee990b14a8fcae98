#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>

namespace kartova::ui {

namespace {

AnimValue optionalColor(const std::optional<Color>& c) { return c ? AnimValue{*c} : AnimValue{Color::clear()}; }

}  // namespace

// --- ShapeLayer ----------------------------------------------------------------------------

void ShapeLayer::setPath(std::optional<Path> path) {
    if (path_ == path) return;
    AnimValue old = path_ ? AnimValue{*path_} : AnimValue{};
    path_ = std::move(path);
    didChange("path", old);
}

void ShapeLayer::setFillColor(std::optional<Color> color) {
    if (fillColor_ == color) return;
    AnimValue old = optionalColor(fillColor_);
    fillColor_ = color;
    didChange("fillColor", old);
}

void ShapeLayer::setStrokeColor(std::optional<Color> color) {
    if (strokeColor_ == color) return;
    AnimValue old = optionalColor(strokeColor_);
    strokeColor_ = color;
    didChange("strokeColor", old);
}

AnimValue ShapeLayer::value(std::string_view k) const {
    if (k == "path") return path_ ? AnimValue{*path_} : AnimValue{Path{}};
    if (k == "fillColor") return optionalColor(fillColor_);
    if (k == "strokeColor") return optionalColor(strokeColor_);
    if (k == "lineWidth") return lineWidth_;
    if (k == "strokeStart") return strokeStart_;
    if (k == "strokeEnd") return strokeEnd_;
    if (k == "lineDashPhase") return lineDashPhase_;
    return Layer::value(k);
}

bool ShapeLayer::assignValue(std::string_view k, const AnimValue& v) {
    if (k == "path") {
        if (const auto* p = std::get_if<Path>(&v)) {
            path_ = *p;
            return true;
        }
        return false;
    }
    if (k == "fillColor" || k == "strokeColor") {
        const auto* c = std::get_if<Color>(&v);
        if (!c) return false;
        (k == "fillColor" ? fillColor_ : strokeColor_) = *c;
        return true;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        if (k == "lineWidth") return lineWidth_ = *d, true;
        if (k == "strokeStart") return strokeStart_ = *d, true;
        if (k == "strokeEnd") return strokeEnd_ = *d, true;
        if (k == "lineDashPhase") return lineDashPhase_ = *d, true;
    }
    return Layer::assignValue(k, v);
}

std::shared_ptr<Layer> ShapeLayer::makeCopy() const {
    auto copy = std::make_shared<ShapeLayer>();
    copyModelTo(*copy);
    copy->path_ = path_;
    copy->fillColor_ = fillColor_;
    copy->strokeColor_ = strokeColor_;
    copy->lineWidth_ = lineWidth_;
    copy->strokeStart_ = strokeStart_;
    copy->strokeEnd_ = strokeEnd_;
    copy->lineCap_ = lineCap_;
    copy->lineJoin_ = lineJoin_;
    copy->miterLimit_ = miterLimit_;
    copy->lineDashPattern_ = lineDashPattern_;
    copy->lineDashPhase_ = lineDashPhase_;
    copy->fillRule_ = fillRule_;
    return copy;
}

// --- GradientLayer -------------------------------------------------------------------------

void GradientLayer::setColors(std::vector<Color> colors) {
    if (colors_ == colors) return;
    AnimValue old = colors_;
    colors_ = std::move(colors);
    didChange("colors", old);
}

void GradientLayer::setLocations(std::vector<double> locations) {
    if (locations_ == locations) return;
    AnimValue old = locations_;
    locations_ = std::move(locations);
    didChange("locations", old);
}

Color GradientLayer::colorAt(double t) const {
    if (colors_.empty()) return Color::clear();
    if (colors_.size() == 1) return colors_.front();
    const std::size_t n = colors_.size();
    const auto loc = [&](std::size_t i) { return locations_.size() == n ? locations_[i] : double(i) / double(n - 1); };
    if (t <= loc(0)) return colors_.front();
    if (t >= loc(n - 1)) return colors_.back();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double a = loc(i), b = loc(i + 1);
        if (t >= a && t <= b) return b > a ? mix(colors_[i], colors_[i + 1], (t - a) / (b - a)) : colors_[i + 1];
    }
    return colors_.back();
}

AnimValue GradientLayer::value(std::string_view k) const {
    if (k == "colors") return colors_;
    if (k == "locations") return locations_;
    if (k == "startPoint") return startPoint_;
    if (k == "endPoint") return endPoint_;
    return Layer::value(k);
}

bool GradientLayer::assignValue(std::string_view k, const AnimValue& v) {
    if (k == "colors") {
        if (const auto* c = std::get_if<std::vector<Color>>(&v)) return colors_ = *c, true;
        return false;
    }
    if (k == "locations") {
        if (const auto* l = std::get_if<std::vector<double>>(&v)) return locations_ = *l, true;
        return false;
    }
    if (const auto* p = std::get_if<Point>(&v)) {
        if (k == "startPoint") return startPoint_ = *p, true;
        if (k == "endPoint") return endPoint_ = *p, true;
    }
    return Layer::assignValue(k, v);
}

std::shared_ptr<Layer> GradientLayer::makeCopy() const {
    auto copy = std::make_shared<GradientLayer>();
    copyModelTo(*copy);
    copy->colors_ = colors_;
    copy->locations_ = locations_;
    copy->startPoint_ = startPoint_;
    copy->endPoint_ = endPoint_;
    copy->type_ = type_;
    return copy;
}

// --- ReplicatorLayer -----------------------------------------------------------------------

Transform3D ReplicatorLayer::transformOfInstance(int index) const {
    Transform3D t;
    for (int i = 0; i < index; ++i) t = t.concatenating(instanceTransform_);
    return t;
}

AnimValue ReplicatorLayer::value(std::string_view k) const {
    if (k == "instanceTransform") return instanceTransform_;
    return Layer::value(k);
}

bool ReplicatorLayer::assignValue(std::string_view k, const AnimValue& v) {
    if (k == "instanceTransform") {
        if (const auto* t = std::get_if<Transform3D>(&v)) return instanceTransform_ = *t, true;
        return false;
    }
    return Layer::assignValue(k, v);
}

std::shared_ptr<Layer> ReplicatorLayer::makeCopy() const {
    auto copy = std::make_shared<ReplicatorLayer>();
    copyModelTo(*copy);
    copy->instanceCount_ = instanceCount_;
    copy->instanceTransform_ = instanceTransform_;
    copy->instanceDelay_ = instanceDelay_;
    copy->preservesDepth_ = preservesDepth_;
    return copy;
}

// --- TextLayer -----------------------------------------------------------------------------

const std::string& TextLayer::plainText() const {
    if (const auto* s = std::get_if<std::string>(&string_)) return *s;
    return std::get<AttributedString>(string_).string();
}

AnimValue TextLayer::value(std::string_view k) const {
    if (k == "foregroundColor") return foregroundColor_;
    return Layer::value(k);
}

bool TextLayer::assignValue(std::string_view k, const AnimValue& v) {
    if (k == "foregroundColor") {
        if (const auto* c = std::get_if<Color>(&v)) return foregroundColor_ = *c, true;
        return false;
    }
    return Layer::assignValue(k, v);
}

std::shared_ptr<Layer> TextLayer::makeCopy() const {
    auto copy = std::make_shared<TextLayer>();
    copyModelTo(*copy);
    copy->string_ = string_;
    copy->font_ = font_;
    copy->foregroundColor_ = foregroundColor_;
    copy->alignmentMode_ = alignmentMode_;
    copy->wrapped_ = wrapped_;
    copy->truncationMode_ = truncationMode_;
    return copy;
}

}  // namespace kartova::ui
