#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/elements/widgets/MarqueeSteps.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// A one-line label that moves its text when it is wider than the label: a bounce, a one-way
/// scroll or an endless loop with a repeated copy, with faded edges, timed by a sequence of
/// steps. While the text fits it behaves as a plain label.
///
/// The text is drawn by an inner label (the sublabel) that the scroll moves; every text setter
/// goes to it. The label's own layer is a replicator, which draws the endless types' copy.
/// Scrolls run as key-frame animations on the main clock; they start when the label is laid out
/// or reaches a window, and stop when it leaves its window or the application goes to the
/// background. Main thread only.
class MarqueeLabel : public ui::Label {
public:
    using Type = MarqueeType;

    /// How fast one leg runs: points per second, or seconds per leg.
    struct SpeedLimit {
        enum class Kind { rate, duration };
        Kind kind = Kind::duration;
        ui::Float value = 7.0;

        static constexpr SpeedLimit rate(ui::Float pointsPerSecond) { return {Kind::rate, pointsPerSecond}; }
        static constexpr SpeedLimit duration(ui::Float seconds) { return {Kind::duration, seconds}; }
        friend constexpr bool operator==(const SpeedLimit&, const SpeedLimit&) = default;
    };

    /// Notifications that act on the labels of one view controller (the payload names it as a
    /// `const ui::ViewController*`, in place of the "controller" user-info entry).
    static constexpr const char* restartNotification = "MLViewControllerRestart";
    static constexpr const char* labelizeNotification = "MLShouldLabelize";
    static constexpr const char* animateNotification = "MLShouldAnimate";
    /// The tag of the sublabel.
    static constexpr long kSublabelTag = 700;
    /// Text wider than this is measured as this wide.
    static constexpr ui::Float kMaximumTextWidth = 5461;

    explicit MarqueeLabel(const ui::Rect& frame = {}, ui::Float duration = 7.0, ui::Float fadeLength = 0.0);
    ~MarqueeLabel() override;

    const char* typeName() const override { return "MarqueeLabel"; }

    // --- Movement ----------------------------------------------------------------------------
    Type type() const { return type_; }
    void setType(Type type);
    /// Replaces the type's default sequence at the next layout.
    const std::optional<std::vector<MarqueeStep>>& scrollSequence() const { return scrollSequence_; }
    void setScrollSequence(std::optional<std::vector<MarqueeStep>> sequence) { scrollSequence_ = std::move(sequence); }
    /// The curve of the moving legs of the default sequences, from the next layout on.
    ui::AnimationCurve animationCurve() const { return animationCurve_; }
    void setAnimationCurve(ui::AnimationCurve curve) { animationCurve_ = curve; }
    /// Shows the text at rest like a plain label.
    bool labelize() const { return labelize_; }
    void setLabelize(bool labelize);
    /// Keeps new scrolls from starting (a running one finishes its pass).
    bool holdScrolling() const { return holdScrolling_; }
    void setHoldScrolling(bool hold);
    /// Waits at home until tapped.
    bool tapToScroll() const { return tapToScroll_; }
    void setTapToScroll(bool tapToScroll);
    const SpeedLimit& speed() const { return speed_; }
    void setSpeed(SpeedLimit speed);
    ui::Float leadingBuffer() const { return leadingBuffer_; }
    void setLeadingBuffer(ui::Float buffer);
    ui::Float trailingBuffer() const { return trailingBuffer_; }
    void setTrailingBuffer(ui::Float buffer);
    /// Width of the faded edges (0: no fade).
    ui::Float fadeLength() const { return fadeLength_; }
    void setFadeLength(ui::Float length);
    /// Seconds the text waits at each end.
    ui::Float animationDelay() const { return animationDelay_; }
    void setAnimationDelay(ui::Float delay) { animationDelay_ = delay; }

    bool isPaused() const;
    /// True while the text on screen is away from its home position.
    bool awayFromHome() const;
    /// Seconds of one scroll leg.
    ui::Float animationDuration() const;

    /// Where the text rests, and how far a leg moves it (0 at rest).
    const ui::Rect& homeLabelFrame() const { return homeLabelFrame_; }
    ui::Float awayOffset() const { return awayOffset_; }
    /// The inner label that draws the text.
    const ui::Label& sublabel() const { return *sublabel_; }
    /// How many characters of the text the label draws while it rests at home with a text that
    /// runs past its far edge, or while it is labelized with a text too long for it: the whole
    /// ones that fit in its bounds with an ellipsis after them (never after a space). 0 when it
    /// draws them all (the text fits or moves, or its start is what runs past).
    std::size_t restingTextLength() const;
    /// What the label shows now at home: its text, or the characters it rests on and the ellipsis.
    std::string restingText() const;

