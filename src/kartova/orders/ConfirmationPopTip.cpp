#include "kartova/orders/ConfirmationPopTip.hpp"

#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

using PopTipKeys = OrderHistoryThemes::ActionConfirmationView;
using PopTipTexts = OrderHistoryLocalization::ActionConfirmationView;

ConfirmationView::ConfirmationView() {
    stackView = ui::View::make<ui::StackView>();
    titleLabel = ui::View::make<ui::Label>();
    titleLabel->setAccessibilityIdentifier("ConfirmationView_titleLabel");
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    yesButton = ui::View::make<ui::Button>();
    yesButton->setAccessibilityIdentifier("ConfirmationView_yesButton");
    noButton = ui::View::make<ui::Button>();
    noButton->setAccessibilityIdentifier("ConfirmationView_noButton");
    delimiterView = ui::View::make<ui::View>();
    addSubview(stackView);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, yesButton, delimiterView, noButton}) {
        stackView->addSubview(view);
    }
}

void ConfirmationView::awakeFromNib() {
    ui::View::awakeFromNib();
    setupView();
}

void ConfirmationView::setupView() {
    setBackgroundColor(ResourceManager::shared().UIColorBy(PopTipKeys::backgroundColor));
    if (stackView) {
        stackView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                  : ui::SemanticContentAttribute::forceLeftToRight);
    }
    setupButtons();
    ThemeBindings::set_font(*titleLabel, std::string(PopTipKeys::titleFont));
    ThemeBindings::set_textColor(*titleLabel, std::string(PopTipKeys::titleColor));
    ThemeBindings::setT_backgroundColor(*delimiterView, std::string(PopTipKeys::delimiterColor));
}

void ConfirmationView::setupButtons() {
    for (auto& [button, text] : {std::pair{yesButton, PopTipTexts::yesText}, std::pair{noButton, PopTipTexts::noText}}) {
        ThemeBindings::_setTitleColor(*button, std::string(PopTipKeys::optionsColor), ui::controlStateNormal);
        ThemeBindings::_setTitle(*button, std::string(text), ui::controlStateNormal);
        ThemeBindings::set_font(button->titleLabel(), std::string(PopTipKeys::optionsFont));
    }
}

void ConfirmationView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto bounds = this->bounds();
    stackView->setFrame(bounds);
    // The question on the leading side, then yes, a thin line and no.
    const bool rtl = stackView->semanticContentAttribute() == ui::SemanticContentAttribute::forceRightToLeft;
    const ui::Float option = 56;
    const ui::Float titleWidth = std::max<ui::Float>(0, bounds.size.width - 2 * option - 1 - 8);
    auto place = [&](ui::View& view, ui::Float x, ui::Float width, ui::Float y, ui::Float height) {
        view.setFrame({rtl ? bounds.size.width - x - width : x, y, width, height});
    };
    place(*titleLabel, 8, titleWidth, 0, bounds.size.height);
    titleLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    place(*yesButton, 8 + titleWidth, option, 0, bounds.size.height);
    place(*delimiterView, 8 + titleWidth + option, 1, bounds.size.height * 0.25, bounds.size.height * 0.5);
    place(*noButton, 8 + titleWidth + option + 1, option, 0, bounds.size.height);
}

ConfirmationPopTip::ConfirmationPopTip() { commonInit(); }

void ConfirmationPopTip::commonInit() {
    setAccessibilityIdentifier("ConfirmationPopTip");
    shouldDismissOnTap = false;
    shouldDismissOnTapOutside = true;
    shouldDismissOnSwipeOutside = true;
    edgeMargin = popUpEdgeMargin;
    padding = popUpEdgeMargin * 0.5;
    bubbleOffset = 0;
    actionAnimation = ActionAnimation::none;
    edgeInsets = {0, 6, 0, 6};
    offset = 0;
    arrowRadius = 0;
    arrowSize = {18, 9};
    cornerRadius = 2;
}

