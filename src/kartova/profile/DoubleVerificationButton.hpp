#pragma once

#include "kartova/util/Utilities.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

namespace ui {
class ImageView;
class Label;
class Image;
}  // namespace ui

class DoubleVerificationButtonDelegate {
public:
    virtual ~DoubleVerificationButtonDelegate() = default;
    /// The second tap: the action is confirmed.
    virtual void tappedOnLongStateButton() = 0;
    virtual void didLongPressedLongStateButton() = 0;
};

enum class DoubleVerificationButtonState { shortState, longState };

/// A two-step button (delete): the first tap opens it into its long state, an icon with a text
/// asking to confirm; a tap on the long state confirms. It opens to the trailing side.
class DoubleVerificationButton : public ui::View {
public:
    DoubleVerificationButton(const ui::Rect& frame, std::shared_ptr<const ui::Image> shortStateImage,
                             std::shared_ptr<const ui::Image> longStateImage, std::string tapTextDescription,
                             std::string longTapTextDescription, ui::Color backgroundColor, ui::Font textFont,
                             ui::Color textColor, std::string imageTintColorKey, double animationDuration,
                             bool supportsLongPress, bool supportsLongPressOnLongStateButton);
    ~DoubleVerificationButton() override;

    const char* typeName() const override { return "DoubleVerificationButton"; }

    DoubleVerificationButtonState state = DoubleVerificationButtonState::shortState;
    /// Not owned: the owner outlives the button or clears it.
    DoubleVerificationButtonDelegate* delegate = nullptr;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::ImageView> imageView;

    /// A tap was just handled: further taps are ignored until 0.25 s after the last setting.
    bool wasTapped() const { return wasTapped_; }
    void setWasTapped(bool tapped);
    bool isEnabled() const { return enabled_; }
    /// A disabled button returns to its short state.
    void setEnabled(bool enabled);
    /// Mirrors the button in a right-to-left interface.
    void checkRTL();
    void animateToShortState();
    void animateToLongState(const std::string& text);

    /// The actions of the button's own recognisers.
    void handleTap();
    void handleLongPress();

private:
    void applyState(bool open, const std::string& text);

    std::shared_ptr<const ui::Image> shortStateImage_;
    std::shared_ptr<const ui::Image> longStateImage_;
    std::string tapTextDescription_;
    std::string longTapTextDescription_;
    double animationDuration_;
    bool supportsLongPress_;
    bool supportsLongPressOnLongStateButton_;
    ui::Float shortWidth_;
    bool wasTapped_ = false;
    bool enabled_ = true;
    Utilities::CancelCallback pendingReset_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
