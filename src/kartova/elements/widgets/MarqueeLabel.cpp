#include "kartova/elements/widgets/MarqueeLabel.hpp"

#include "foundation/TextDirection.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/TextLayout.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace kartova {

namespace {

// Marks the animation that brings the fade mask to its home colours, so its end can be told
// from the scroll's.
class MarqueeGradientSetupAnimation : public ui::BasicAnimation {
public:
    using BasicAnimation::BasicAnimation;
    std::shared_ptr<ui::Animation> clone() const override {
        return std::make_shared<MarqueeGradientSetupAnimation>(*this);
    }
};

constexpr double kMarqueeFloatEpsilon = std::numeric_limits<double>::epsilon();

bool marqueeTypeIsEndless(MarqueeType type) {
    return type == MarqueeType::continuous || type == MarqueeType::continuousReverse;
}

}  // namespace

namespace {

// The text's first `count` characters followed by an ellipsis in the last one's attributes.
ui::AttributedString elided(const ui::AttributedString& text, std::size_t count) {
    auto shown = text.substring({0, count});
    shown.append(ui::AttributedString(ui::TextLayout::kEllipsis, text.attributesAt(count > 0 ? count - 1 : 0)));
    return shown;
}

}  // namespace

// The inner label. While its marquee rests at home with a text that runs past the far edge, it
// draws only the whole characters that fit before that edge with an ellipsis after them, so the
// text at rest never ends in a glyph cut in two and reads as cut short; once the text moves it
// draws all of it.
class MarqueeLabel::Sublabel final : public ui::Label {
public:
    using ui::Label::Label;

    void drawTextInRect(const ui::Rect& rect) override {
        const auto* marquee = dynamic_cast<const MarqueeLabel*>(superview());
        const std::size_t shown = marquee ? marquee->restingTextLength() : 0;
        auto* context = ui::GraphicsContext::current();
        if (shown == 0 || !context) {
            ui::Label::drawTextInRect(rect);
            return;
        }
        context->drawText(elided(attributedText(), shown), rect, drawStyle());
    }
};

class MarqueeLabel::AnimationRelay : public ui::AnimationDelegate {
public:
    explicit AnimationRelay(std::weak_ptr<ui::View> label) : label_(std::move(label)) {}
    void animationDidStop(const ui::Animation& animation, bool finished) override {
        if (auto view = label_.lock()) static_cast<MarqueeLabel&>(*view).animationDidStop(animation, finished);
    }

private:
    std::weak_ptr<ui::View> label_;
};

MarqueeLabel::MarqueeLabel(const ui::Rect& frame, ui::Float duration, ui::Float fadeLength)
    : ui::Label(ui::ReplicatorLayer::create(), frame) {
    speed_ = SpeedLimit::duration(duration);
    fadeLength_ = std::min(fadeLength, frame.width() / 2);
    setup();
}

MarqueeLabel::~MarqueeLabel() = default;

void MarqueeLabel::setup() {
    sublabel_ = ui::View::make<Sublabel>(bounds());
    sublabel_->setTag(kSublabelTag);
    sublabel_->layer().setAnchorPoint({0, 0});
    sublabel_->setFrame(bounds());
    addSubview(sublabel_);
    setClipsToBounds(true);
    ui::Label::setNumberOfLines(1);

    auto& center = foundation::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(restartNotification, [this](const foundation::Notification& n) {
        handleControllerNotification(n, restartNotification);
    }));
    observers_.push_back(center.addObserver(labelizeNotification, [this](const foundation::Notification& n) {
        handleControllerNotification(n, labelizeNotification);
    }));
    observers_.push_back(center.addObserver(animateNotification, [this](const foundation::Notification& n) {
        handleControllerNotification(n, animateNotification);
    }));
    observers_.push_back(center.addObserver(ui::Application::didBecomeActiveNotification,
                                            [this](const foundation::Notification&) { restartLabel(); }));
    observers_.push_back(center.addObserver(ui::Application::didEnterBackgroundNotification,
                                            [this](const foundation::Notification&) { shutdownLabel(); }));
}

ui::ReplicatorLayer& MarqueeLabel::replicator() const { return static_cast<ui::ReplicatorLayer&>(layer()); }

