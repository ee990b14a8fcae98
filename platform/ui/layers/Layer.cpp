#include "ui/layers/Layer.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/core/Runtime.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kartova::ui {

namespace {

std::atomic<std::uint64_t> nextSerial{1};

struct AffineParts {
    double sx, sy, angle, tx, ty;
};

AffineParts decompose(const Transform3D& m) {
    AffineParts p{std::hypot(m.m11, m.m12), 0, std::atan2(m.m12, m.m11), m.m41, m.m42};
    const double det = m.m11 * m.m22 - m.m12 * m.m21;
    p.sy = p.sx == 0 ? std::hypot(m.m21, m.m22) : det / p.sx;
    return p;
}

Transform3D compose(const AffineParts& p, const Transform3D& keep) {
    Transform3D t = Transform3D::fromAffine(AffineTransform::scale(p.sx, p.sy)
                                                .concatenating(AffineTransform::rotation(p.angle))
                                                .concatenating(AffineTransform::translation(p.tx, p.ty)));
    t.m33 = keep.m33;
    t.m34 = keep.m34;
    t.m43 = keep.m43;
    return t;
}

template <typename T>
const T* as(const AnimValue& v) {
    return std::get_if<T>(&v);
}

}  // namespace

Layer::Layer() : serial_(nextSerial.fetch_add(1)), createdTurn_(Runtime::shared().turnCount()) {}

Layer::~Layer() {
    for (auto& sub : sublayers_) sub->superlayer_ = nullptr;
    if (mask_) mask_->superlayer_ = nullptr;
    for (auto& [key, animation] : animations_) {
        if (!animation->runtime.stopped) {
            animation->runtime.stopped = true;
            Runtime::shared().queueStop(animation, false);
        }
    }
}

bool Layer::isCommitted() const { return Runtime::shared().turnCount() > createdTurn_; }

// --- Geometry ------------------------------------------------------------------------------

void Layer::setBounds(const Rect& b) { change(bounds_, b, "bounds"); }
void Layer::setPosition(const Point& p) { change(position_, p, "position"); }
void Layer::setZPosition(double z) { change(zPosition_, z, "zPosition"); }
void Layer::setAnchorPoint(const Point& a) { change(anchorPoint_, a, "anchorPoint"); }
void Layer::setTransform(const Transform3D& t) { change(transform_, t, "transform"); }

AffineTransform Layer::transformToSuperlayer() const {
    const double ax = bounds_.origin.x + anchorPoint_.x * bounds_.size.width;
    const double ay = bounds_.origin.y + anchorPoint_.y * bounds_.size.height;
    AffineTransform m = AffineTransform::translation(-ax, -ay).concatenating(transform_.affine());
    m = m.concatenating(AffineTransform::translation(position_.x, position_.y));
    if (superlayer_ && !superlayer_->sublayerTransform_.isIdentity()) {
        m = m.concatenating(superlayer_->sublayerTransform_.affine());
    }
    return m;
}

Rect Layer::frame() const {
    const double ax = bounds_.origin.x + anchorPoint_.x * bounds_.size.width;
    const double ay = bounds_.origin.y + anchorPoint_.y * bounds_.size.height;
    const AffineTransform m = AffineTransform::translation(-ax, -ay)
                                  .concatenating(transform_.affine())
                                  .concatenating(AffineTransform::translation(position_.x, position_.y));
    return m.apply(bounds_);
}

void Layer::setFrame(const Rect& f) {
    const Rect r = f.standardized();
    if (transform_.isIdentity()) {
        setBounds({bounds_.origin, r.size});
    }
    setPosition({r.origin.x + anchorPoint_.x * r.size.width, r.origin.y + anchorPoint_.y * r.size.height});
}

// --- Appearance ----------------------------------------------------------------------------

void Layer::setOpacity(double o) { change(opacity_, o, "opacity"); }
void Layer::setHidden(bool h) { change(hidden_, h, "hidden"); }

void Layer::setBackgroundColor(std::optional<Color> c) {
    if (backgroundColor_ == c) return;
    AnimValue old = backgroundColor_ ? AnimValue{*backgroundColor_} : AnimValue{Color::clear()};
    backgroundColor_ = c;
    didChange("backgroundColor", old);
}

