#include "kartova/profile/PopUpContainerView.hpp"

#include "kartova/customization/popup/PopupCustomizationProtocol.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

PopUpContainerView::PopUpContainerView(std::shared_ptr<const PopupCustomizationProtocol> style,
                                       ui::ViewController* /*fromViewController*/,
                                       std::shared_ptr<ui::View> viewInPopupWindow)
    : customSettings(std::move(style)), contentView(std::move(viewInPopupWindow)) {
    setBackgroundColor(customSettings ? customSettings->popupBackgroundColor() : ui::Color::black().withAlpha(0.4));
    cardView = ui::View::make<ui::View>();
    cardView->setBackgroundColor(ui::Color::white());
    cardView->layer().setCornerRadius(customSettings ? customSettings->viewCornerRadius() : 16);
    cardView->setClipsToBounds(true);
    addSubview(cardView);
    if (contentView) cardView->addSubview(contentView);

    const auto& resources = ResourceManager::shared();
    acceptButton = ui::View::make<LoadingButton>();
    acceptButton->setTitle(resources.LocalizedStringBy(LocalizeManagerKeys::KovaPopup::acceptButtonTitleOk));
    acceptButton->setBackgroundColor(ui::Color::fromHex("#2E7D32").value_or(ui::Color::darkGray()));
    acceptButton->setTitleColor(ui::Color::white(), ui::controlStateNormal);
    acceptButton->layer().setCornerRadius(22);
    acceptButton->setAccessibilityIdentifier("PopUpContainerView_acceptButton");
    acceptButton->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->didPressOk(*acceptButton);
    }, ui::touchUpInside);
    cardView->addSubview(acceptButton);

    cancelButton = ui::View::make<ui::Button>();
    cancelButton->setTitle(resources.LocalizedStringBy(LocalizeManagerKeys::KovaPopup::cancelButtonTitleCancel),
                           ui::controlStateNormal);
    cancelButton->setTitleColor(ui::Color::darkGray(), ui::controlStateNormal);
    cancelButton->setAccessibilityIdentifier("PopUpContainerView_cancelButton");
    cancelButton->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->didPressCancel(*cancelButton);
    }, ui::touchUpInside);
    cardView->addSubview(cancelButton);

    messageLabel = ui::View::make<ui::Label>();
    messageLabel->setTextColor(ui::Color::fromHex("#C62828").value_or(ui::Color::redColor()));
    messageLabel->setTextAlignment(ui::TextAlignment::center);
    messageLabel->setNumberOfLines(2);
    messageLabel->setHidden(true);
    messageLabel->setAccessibilityIdentifier("PopUpContainerView_messageLabel");
    cardView->addSubview(messageLabel);
}

void PopUpContainerView::showMessage(const std::string& message) {
    messageLabel->setText(message);
    messageLabel->setHidden(message.empty());
}

void PopUpContainerView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const double margin = 16;
    // A style's button row has the style's height and is as wide as the row's insets leave it.
    const double top = std::min(80.0, size.height * 0.08);
    const double width = size.width - 2 * margin;
    const double height = std::max(0.0, size.height - top - margin * 2);
    cardView->setFrame({margin, top, width, height});
    const double buttonHeight = customSettings ? customSettings->buttonsHeight() : 44;
    const double buttons = buttonHeight + 8 + 36 + margin;
    const double message = 40;
    if (contentView) contentView->setFrame({0, 0, width, std::max(0.0, height - buttons - message)});
    messageLabel->setFrame({margin, height - buttons - message, width - 2 * margin, message});
    if (customSettings) {
        const auto row = customSettings->buttonStackInsets();
        const double rowWidth = std::max(0.0, width - row.left - row.right);
        acceptButton->setFrame({(width - rowWidth) / 2, height - buttons, rowWidth, buttonHeight});
    } else {
        acceptButton->setFrame({width / 6, height - buttons, width * 2 / 3, 44});
    }
    cancelButton->setFrame({margin, height - buttons + 52, width - 2 * margin, 36});
}

void PopUpContainerView::animateIn() {
    closing_ = false;
    setAlpha(0);
    ui::View::animate(animationDuration, [this] { setAlpha(1); });
}

void PopUpContainerView::animateOut() {
    if (closing_) return;
    closing_ = true;
    const std::weak_ptr<ui::View> weak = shared_from_this();
    ui::View::animate(animationDuration, [this] { setAlpha(0); }, [weak](bool) {
        if (const auto view = weak.lock()) view->removeFromSuperview();
    });
}

}  // namespace kartova