std::shared_ptr<ui::GradientLayer> MarqueeLabel::gradientMask() const {
    return std::dynamic_pointer_cast<ui::GradientLayer>(layer().mask());
}

std::shared_ptr<ui::AnimationDelegate> MarqueeLabel::relay() {
    if (!relay_) relay_ = std::make_shared<AnimationRelay>(weak_from_this());
    return relay_;
}

// --- Properties ----------------------------------------------------------------------------------

void MarqueeLabel::setType(Type type) {
    if (type == type_) return;
    type_ = type;
    updateAndScroll(true);
}

void MarqueeLabel::setLabelize(bool labelize) {
    if (labelize == labelize_) return;
    labelize_ = labelize;
    updateAndScroll(true);
}

void MarqueeLabel::setHoldScrolling(bool hold) {
    if (hold == holdScrolling_) return;
    holdScrolling_ = hold;
    if (!hold && !awayFromHome() && !labelize_ && !tapToScroll_ && labelShouldScroll()) updateAndScroll(true);
}

void MarqueeLabel::setTapToScroll(bool tapToScroll) {
    if (tapToScroll == tapToScroll_) return;
    tapToScroll_ = tapToScroll;
    if (tapToScroll) {
        auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { labelWasTapped(); });
        addGestureRecognizer(tap);
        setUserInteractionEnabled(true);
    } else {
        if (!gestureRecognizers().empty()) removeGestureRecognizer(gestureRecognizers().front().get());
        setUserInteractionEnabled(false);
    }
}

void MarqueeLabel::setSpeed(SpeedLimit speed) {
    if (speed == speed_) return;
    speed_ = speed;
    updateAndScroll(true);
}

void MarqueeLabel::setLeadingBuffer(ui::Float buffer) {
    if (buffer == leadingBuffer_) return;
    leadingBuffer_ = buffer;
    updateAndScroll(true);
}

void MarqueeLabel::setTrailingBuffer(ui::Float buffer) {
    if (buffer == trailingBuffer_) return;
    trailingBuffer_ = buffer;
    updateAndScroll(true);
}

void MarqueeLabel::setFadeLength(ui::Float length) {
    if (length == fadeLength_) return;
    fadeLength_ = length;
    applyGradientMask(fadeLength_, true);
    updateAndScroll(true);
}

bool MarqueeLabel::isPaused() const { return sublabel_->layer().speed() == 0; }

std::size_t MarqueeLabel::restingTextLength() const {
    const auto& text = sublabel_->attributedText();
    const auto endsInSpace = [&](std::size_t count) {
        const std::string characters = text.substring({count - 1, 1}).string();
        return characters == " " || characters == "\u00A0";
    };
    const auto cutWidth = [&](std::size_t count) {
        const ui::TextLayout cut(elided(text, count), {.font = sublabel_->font(), .lineBreakMode = ui::LineBreakMode::byClipping},
                                 {ui::TextLayout::kUnlimited, ui::TextLayout::kUnlimited});
        return cut.usedRect().width();
    };
    const std::size_t length = text.length();
    if (labelize_ && !text.string().empty() && bounds().width() + kMarqueeFloatEpsilon < measuredTextWidth() + leadingBuffer_) {
        // Held still like a plain label, a text too long for it is cut the same way: the whole
        // characters that fit the resting frame with the ellipsis after them.
        for (std::size_t shown = length - 1; shown > 0; --shown) {
            if (!endsInSpace(shown) && cutWidth(shown) <= homeLabelFrame_.width() + 0.5) return shown;
        }
        return 0;
    }
    if (!labelShouldScroll() || awayFromHome()) return 0;
    // The marquee's bounds in the inner label's coordinates.
    const ui::Float from = -homeLabelFrame_.origin.x;
    const ui::Float to = bounds().width() - homeLabelFrame_.origin.x;
    const ui::TextLayout layout = sublabel_->currentLayout();
    if (layout.lines().empty()) return 0;
    const ui::Rect line = layout.lines().front().rect;
    // The layout sets characters left to right; a text read right to left starts at the line's
    // right end, and the first characters take as much room there.
    const bool rightToLeft = foundation::startsRightToLeft(sublabel_->text());
    for (std::size_t shown = length; shown > 0; --shown) {
        const ui::Rect laid = layout.boundingRectForRange({0, shown});
        if (laid.isNull()) continue;
        const auto fits = [&](ui::Float width) {
            const ui::Float left = rightToLeft ? line.maxX() - width : laid.minX();
            const ui::Float right = rightToLeft ? line.maxX() : laid.minX() + width;
            return left >= from - 0.5 && right <= to + 0.5;
        };
        if (!fits(laid.maxX() - line.minX())) continue;
        if (shown == length) return 0;
        // A text cut short ends in an ellipsis, which needs its room too; it never follows a space.
        if (endsInSpace(shown)) continue;
        if (fits(cutWidth(shown))) return shown;
    }
    // Not even its first character fits, or the text's start is the end that runs past.
    return 0;
}