void Layer::setCornerRadius(double r) { change(cornerRadius_, r, "cornerRadius"); }
void Layer::setBorderWidth(double w) { change(borderWidth_, w, "borderWidth"); }
void Layer::setBorderColor(const Color& c) { change(borderColor_, c, "borderColor"); }
void Layer::setShadowColor(const Color& c) { change(shadowColor_, c, "shadowColor"); }
void Layer::setShadowOpacity(double o) { change(shadowOpacity_, o, "shadowOpacity"); }
void Layer::setShadowOffset(const Size& s) { change(shadowOffset_, s, "shadowOffset"); }
void Layer::setShadowRadius(double r) { change(shadowRadius_, r, "shadowRadius"); }
void Layer::setContentsRect(const Rect& r) { change(contentsRect_, r, "contentsRect"); }

void Layer::setShadowPath(std::optional<Path> path) {
    if (shadowPath_ == path) return;
    AnimValue old = shadowPath_ ? AnimValue{*shadowPath_} : AnimValue{};
    shadowPath_ = std::move(path);
    didChange("shadowPath", old);
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
    if (mask_) mask_->superlayer_ = nullptr;
    if (mask) mask->removeFromSuperlayer();
    mask_ = std::move(mask);
    // A mask is not a sublayer, but it lives in this layer's space and time.
    if (mask_) mask_->superlayer_ = this;
}

// --- Tree ----------------------------------------------------------------------------------

void Layer::attach(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    const auto keep = layer;  // the layer may be owned only by its old parent
    if (layer->superlayer_) {
        Layer* old = layer->superlayer_;
        if (old->mask_ == layer) {
            old->mask_.reset();
        } else {
            auto& subs = old->sublayers_;
            subs.erase(std::remove(subs.begin(), subs.end(), layer), subs.end());
        }
        layer->superlayer_ = nullptr;
    }
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = this;
    Runtime::shared().requestTurn();  // tree changes are committed by a turn
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
    attach(layer, layer && layer->superlayer_ == this ? sublayers_.size() - 1 : sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) { attach(layer, index); }

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    if (!layer) return;
    if (layer->superlayer_ == this) attach(layer, sublayers_.size());  // detach first to get indexes right
    const auto at = indexOfSublayer(sibling);
    attach(layer, at ? *at + 1 : sublayers_.size());
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    if (!layer) return;
    if (layer->superlayer_ == this) attach(layer, sublayers_.size());
    const auto at = indexOfSublayer(sibling);
    attach(layer, at ? *at : 0);
}

void Layer::replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& replacement) {
    const auto at = indexOfSublayer(old);
    if (!at) return;
    const auto keep = sublayers_[*at];
    keep->removeFromSuperlayer();
    attach(replacement, *at);
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    const auto keep = shared_from_this();
    Layer* parent = superlayer_;
    if (parent->mask_.get() == this) {
        parent->mask_.reset();
    } else {
        auto& subs = parent->sublayers_;
        subs.erase(std::remove_if(subs.begin(), subs.end(), [this](const auto& l) { return l.get() == this; }),
                   subs.end());
    }
    superlayer_ = nullptr;
}

std::optional<std::size_t> Layer::indexOfSublayer(const Layer* layer) const {
    for (std::size_t i = 0; i < sublayers_.size(); ++i) {
        if (sublayers_[i].get() == layer) return i;
    }
    return std::nullopt;
}

bool Layer::isDescendant(const Layer* ancestor) const {
    for (const Layer* l = this; l; l = l->superlayer_) {
        if (l == ancestor) return true;
    }
    return false;
}

const Layer* Layer::rootLayer() const {
    const Layer* l = this;
    while (l->superlayer_) l = l->superlayer_;
    return l;
}

Layer* Layer::findNamed(std::string_view name) {
    if (name_ == name) return this;
    for (auto& sub : sublayers_) {
        if (Layer* found = sub->findNamed(name)) return found;
    }
    return nullptr;
}

// --- Coordinates ---------------------------------------------------------------------------

namespace {

// Map from the layer's bounds space to the space above its root.
AffineTransform toRootSpace(const Layer* layer) {
    AffineTransform m;
    for (const Layer* l = layer; l; l = l->superlayer()) m = m.concatenating(l->transformToSuperlayer());
    return m;
}

}  // namespace

Point Layer::convertPoint(const Point& p, const Layer* target) const {
    const Point up = toRootSpace(this).apply(p);
    return target ? toRootSpace(target).inverted().apply(up) : up;
}