    // --- Operations --------------------------------------------------------------------------
    /// Whether the text must move: it is set, not labelized, wider than the label and the speed
    /// is above 0.
    bool labelShouldScroll() const;
    /// Stops, then starts again from home when the text must move.
    void restartLabel();
    /// Stops every animation and shows the text at home.
    void shutdownLabel();
    /// Freezes a scroll in place (only while the text is away from home).
    void pauseLabel();
    void unpauseLabel();
    /// The tap action while `tapToScroll` is set.
    void labelWasTapped();
    /// Lays the text out afresh and, when it must move and nothing holds it, starts the scroll.
    void updateAndScroll(bool beginScroll = true);

    MarqueeAnimation generateScrollAnimation(const std::vector<MarqueeStep>& sequence) const;
    MarqueeAnimation generateGradientAnimation(const std::vector<MarqueeStep>& sequence, ui::Float totalDuration) const;

    // --- Images and text appended inline ------------------------------------------------------
    /// Appends `image` after the text, scaled to the font's size times `pixelsPerPoint` and
    /// centred on the capital letters. Nothing without an image.
    void addImage(std::shared_ptr<const ui::Image> image, float pixelsPerPoint);
    /// Drops every image and every formatting of the text, keeping its plain characters.
    void removeImage();
    /// Appends `text` after the current text.
    void addText(const ui::AttributedString& text);

    // --- Posting the controller notifications ---------------------------------------------------
    static void restartLabelsOfController(const ui::ViewController& controller);
    static void controllerLabelsLabelize(const ui::ViewController& controller);
    static void controllerLabelsAnimate(const ui::ViewController& controller);

    // --- Forwarded label properties -----------------------------------------------------------
    void setText(std::string text) override;
    void setAttributedText(ui::AttributedString text) override;
    void setFont(ui::Font font) override;
    void setTextColor(ui::Color color) override;
    void setShadowColor(std::optional<ui::Color> color) override;
    void setShadowOffset(ui::Size offset) override;
    /// Always one line.
    void setNumberOfLines(int lines) override;
    /// Never shrinks its font.
    void setAdjustsFontSizeToFitWidth(bool adjusts) override;
    void setMinimumScaleFactor(ui::Float factor) override;

    // --- View ------------------------------------------------------------------------------------
    void layoutSubviews() override;
    void willMoveToWindow(ui::Window* newWindow) override;
    void didMoveToWindow() override;
    ui::Size sizeThatFits(const ui::Size& size) const override;
    ui::Size intrinsicContentSize() const override;
    /// The label draws no text of its own (the sublabel does); its background is its layer's.
    void draw(const ui::Rect& rect) override;
    void drawTextInRect(const ui::Rect& rect) override;
    void tintColorDidChange() override;
    void awakeFromNib() override;

private:
    class AnimationRelay;
    class Sublabel;
    using CompletionBlock = std::function<void(bool finished)>;

    void setup();
    void forwardPropertiesToSublabel();
    bool isReady() const;
    ui::ViewController* firstViewController() const;
    ui::Float measuredTextWidth() const;
    std::vector<MarqueeStep> defaultSequence() const;
    void scroll(const MarqueeAnimation& anim, const std::optional<MarqueeAnimation>& fader);
    void applyGradientMask(ui::Float fadeLength, bool animated);
    std::shared_ptr<ui::GradientLayer> gradientMask() const;
    void removeRunningAnimations();
    void animationDidStop(const ui::Animation& animation, bool finished);
    std::shared_ptr<ui::AnimationDelegate> relay();
    void handleControllerNotification(const foundation::Notification& notification, const char* name);
    ui::ReplicatorLayer& replicator() const;

    Type type_ = Type::continuous;
    std::optional<std::vector<MarqueeStep>> scrollSequence_;
    ui::AnimationCurve animationCurve_ = ui::AnimationCurve::linear;
    bool labelize_ = false;
    bool holdScrolling_ = false;
    bool tapToScroll_ = false;
    SpeedLimit speed_ = SpeedLimit::duration(7.0);
    ui::Float leadingBuffer_ = 0;
    ui::Float trailingBuffer_ = 0;
    ui::Float fadeLength_ = 0;
    ui::Float animationDelay_ = 1.0;

    std::shared_ptr<ui::Label> sublabel_;
    ui::Rect homeLabelFrame_;
    ui::Float awayOffset_ = 0;
    CompletionBlock scrollCompletionBlock_;
    std::shared_ptr<ui::AnimationDelegate> relay_;
    std::vector<foundation::NotificationObserver> observers_;
};

}  // namespace kartova