std::string MarqueeLabel::restingText() const {
    const std::size_t shown = restingTextLength();
    const auto& text = sublabel_->attributedText();
    return shown == 0 ? text.string() : elided(text, shown).string();
}

bool MarqueeLabel::awayFromHome() const {
    const ui::AnimValue position = sublabel_->layer().presentationValue("position");
    if (const auto* p = std::get_if<ui::Point>(&position)) return p->x != homeLabelFrame_.origin.x;
    return false;
}

ui::Float MarqueeLabel::animationDuration() const {
    if (speed_.kind == SpeedLimit::Kind::rate) return std::fabs(awayOffset_) / speed_.value;
    return speed_.value;
}

// --- Forwarded label properties --------------------------------------------------------------------

void MarqueeLabel::setText(std::string text) {
    if (text == sublabel_->text()) return;
    sublabel_->setText(std::move(text));
    updateAndScroll(true);
    ui::Label::setText(sublabel_->text());
}

void MarqueeLabel::setAttributedText(ui::AttributedString text) {
    if (text == sublabel_->attributedText()) return;
    sublabel_->setAttributedText(std::move(text));
    updateAndScroll(true);
    ui::Label::setAttributedText(sublabel_->attributedText());
}

void MarqueeLabel::setFont(ui::Font font) {
    if (font == sublabel_->font()) return;
    sublabel_->setFont(font);
    ui::Label::setFont(std::move(font));
    updateAndScroll(true);
}

void MarqueeLabel::setTextColor(ui::Color color) {
    sublabel_->setTextColor(color);
    ui::Label::setTextColor(color);
}

void MarqueeLabel::setShadowColor(std::optional<ui::Color> color) {
    sublabel_->setShadowColor(color);
    ui::Label::setShadowColor(color);
}

void MarqueeLabel::setShadowOffset(ui::Size offset) {
    sublabel_->setShadowOffset(offset);
    ui::Label::setShadowOffset(offset);
}

void MarqueeLabel::setNumberOfLines(int /*lines*/) { ui::Label::setNumberOfLines(1); }

void MarqueeLabel::setAdjustsFontSizeToFitWidth(bool /*adjusts*/) { ui::Label::setAdjustsFontSizeToFitWidth(false); }

void MarqueeLabel::setMinimumScaleFactor(ui::Float /*factor*/) { ui::Label::setMinimumScaleFactor(0.0); }

void MarqueeLabel::forwardPropertiesToSublabel() {
    sublabel_->setAttributedText(attributedText());
    sublabel_->setFont(font());
    sublabel_->setTextColor(textColor());
    sublabel_->setBackgroundColor(backgroundColor().value_or(ui::Color::clear()));
    sublabel_->setShadowColor(shadowColor());
    sublabel_->setShadowOffset(shadowOffset());
    sublabel_->setTextAlignment(textAlignment());
    sublabel_->setUserInteractionEnabled(isUserInteractionEnabled());
    sublabel_->setLineBreakMode(lineBreakMode());
    sublabel_->setContentMode(contentMode());
}

// --- View ----------------------------------------------------------------------------------------

void MarqueeLabel::layoutSubviews() {
    ui::Label::layoutSubviews();
    updateAndScroll(true);
}

void MarqueeLabel::willMoveToWindow(ui::Window* newWindow) {
    if (!newWindow) shutdownLabel();
}

void MarqueeLabel::didMoveToWindow() {
    if (window()) {
        updateAndScroll(true);
    } else {
        shutdownLabel();
    }
}