Point Layer::convertPointFrom(const Point& p, const Layer* source) const {
    const Point up = source ? toRootSpace(source).apply(p) : p;
    return toRootSpace(this).inverted().apply(up);
}

Rect Layer::convertRect(const Rect& r, const Layer* target) const {
    AffineTransform m = toRootSpace(this);
    if (target) m = m.concatenating(toRootSpace(target).inverted());
    return m.apply(r);
}

// --- Display and layout --------------------------------------------------------------------

void Layer::setNeedsDisplay() {
    needsDisplay_ = true;
    if (auto self = weak_from_this().lock()) Runtime::shared().registerLayerForDisplay(self);
}

void Layer::displayIfNeeded() {
    if (!needsDisplay_) return;
    needsDisplay_ = false;
    display();
}

void Layer::display() {
    ++displayCount_;
    if (delegate_) delegate_->displayLayer(*this);
}

void Layer::setNeedsLayout() {
    needsLayout_ = true;
    if (auto self = weak_from_this().lock()) Runtime::shared().registerLayerForLayout(self);
}

void Layer::layoutIfNeeded() {
    if (!needsLayout_) return;
    needsLayout_ = false;
    layoutSublayers();
    for (auto& sub : std::vector<std::shared_ptr<Layer>>(sublayers_)) sub->layoutIfNeeded();
}

void Layer::layoutSublayers() {
    if (delegate_) delegate_->layoutSublayersOfLayer(*this);
}

// --- Media timing --------------------------------------------------------------------------

void Layer::setBeginTime(double t) {
    beginTime_ = t;
    Runtime::shared().requestTurn();
}

void Layer::setSpeed(double s) {
    speed_ = s;
    Runtime::shared().requestTurn();
}

void Layer::setTimeOffset(double o) {
    timeOffset_ = o;
    Runtime::shared().requestTurn();
}

namespace {

// local = a * media + b along the chain root..layer, composed from the root down. Asked for
// every layer of every drawn frame: no list of the chain is allocated for it.
std::pair<double, double> timeMap(const Layer* layer) {
    if (!layer) return {1, 0};
    const auto above = timeMap(layer->superlayer());
    return {above.first * layer->speed(), (above.second - layer->beginTime()) * layer->speed() + layer->timeOffset()};
}

}  // namespace

double Layer::convertTime(double t, const Layer* from) const {
    const double media = from ? from->mediaTimeFor(t) : t;
    const auto [a, b] = timeMap(this);
    return a * media + b;
}

double Layer::currentTime() const { return convertTime(dispatch::MainQueue::shared().now(), nullptr); }

double Layer::mediaTimeFor(double localTime) const {
    const auto [a, b] = timeMap(this);
    if (a == 0) return std::numeric_limits<double>::infinity();
    return (localTime - b) / a;
}

// --- Animations ----------------------------------------------------------------------------

void Layer::addAnimation(const Animation& animation, const std::string& key) {
    auto copy = animation.clone();
    copy->runtime = {};
    copy->runtime.blocksInteraction = animation.runtime.blocksInteraction;
    if (copy->beginTime == 0) copy->beginTime = currentTime();
    copy->resolveDuration(Transaction::animationDuration());
    if (!key.empty()) {
        const auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& e) { return e.first == key; });
        if (it != animations_.end()) {
            auto old = it->second;
            animations_.erase(it);
            stopAnimation(old, false);
        }
    }
    Transaction::enroll(*copy);
    animations_.emplace_back(key, std::move(copy));
    if (auto self = weak_from_this().lock()) Runtime::shared().registerAnimatedLayer(self);
    Runtime::shared().requestTurn();
}

std::shared_ptr<Animation> Layer::animation(std::string_view key) const {
    for (const auto& [k, a] : animations_) {
        if (k == key) return a;
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [k, a] : animations_) {
        if (!k.empty()) keys.push_back(k);
    }
    return keys;
}

void Layer::stopAnimation(const std::shared_ptr<Animation>& animation, bool finished) {
    if (animation->runtime.stopped) return;
    animation->runtime.stopped = true;
    Runtime::shared().queueStop(animation, finished);
    Runtime::shared().requestTurn();
}

void Layer::removeAnimation(std::string_view key) {
    const auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& e) { return e.first == key; });
    if (it == animations_.end()) return;
    auto old = it->second;
    animations_.erase(it);
    stopAnimation(old, false);
}

void Layer::removeAllAnimations() {
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& [k, a] : all) stopAnimation(a, false);
}