ui::Size ConfirmationPopTip::size() {
    if (!size_) size_ = ui::Size{ui::Screen::main().bounds().size.width - popUpWidthMargins, popUpHegiht};
    return *size_;
}

ConfirmationView& ConfirmationPopTip::confirmationView() {
    if (!confirmationView_) {
        confirmationView_ = ui::View::make<ConfirmationView>();
        ui::awakeFromNib(*confirmationView_);
        confirmationView_->yesButton->addTarget(this, [this](ui::Control&) { confirm(); }, ui::touchUpInside);
        confirmationView_->noButton->addTarget(this, [this](ui::Control&) { cancel(); }, ui::touchUpInside);
        confirmationView_->setFrame({{0, 0}, size()});
    }
    return *confirmationView_;
}

ui::View& ConfirmationPopTip::loadingView() {
    if (!loadingView_) {
        loadingView_ = ui::View::make<DotsIndicatorView>(ui::Rect{{0, 0}, size()});
        loadingView_->setAccessibilityIdentifier("ConfirmationPopTip_loadingView");
        loadingView_->startAnimating();
        ThemeBindings::set_tintColor(*loadingView_, std::string(PopTipKeys::indicatorColor));
    }
    return *loadingView_;
}

ui::Label& ConfirmationPopTip::errorLabel() {
    if (!errorLabel_) {
        errorLabel_ = ui::View::make<ui::Label>(ui::Rect{{0, 0}, size()});
        errorLabel_->setAccessibilityIdentifier("ConfirmationPopTip_errorLabel");
        errorLabel_->setHidden(true);
        errorLabel_->setTextAlignment(ui::TextAlignment::center);
        errorLabel_->setAdjustsFontSizeToFitWidth(true);
        ThemeBindings::set_font(*errorLabel_, std::string(PopTipKeys::titleFont));
        ThemeBindings::set_textColor(*errorLabel_, std::string(PopTipKeys::titleColor));
    }
    return *errorLabel_;
}

void ConfirmationPopTip::show(std::optional<std::string> text, Direction direction, ui::View& view, const ui::Rect& rect,
                              Handler handler) {
    handler_ = std::move(handler);
    if (handler_) handler_(*this, ConfirmationState::initial);
    if (isVisible()) {
        if (loadingView().superview()) return;
        hide(false);
        return;
    }
    auto& question = confirmationView();
    if (text && question.titleLabel) question.titleLabel->setText(*text);
    bubbleColor = ResourceManager::shared().UIColorBy(PopTipKeys::backgroundColor);
    ui::PopTipView::show(confirmationView_, direction, view, rect);
}

void ConfirmationPopTip::confirm() {
    loadingView();
    update(loadingView_);
    if (handler_) handler_(*this, ConfirmationState::confirming);
}

void ConfirmationPopTip::update(std::shared_ptr<ui::View> customView) {
    auto& dots = loadingView();
    auto& question = confirmationView();
    dots.setFrame({question.frame().origin, dots.frame().size});
    question.removeFromSuperview();
    ui::PopTipView::update(std::move(customView));
}

void ConfirmationPopTip::stopLoading(const std::string& errorText) {
    loadingView().removeFromSuperview();
    auto& error = errorLabel();
    error.setFrame({confirmationView().frame().origin, error.frame().size});
    error.setText(errorText);
    error.setHidden(false);
    ui::PopTipView::update(errorLabel_);
}

void ConfirmationPopTip::hide(bool forced) {
    ui::PopTipView::hide(forced);
    errorLabel().setHidden(true);
    errorLabel().removeFromSuperview();
    loadingView().removeFromSuperview();
    confirmationView();
    ui::PopTipView::update(confirmationView_);
    if (handler_) {
        // The handler may show the bubble again; keep it alive meanwhile.
        auto handler = handler_;
        handler(*this, ConfirmationState::canceled);
    }
}

void ConfirmationPopTip::cancel() { hide(false); }

}  // namespace kartova