ui::Size MarqueeLabel::sizeThatFits(const ui::Size& size) const {
    ui::Size fits = sublabel_->sizeThatFits(size);
    fits.width += leadingBuffer_;
    return fits;
}

ui::Size MarqueeLabel::intrinsicContentSize() const {
    ui::Size size = sublabel_->intrinsicContentSize();
    size.width += leadingBuffer_;
    return size;
}

void MarqueeLabel::draw(const ui::Rect& /*rect*/) {}

void MarqueeLabel::drawTextInRect(const ui::Rect& /*rect*/) {}

void MarqueeLabel::tintColorDidChange() {
    ui::Label::tintColorDidChange();
    sublabel_->tintColorDidChange();
}

void MarqueeLabel::awakeFromNib() {
    ui::Label::awakeFromNib();
    forwardPropertiesToSublabel();
}

// --- Readiness and measuring -------------------------------------------------------------------------

ui::ViewController* MarqueeLabel::firstViewController() const {
    for (ui::Responder* next = nextResponder(); next; next = next->nextResponder()) {
        if (auto* controller = dynamic_cast<ui::ViewController*>(next)) return controller;
        if (!dynamic_cast<ui::View*>(next)) return nullptr;
    }
    return nullptr;
}

bool MarqueeLabel::isReady() const {
    if (!superview() || !window()) return false;
    if (const auto* controller = firstViewController()) return controller->isViewLoaded();
    return true;
}

ui::Float MarqueeLabel::measuredTextWidth() const {
    const ui::Float huge = ui::TextLayout::kUnlimited;
    return sublabel_->sizeThatFits({huge, huge}).width;
}

bool MarqueeLabel::labelShouldScroll() const {
    if (sublabel_->text().empty()) return false;
    const ui::Float needed = std::min(kMaximumTextWidth, measuredTextWidth()) + leadingBuffer_;
    if (labelize_) return false;
    if (!(bounds().width() + kMarqueeFloatEpsilon < needed)) return false;
    return speed_.value > 0;
}

// --- Layout and scrolling ---------------------------------------------------------------------------------

void MarqueeLabel::removeRunningAnimations() {
    if (auto mask = gradientMask()) mask->removeAllAnimations();
    sublabel_->layer().removeAllAnimations();
    scrollCompletionBlock_ = nullptr;
}

void MarqueeLabel::updateAndScroll(bool beginScroll) {
    if (!isReady()) return;
    const ui::Float measured = measuredTextWidth();
    invalidateIntrinsicContentSize();
    removeRunningAnimations();

    const ui::Rect b = bounds();
    if (!labelShouldScroll()) {
        sublabel_->setTextAlignment(textAlignment());
        // Set only when it differs: a change asks this label for a layout pass, which would run
        // this again on every turn.
        if (sublabel_->lineBreakMode() != lineBreakMode()) sublabel_->setLineBreakMode(lineBreakMode());
        ui::Rect rest = marqueeTypeIsRightAligned(type_) && type_ != Type::right
                            ? ui::Rect{0, 0, b.width() - leadingBuffer_, b.height()}
                            : ui::Rect{leadingBuffer_, 0, b.width() - leadingBuffer_, b.height()};
        rest = rest.integral();
        homeLabelFrame_ = rest;
        awayOffset_ = 0;
        sublabel_->setFrame(rest);
        replicator().setInstanceCount(1);
        layer().setMask(nullptr);
        return;
    }

    const ui::Float w = std::min(kMaximumTextWidth, measured);
    const ui::Float h = b.height();
    const ui::Float m = std::max({leadingBuffer_, trailingBuffer_, fadeLength_});
    switch (type_) {
        case Type::continuous:
            homeLabelFrame_ = ui::Rect{leadingBuffer_, 0, w, h}.integral();
            awayOffset_ = -(homeLabelFrame_.width() + m);
            break;
        case Type::continuousReverse:
            homeLabelFrame_ = ui::Rect{b.width() - (w + leadingBuffer_), 0, w, h}.integral();
            awayOffset_ = homeLabelFrame_.width() + m;
            break;
        case Type::left:
        case Type::leftRight:
            homeLabelFrame_ = ui::Rect{leadingBuffer_, 0, w, h}.integral();
            awayOffset_ = b.width() - (w + leadingBuffer_ + trailingBuffer_);
            sublabel_->setTextAlignment(ui::TextAlignment::left);
            break;
        case Type::right:
        case Type::rightLeft:
            homeLabelFrame_ = ui::Rect{b.width() - (w + leadingBuffer_), 0, w, h}.integral();
            awayOffset_ = (w + trailingBuffer_ + leadingBuffer_) - b.width();
            sublabel_->setTextAlignment(ui::TextAlignment::right);
            break;
    }
    // The moving text is as wide as it measures; it must never show an ellipsis.
    if (sublabel_->lineBreakMode() != ui::LineBreakMode::byClipping) {
        sublabel_->setLineBreakMode(ui::LineBreakMode::byClipping);
    }
    sublabel_->setFrame(homeLabelFrame_);
    if (marqueeTypeIsEndless(type_)) {
        replicator().setInstanceCount(2);
        replicator().setInstanceTransform(ui::Transform3D::fromAffine(ui::AffineTransform::translation(-awayOffset_, 0)));
    } else {
        replicator().setInstanceCount(1);
    }

    const std::vector<MarqueeStep> sequence = scrollSequence_ ? *scrollSequence_ : defaultSequence();
    applyGradientMask(fadeLength_, !labelize_);
    if (tapToScroll_ || holdScrolling_ || !beginScroll) return;

    const MarqueeAnimation position = generateScrollAnimation(sequence);
    if (!position.anim) return;
    const MarqueeAnimation colours = generateGradientAnimation(sequence, position.duration);
    scroll(position, colours);
}

