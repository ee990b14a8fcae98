#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// What the two-step button reports; every operation is optional.
class DoubleVerificationButtonDelegate {
public:
    virtual ~DoubleVerificationButtonDelegate() = default;
    /// A tap armed the button (before it widens).
    virtual void tappedOnShortStateButton() {}
    virtual void didFinishAnimatingToLongState() {}
    /// A tap confirmed a button a tap had armed.
    virtual void tappedOnLongStateButton() {}
    virtual void didFinishAnimatingToShortState() {}
    /// Declared for adopters; the button never sends it.
    virtual void didLongPressedShortStateButton() {}
    /// A tap confirmed a button a long press had armed.
    virtual void didLongPressedLongStateButton() {}
};

enum class DoubleVerificationButtonState { shortState, longState };

/// A round icon button for a destructive action: the first tap widens it into a pill with a text
/// (armed), a second tap confirms and shrinks it back. A long press can arm a second action with
/// its own text. Taps within 0.25 s of a change are dropped. It grows on its right side. Every
/// armed button collapses on "returnButtonToNormalState". Main thread only.
class DoubleVerificationButton : public ui::View, public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* returnToNormalStateNotification = "returnButtonToNormalState";
    static constexpr ui::Float imageHeight = 22;
    static constexpr double inputLockSeconds = 0.25;
    static constexpr double longPressSeconds = 0.5;
    static constexpr double imageFadeSeconds = 0.2;

    DoubleVerificationButton(const ui::Rect& frame, std::shared_ptr<const ui::Image> shortStateImage,
                             std::shared_ptr<const ui::Image> longStateImage, std::string tapTextDescription,
                             std::optional<std::string> longTapTextDescription, ui::Color backgroundColor,
                             ui::Font textFont, ui::Color textColor, std::string imageTintColorKey,
                             double animationDuration, bool supportsLongPress, bool supportsLongPressOnLongStateButton);
    ~DoubleVerificationButton() override;

    const char* typeName() const override { return "DoubleVerificationButton"; }

    DoubleVerificationButtonState state() const { return state_; }
    /// Not owned: the host outlives the button or clears it.
    DoubleVerificationButtonDelegate* delegate = nullptr;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::ImageView> imageView;

    bool isEnabled() const { return enabled_; }
    /// Disabling an armed button collapses it first; the recognisers follow the value.
    void setEnabled(bool enabled);
    /// The input lock: taps are dropped while it is set; setting it releases it 0.25 s later.
    bool wasTapped() const { return wasTapped_; }
    void setWasTapped(bool tapped);
    double tapScaleFactor() const { return scaleTapFactor_; }
    double longPressScaleFactor() const { return scaleLongPressFactor_; }
    /// Mirrors the icon and the text in a right-to-left interface.
    void checkRTL();
    /// Disarms an armed button (light impact, no tap callback); a collapsed one stays as it is.
    void returnToShortState();

    void layoutSubviews() override;
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    void handleSingleTap();
    void handleLongTap();

private:
    void setUpImage();
    void setUpLabel();
    void setUpGestures();
    void computeScaleFactors();
    void performAnimatedAction();
    void animateToLongState(double scale);
    void animateToShortState();

    std::shared_ptr<const ui::Image> firstImage_;
    std::shared_ptr<const ui::Image> secondImage_;
    std::string tapTextDescription_;
    std::optional<std::string> longTapTextDescription_;
    double scaleTapFactor_ = 0;
    double scaleLongPressFactor_ = 0;
    DoubleVerificationButtonState state_ = DoubleVerificationButtonState::shortState;
    ui::Font textFont_;
    ui::Color textColor_;
    std::string imageTintColorKey_;
    double animationDuration_ = 1.0;
    bool wasLongTapped_ = false;
    bool supportsLongPressOnLongStateButton_ = false;
    double currentScale_ = 1.0;
    bool supportsLongPress_ = false;
    ui::Float padding_ = 0;
    Utilities::CancelCallback tapDelay_;
    bool wasTapped_ = false;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longTapGesture_;
    bool enabled_ = true;
    foundation::NotificationObserver returnObserver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