std::shared_ptr<Layer> Layer::makeCopy() const {
    auto copy = std::make_shared<Layer>();
    copyModelTo(*copy);
    return copy;
}

void Layer::copyModelTo(Layer& t) const {
    t.bounds_ = bounds_;
    t.position_ = position_;
    t.zPosition_ = zPosition_;
    t.anchorPoint_ = anchorPoint_;
    t.transform_ = transform_;
    t.sublayerTransform_ = sublayerTransform_;
    t.geometryFlipped_ = geometryFlipped_;
    t.opacity_ = opacity_;
    t.hidden_ = hidden_;
    t.backgroundColor_ = backgroundColor_;
    t.cornerRadius_ = cornerRadius_;
    t.masksToBounds_ = masksToBounds_;
    t.borderWidth_ = borderWidth_;
    t.borderColor_ = borderColor_;
    t.shadowColor_ = shadowColor_;
    t.shadowOpacity_ = shadowOpacity_;
    t.shadowOffset_ = shadowOffset_;
    t.shadowRadius_ = shadowRadius_;
    t.shadowPath_ = shadowPath_;
    t.contents_ = contents_;
    t.contentsGravity_ = contentsGravity_;
    t.contentsScale_ = contentsScale_;
    t.contentsRect_ = contentsRect_;
    t.name_ = name_;
    t.beginTime_ = beginTime_;
    t.speed_ = speed_;
    t.timeOffset_ = timeOffset_;
}

std::shared_ptr<Layer> Layer::presentation() const {
    auto copy = makeCopy();
    if (animations_.empty()) return copy;
    const double t = currentTime();
    for (const auto& [key, animation] : animations_) animation->apply(*copy, t);
    return copy;
}

AnimValue Layer::presentationValue(std::string_view keyPath) const {
    bool animated = false;
    for (const auto& [key, animation] : animations_) {
        for (const auto& k : animation->keyPaths()) {
            // "position" animations move "position.x" and the other way round.
            if (k.starts_with(keyPath) || keyPath.starts_with(k)) animated = true;
        }
    }
    if (!animated) return value(keyPath);
    return presentation()->value(keyPath);
}

// --- Key-value access ----------------------------------------------------------------------

AnimValue Layer::value(std::string_view k) const {
    if (k == "bounds") return bounds_;
    if (k == "bounds.origin") return bounds_.origin;
    if (k == "bounds.origin.x") return bounds_.origin.x;
    if (k == "bounds.origin.y") return bounds_.origin.y;
    if (k == "bounds.size") return bounds_.size;
    if (k == "bounds.size.width") return bounds_.size.width;
    if (k == "bounds.size.height") return bounds_.size.height;
    if (k == "position") return position_;
    if (k == "position.x") return position_.x;
    if (k == "position.y") return position_.y;
    if (k == "zPosition") return zPosition_;
    if (k == "anchorPoint") return anchorPoint_;
    if (k == "transform") return transform_;
    if (k.starts_with("transform.")) {
        const AffineParts p = decompose(transform_);
        if (k == "transform.scale" || k == "transform.scale.x") return p.sx;
        if (k == "transform.scale.y") return p.sy;
        if (k == "transform.rotation" || k == "transform.rotation.z") return p.angle;
        if (k == "transform.translation.x") return p.tx;
        if (k == "transform.translation.y") return p.ty;
        if (k == "transform.translation") return Size{p.tx, p.ty};
        return {};
    }
    if (k == "opacity") return opacity_;
    if (k == "hidden") return hidden_;
    if (k == "backgroundColor") return backgroundColor_.value_or(Color::clear());
    if (k == "cornerRadius") return cornerRadius_;
    if (k == "borderWidth") return borderWidth_;
    if (k == "borderColor") return borderColor_;
    if (k == "shadowColor") return shadowColor_;
    if (k == "shadowOpacity") return shadowOpacity_;
    if (k == "shadowOffset") return shadowOffset_;
    if (k == "shadowRadius") return shadowRadius_;
    if (k == "shadowPath") return shadowPath_ ? AnimValue{*shadowPath_} : AnimValue{};
    if (k == "contentsRect") return contentsRect_;
    return {};
}

