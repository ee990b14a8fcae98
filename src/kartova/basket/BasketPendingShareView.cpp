#include "kartova/basket/BasketPendingShareView.hpp"

#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/text/Label.hpp"

#include <string>

namespace kartova {

namespace {

using PendingKeys = ThemeManagerKeys::BasketView::PendingShareView;
using PendingText = LocalizeManagerKeys::BasketView::PendingShareView;

// U+200F RIGHT-TO-LEFT MARK: a strong right-to-left character of no width.
constexpr const char* kRightToLeftMark = "\xE2\x80\x8F";

void pendingBannerButton(LoadingButton& button, const char* background, const char* titleColor, const char* title,
                         const char* font) {
    ThemeBindings::setS_backgroundColor(button, std::string(background));
    ThemeBindings::_setTitleColor(button, std::string(titleColor), ui::controlStateNormal);
    ThemeBindings::_setTitle(button, std::string(title), ui::controlStateNormal);
    button.titleLabel().setFont(ResourceManager::shared().UIFontBy(font));
    button.setClipsToBounds(true);
    button.layer().setCornerRadius(20);
}

}  // namespace

BasketPendingShareView::BasketPendingShareView(const ui::Rect& frame) : ui::View(frame) {
    ThemeBindings::setT_backgroundColor(*this, std::string(PendingKeys::backgroundColor));
    setupDescriptionLabel();
    setupAcceptButton();
    setupDeclineButton();
}

void BasketPendingShareView::setupDescriptionLabel() {
    const double W = frame().size.width;
    if (descriptionLabel) {
        descriptionLabel->setFrame({0, 0, W, 30});
        return;
    }
    descriptionLabel = ui::View::make<ui::Label>(ui::Rect{0, 0, W, 30});
    ThemeBindings::set_font(*descriptionLabel, std::string(PendingKeys::descriptionLabelTextFont));
    ThemeBindings::set_textColor(*descriptionLabel, std::string(PendingKeys::descriptionLabelTextColor));
    descriptionLabel->setTextAlignment(ui::TextAlignment::center);
    descriptionLabel->setNumberOfLines(0);
    descriptionLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    ThemeBindings::set_text(*descriptionLabel, std::string(PendingText::descriptionLabel));
    descriptionLabel->setAccessibilityIdentifier("BasketPendingShareView_descriptionLabel");
    addSubview(descriptionLabel);
}

void BasketPendingShareView::setupAcceptButton() {
    const double W = frame().size.width;
    const double H = frame().size.height;
    const double labelBottom = descriptionLabel ? descriptionLabel->frame().maxY() : 0;
    const ui::Rect rect{W / 3, (H - labelBottom) / 2, W / 3, 40};
    if (acceptButton) {
        acceptButton->setFrame(rect);
        return;
    }
    acceptButton = ui::View::make<LoadingButton>(rect);
    pendingBannerButton(*acceptButton, PendingKeys::acceptButtonBackgroundColor, PendingKeys::acceptButtonTitleColor,
                        PendingText::acceptButtonText, PendingKeys::acceptButtonTitleFont);
    acceptButton->setAccessibilityIdentifier("BasketPendingShareView_acceptButton");
    acceptButton->addTarget(this, [this](ui::Control&) { acceptAction(); }, ui::touchUpInside);
    addSubview(acceptButton);
}

void BasketPendingShareView::setupDeclineButton() {
    if (!acceptButton) return;
    const double W = frame().size.width;
    const ui::Rect rect{W / 3, acceptButton->frame().maxY() + 20, W / 3, 40};
    if (declineButton) {
        declineButton->setFrame(rect);
        return;
    }
    declineButton = ui::View::make<LoadingButton>(rect);
    pendingBannerButton(*declineButton, PendingKeys::declineButtonBackgroundColor, PendingKeys::declineButtonTitleColor,
                        PendingText::declineButtonText, PendingKeys::decilneButtonTitleFont);
    declineButton->setAccessibilityIdentifier("BasketPendingShareView_declineButton");
    declineButton->addTarget(this, [this](ui::Control&) { declineAction(); }, ui::touchUpInside);
    addSubview(declineButton);
}

void BasketPendingShareView::acceptAction() {
    if (delegate) delegate->acceptInvite(*acceptButton);
}

void BasketPendingShareView::declineAction() {
    if (delegate) delegate->declineInvite(*declineButton);
}

void BasketPendingShareView::updateInviter(const std::optional<std::string>& name) {
    if (!name || !descriptionLabel) return;
    const auto text = ResourceManager::shared().LocalizedStringBy(PendingText::descriptionLabel);
    const std::string line = (Utilities::isRTL() ? std::string(kRightToLeftMark) : std::string()) + *name + ": " + text;
    ui::TextAttributes attributes;
    attributes.font = ResourceManager::shared().UIFontBy(PendingKeys::descriptionLabelTextFont);
    attributes.foregroundColor = ThemeManager::UIColorBy(PendingKeys::descriptionLabelTextColor, ThemeManager::listDict().get())
                                     .value_or(ui::Color::fromHex("#00ff00").value_or(ui::Color::black()));
    descriptionLabel->setAttributedText(ui::AttributedString(line, attributes));
}

}  // namespace kartova