std::vector<MarqueeStep> MarqueeLabel::defaultSequence() const {
    const ui::Float d = animationDuration();
    const ui::Float delay = animationDelay_;
    const auto linear = ui::AnimationCurve::linear;
    const auto easeInOut = ui::AnimationCurve::easeInOut;
    const EdgeFade both = EdgeFade::of({EdgeFade::leading(), EdgeFade::trailing()});
    if (marqueeTypeIsEndless(type_)) {
        // Both edges stay faded until the moving text has travelled its own width on the curve.
        const ui::Float share = std::fabs(homeLabelFrame_.width() / awayOffset_);
        const auto points = MarqueeSteps::controlPoints(MarqueeSteps::timingFunctionForAnimationCurve(animationCurve_));
        const ui::Float t = MarqueeSteps::solveTforY(share, 1.0 / (100.0 * (delay + d)), points);
        const ui::Float x = MarqueeSteps::bezierX(t, points);
        return {ScrollStep{0, linear, ScrollStep::Position::home(), EdgeFade::trailing()},
                ScrollStep{delay, linear, ScrollStep::Position::home(), EdgeFade::trailing()},
                FadeStep{0.2, easeInOut, both},
                FadeStep{x * d - d, easeInOut, both},
                ScrollStep{d, animationCurve_, ScrollStep::Position::away(), EdgeFade::trailing()}};
    }
    std::vector<MarqueeStep> steps{
        ScrollStep{0, linear, ScrollStep::Position::home(), EdgeFade::trailing()},
        ScrollStep{delay, linear, ScrollStep::Position::home(), EdgeFade::trailing()},
        FadeStep{0.2, easeInOut, both},
        FadeStep{-0.2, easeInOut, both},
        ScrollStep{d, animationCurve_, ScrollStep::Position::away(), EdgeFade::leading()},
        ScrollStep{delay, linear, ScrollStep::Position::away(), EdgeFade::leading()}};
    if (type_ == Type::leftRight || type_ == Type::rightLeft) {
        steps.push_back(FadeStep{0.2, easeInOut, both});
        steps.push_back(FadeStep{-0.2, easeInOut, both});
        steps.push_back(ScrollStep{d, animationCurve_, ScrollStep::Position::home(), EdgeFade::trailing()});
    }
    return steps;
}

MarqueeAnimation MarqueeLabel::generateScrollAnimation(const std::vector<MarqueeStep>& sequence) const {
    return MarqueeSteps::generateScrollAnimation(sequence, {homeLabelFrame_.origin, awayOffset_, type_});
}