bool Layer::assignValue(std::string_view k, const AnimValue& v) {
    const auto num = as<double>(v);
    if (k == "bounds") { if (auto r = as<Rect>(v)) { bounds_ = *r; return true; } return false; }
    if (k == "bounds.origin") { if (auto p = as<Point>(v)) { bounds_.origin = *p; return true; } return false; }
    if (k == "bounds.size") { if (auto s = as<Size>(v)) { bounds_.size = *s; return true; } return false; }
    if (k == "position") { if (auto p = as<Point>(v)) { position_ = *p; return true; } return false; }
    if (k == "anchorPoint") { if (auto p = as<Point>(v)) { anchorPoint_ = *p; return true; } return false; }
    if (k == "transform") { if (auto t = as<Transform3D>(v)) { transform_ = *t; return true; } return false; }
    if (k == "hidden") { if (auto b = as<bool>(v)) { hidden_ = *b; return true; } return false; }
    if (k == "shadowOffset") { if (auto s = as<Size>(v)) { shadowOffset_ = *s; return true; } return false; }
    if (k == "contentsRect") { if (auto r = as<Rect>(v)) { contentsRect_ = *r; return true; } return false; }
    if (k == "shadowPath") {
        if (auto p = as<Path>(v)) { shadowPath_ = *p; return true; }
        if (!hasValue(v)) { shadowPath_.reset(); return true; }
        return false;
    }
    if (const auto c = as<Color>(v)) {
        if (k == "backgroundColor") { backgroundColor_ = *c; return true; }
        if (k == "borderColor") { borderColor_ = *c; return true; }
        if (k == "shadowColor") { shadowColor_ = *c; return true; }
        return false;
    }
    if (k == "transform.translation") {
        if (auto s = as<Size>(v)) {
            AffineParts p = decompose(transform_);
            p.tx = s->width;
            p.ty = s->height;
            transform_ = compose(p, transform_);
            return true;
        }
        return false;
    }
    if (!num) return false;
    const double x = *num;
    if (k == "bounds.origin.x") { bounds_.origin.x = x; return true; }
    if (k == "bounds.origin.y") { bounds_.origin.y = x; return true; }
    if (k == "bounds.size.width") { bounds_.size.width = x; return true; }
    if (k == "bounds.size.height") { bounds_.size.height = x; return true; }
    if (k == "position.x") { position_.x = x; return true; }
    if (k == "position.y") { position_.y = x; return true; }
    if (k == "zPosition") { zPosition_ = x; return true; }
    if (k == "opacity") { opacity_ = x; return true; }
    if (k == "cornerRadius") { cornerRadius_ = x; return true; }
    if (k == "borderWidth") { borderWidth_ = x; return true; }
    if (k == "shadowOpacity") { shadowOpacity_ = x; return true; }
    if (k == "shadowRadius") { shadowRadius_ = x; return true; }
    if (k.starts_with("transform.")) {
        AffineParts p = decompose(transform_);
        if (k == "transform.scale") p.sx = p.sy = x;
        else if (k == "transform.scale.x") p.sx = x;
        else if (k == "transform.scale.y") p.sy = x;
        else if (k == "transform.rotation" || k == "transform.rotation.z") p.angle = x;
        else if (k == "transform.translation.x") p.tx = x;
        else if (k == "transform.translation.y") p.ty = x;
        else return false;
        transform_ = compose(p, transform_);
        return true;
    }
    return false;
}

bool Layer::setValue(std::string_view keyPath, const AnimValue& v) {
    const AnimValue old = value(keyPath);
    if (!hasValue(old) && keyPath != "shadowPath") return false;
    if (old == v) return true;
    if (!assignValue(keyPath, v)) return false;
    didChange(keyPath, old);
    return true;
}

void Layer::didChange(std::string_view key, const AnimValue& oldValue) {
    if (delegate_) {
        if (auto action = delegate_->actionForLayer(*this, key, oldValue)) {
            if (*action) addAnimation(**action, std::string(key));
            return;
        }
    }
    if (!superlayer_ || !isCommitted() || Transaction::disableActions()) return;
    const AnimValue current = value(key);
    if (!hasValue(current) || std::holds_alternative<bool>(current)) return;
    BasicAnimation implicit{std::string(key)};
    // From what is on screen when the key is already animating, else from the old model value.
    implicit.fromValue = animation(key) ? presentation()->value(key) : oldValue;
    implicit.toValue = current;
    implicit.duration = Transaction::animationDuration();
    implicit.timingFunction = Transaction::animationTimingFunction().value_or(MediaTimingFunction::defaultCurve());
    addAnimation(implicit, std::string(key));
}

}  // namespace kartova::ui
