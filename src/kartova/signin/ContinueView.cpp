#include "kartova/signin/ContinueView.hpp"

#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Control.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

ContinueView::ContinueView()
    : isRTL_(Utilities::isRTL()),
      someHeight_(ui::Screen::main().bounds().height() * (Utilities::checkIphoneX() ? 0.06 : 0.09)) {}

void ContinueView::initView(std::function<void()> tap) {
    if (continueButton_) return;
    using Keys = WalkThroughScreenThemes::ContinueView;
    setUserInteractionEnabled(true);
    ThemeBindings::setT_backgroundColor(*this, std::string(Keys::disabledBackgroundColor));

    backgroundView_ = ui::View::make<ui::View>();
    ThemeBindings::setT_backgroundColor(*backgroundView_, std::string(Keys::enabledBackgroundColor));
    addSubview(backgroundView_);

    continueButton_ = ui::View::make<LoadingButton>();
    continueButton_->activityIndicatorColor = ui::Color::white();
    ThemeBindings::_setTitle(*continueButton_, std::string(WalkThroughScreenLocalization::SecondPage::buttonText),
                             ui::controlStateNormal);
    ThemeBindings::set_font(continueButton_->titleLabel(), std::string(Keys::textFont));
    ThemeBindings::_setTitleColor(*continueButton_, std::string(WalkThroughScreenThemes::continueButtonColor),
                                  ui::controlStateNormal);
    continueButton_->setBackgroundColor(ui::Color::clear());
    continueButton_->setAccessibilityIdentifier("continueButton");
    continueButton_->setAccessibilityElement(true);
    addSubview(continueButton_);

    if (tap) {
        tapButton_ = std::move(tap);
        continueButton_->addTarget(
            this,
            [this](ui::Control&) {
                if (isEnabled_) didPressContinueButton();
            },
            ui::touchUpInside);
    }
    setNeedsLayout();
}

void ContinueView::setEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    if (const auto listener = delegate.lock()) listener->continueViewDidChangeState(*this, enabled);
    if (!backgroundView_) return;
    using Keys = WalkThroughScreenThemes::ContinueView;
    ui::View::animate(0.3, [this, enabled] {
        ThemeBindings::setT_backgroundColor(
            *backgroundView_, std::string(enabled ? Keys::enabledBackgroundColor : Keys::disabledBackgroundColor));
        layoutFill();
    });
}

void ContinueView::_setTitle(const std::optional<std::string>& keyPath, unsigned state) {
    if (continueButton_) ThemeBindings::_setTitle(*continueButton_, keyPath, state);
}

void ContinueView::showLoading() {
    if (continueButton_) continueButton_->dotsStartAnimation();
}

void ContinueView::hideLoading() {
    if (continueButton_) continueButton_->dotsStopAnimation();
}

void ContinueView::didPressContinueButton() {
    if (const auto listener = delegate.lock()) listener->continueViewDidPress(*this);
    if (tapButton_) tapButton_();
}

void ContinueView::layoutFill() {
    if (!backgroundView_) return;
    const auto size = bounds().size;
    if (isEnabled_) {
        backgroundView_->setFrame({0, 0, size.width, size.height});
    } else {
        // Collapsed against the edge the reading starts from, fixed when the bar was made.
        backgroundView_->setFrame({isRTL_ ? size.width : 0, 0, 0, size.height});
    }
}

void ContinueView::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutFill();
    if (continueButton_) {
        // The title stays clear of the home indicator.
        const auto bottom = safeAreaInsets().bottom;
        continueButton_->setFrame({0, 0, bounds().size.width, bounds().size.height - bottom});
    }
}

}  // namespace kartova