MarqueeAnimation MarqueeLabel::generateGradientAnimation(const std::vector<MarqueeStep>& sequence,
                                                         ui::Float totalDuration) const {
    return MarqueeSteps::generateGradientAnimation(sequence, totalDuration, type_);
}

void MarqueeLabel::scroll(const MarqueeAnimation& anim, const std::optional<MarqueeAnimation>& fader) {
    if (!isReady()) return;
    ui::Transaction::begin();
    ui::Transaction::setAnimationDuration(anim.duration);
    if (auto mask = gradientMask(); mask && fadeLength_ > 0) {
        if (auto setup = std::dynamic_pointer_cast<ui::BasicAnimation>(mask->animation("setupFade"))) {
            if (const auto* colours = std::get_if<std::vector<ui::Color>>(&setup->toValue)) mask->setColors(*colours);
        }
        mask->removeAnimation("setupFade");
        if (fader && fader->anim) mask->addAnimation(*fader->anim, "gradient");
    }

    // The loop holds the label weakly: a label that goes away ends it.
    std::weak_ptr<ui::View> weak = weak_from_this();
    scrollCompletionBlock_ = [weak, anim, fader](bool finished) {
        auto view = weak.lock();
        if (!view) return;
        auto& label = static_cast<MarqueeLabel&>(*view);
        if (!label.window()) return;
        if (label.sublabel_->layer().animation("position")) return;
        if (!finished) return;
        if (!label.scrollCompletionBlock_) return;
        if (!label.labelShouldScroll()) return;
        if (label.tapToScroll_ || label.holdScrolling_) return;
        label.scroll(anim, fader);
    };

    anim.anim->delegate = relay();
    if (type_ == Type::left || type_ == Type::right) {
        // A one-way scroll parks the text at the far end.
        anim.anim->removedOnCompletion = false;
        anim.anim->fillMode = ui::FillMode::forwards;
    }
    sublabel_->layer().addAnimation(*anim.anim, "position");
    ui::Transaction::commit();
}

void MarqueeLabel::animationDidStop(const ui::Animation& animation, bool finished) {
    if (const auto* setup = dynamic_cast<const MarqueeGradientSetupAnimation*>(&animation)) {
        auto mask = gradientMask();
        // Only the set-up still in place: one replaced meanwhile must not undo the newer one.
        if (!mask || mask->animation("setupFade").get() != setup) return;
        if (const auto* colours = std::get_if<std::vector<ui::Color>>(&setup->toValue)) mask->setColors(*colours);
        mask->removeAnimation("setupFade");
        return;
    }
    if (scrollCompletionBlock_) {
        // A copy: the block may start a new scroll, which replaces the stored one.
        const CompletionBlock block = scrollCompletionBlock_;
        block(finished);
    }
}

void MarqueeLabel::applyGradientMask(ui::Float fadeLength, bool animated) {
    auto mask = gradientMask();
    if (mask) mask->removeAllAnimations();
    if (fadeLength <= 0) {
        layer().setMask(nullptr);
        return;
    }
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    const bool fresh = !mask;
    if (fresh) {
        mask = ui::GradientLayer::create();
        mask->setShouldRasterize(true);
        mask->setRasterizationScale(ui::Screen::main().scale());
        mask->setStartPoint({0, 0.5});
        mask->setEndPoint({1, 0.5});
    }
    const ui::Rect lb = layer().bounds();
    if (mask->bounds() != lb && lb.width() > 0) {
        // The stops stay where they are until the size changes.
        const double f = fadeLength / lb.width();
        mask->setLocations({0, double(float(f)), double(float(1 - f)), 1});
    }
    mask->setBounds(lb);
    mask->setPosition({lb.width() / 2, lb.height() / 2});
    layer().setMask(mask);

    const ui::Color transparent = ui::Color::clear();
    const ui::Color opaque = ui::Color::black();
    const bool fade = labelShouldScroll();
    const std::vector<ui::Color> home = marqueeTypeIsRightAligned(type_)
                                            ? std::vector<ui::Color>{fade ? transparent : opaque, opaque, opaque, opaque}
                                            : std::vector<ui::Color>{opaque, opaque, opaque, fade ? transparent : opaque};
    if (animated) {
        ui::Transaction::commit();
        MarqueeGradientSetupAnimation setup("colors");
        if (!fresh) setup.fromValue = mask->colors();
        setup.toValue = home;
        setup.fillMode = ui::FillMode::forwards;
        setup.removedOnCompletion = false;
        setup.delegate = relay();
        mask->addAnimation(setup, "setupFade");
    } else {
        mask->setColors(home);
        ui::Transaction::commit();
    }
}

// --- Public operations ------------------------------------------------------------------------------

void MarqueeLabel::restartLabel() {
    shutdownLabel();
    if (labelShouldScroll() && !tapToScroll_ && !holdScrolling_) updateAndScroll(true);
}

void MarqueeLabel::shutdownLabel() {
    removeRunningAnimations();
    applyGradientMask(fadeLength_, false);
}

void MarqueeLabel::pauseLabel() {
    if (isPaused() || !awayFromHome()) return;
    const auto freeze = [](ui::Layer& layer) {
        const double now = layer.currentTime();
        layer.setSpeed(0);
        layer.setTimeOffset(now);
    };
    freeze(sublabel_->layer());
    if (auto mask = gradientMask()) freeze(*mask);
}

void MarqueeLabel::unpauseLabel() {
    if (!isPaused()) return;
    const auto resume = [](ui::Layer& layer) {
        const double paused = layer.timeOffset();
        layer.setSpeed(1);
        layer.setTimeOffset(0);
        layer.setBeginTime(0);
        layer.setBeginTime(layer.currentTime() - paused);
    };
    resume(sublabel_->layer());
    if (auto mask = gradientMask()) resume(*mask);
}

void MarqueeLabel::labelWasTapped() {
    if (labelShouldScroll() && !awayFromHome()) updateAndScroll(true);
}

void MarqueeLabel::handleControllerNotification(const foundation::Notification& notification, const char* name) {
    const auto* named = std::any_cast<const ui::ViewController*>(&notification.payload());
    if (!named || !*named || *named != firstViewController()) return;
    if (name == restartNotification) {
        restartLabel();
    } else if (name == labelizeNotification) {
        setLabelize(true);
    } else {
        setLabelize(false);
    }
}

void MarqueeLabel::restartLabelsOfController(const ui::ViewController& controller) {
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification(restartNotification, nullptr, {}, &controller));
}

void MarqueeLabel::controllerLabelsLabelize(const ui::ViewController& controller) {
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification(labelizeNotification, nullptr, {}, &controller));
}

void MarqueeLabel::controllerLabelsAnimate(const ui::ViewController& controller) {
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification(animateNotification, nullptr, {}, &controller));
}

// --- Inline images and text ---------------------------------------------------------------------------

void MarqueeLabel::addImage(std::shared_ptr<const ui::Image> image, float pixelsPerPoint) {
    if (!image) return;
    ui::AttributedString text;
    text.append(attributedText());
    const ui::Float pointSize = font().pointSize;
    const ui::Float height = std::round(pointSize * double(pixelsPerPoint));
    const ui::Size imageSize = image->size();
    const ui::Float width = imageSize.height > 0 ? height * imageSize.width / imageSize.height : 0;
    const ui::Float capHeight = ui::currentTextMeasurer()->metrics(font()).capHeight;
    const ui::Float y = std::round((capHeight - height) * 0.5);
    ui::TextAttributes attachment;
    attachment.attachment = ui::TextAttachment{std::move(image), {0, y, width, height}};
    text.append(ui::AttributedString(ui::TextAttachment::kReplacementCharacter, attachment));
    setAttributedText(std::move(text));
}

void MarqueeLabel::removeImage() {
    // Attachments go with the formatting; their characters would show as boxes, so they go too.
    std::string plain = text();
    const std::string_view replacement = ui::TextAttachment::kReplacementCharacter;
    for (auto at = plain.find(replacement); at != std::string::npos; at = plain.find(replacement, at)) {
        plain.erase(at, replacement.size());
    }
    setAttributedText(ui::AttributedString(std::move(plain)));
}

void MarqueeLabel::addText(const ui::AttributedString& added) {
    ui::AttributedString text;
    text.append(attributedText());
    text.append(added);
    setAttributedText(std::move(text));
}

}  // namespace kartova
