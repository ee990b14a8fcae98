#include "kartova/signin/DefaultSessionExpiredView.hpp"

#include "kartova/keys/TextKeysWalkThroughShared.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextView.hpp"

#include <algorithm>

namespace kartova {
namespace {

constexpr double kSessionExpiredButtonHeight = 45;
constexpr double kSessionExpiredButtonGap = 40;
constexpr double kSessionExpiredMargin = 32;
constexpr double kSessionExpiredIconSide = 96;

}  // namespace

DefaultSessionExpiredView::DefaultSessionExpiredView() {
    setBackgroundColor(ui::Color::white());
    iconImageView = ui::View::make<ui::ImageView>();
    titleLabel = ui::View::make<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    titleLabel->setNumberOfLines(0);
    descriptionLabel = ui::View::make<ui::TextView>();
    descriptionLabel->setEditable(false);
    descriptionLabel->setBackgroundColor(ui::Color::clear());
    descriptionLabel->setTextAlignment(ui::TextAlignment::center);
    addSubview(iconImageView);
    addSubview(titleLabel);
    addSubview(descriptionLabel);
}

std::shared_ptr<DefaultSessionExpiredView> DefaultSessionExpiredView::initSessionExpiredView() {
    using Theme = keys::theme::SessionExpired;
    using Texts = keys::text::SessionExpired;
    auto view = ui::View::make<DefaultSessionExpiredView>();
    view->iconImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*view->iconImageView, std::string(Theme::imageName));
    ThemeBindings::set_font(*view->titleLabel, std::string(Theme::titleFont));
    ThemeBindings::set_textColor(*view->titleLabel, std::string(Theme::titleColor));
    ThemeBindings::set_text(*view->titleLabel, std::string(Texts::titleText));
    ThemeBindings::set_font(*view->descriptionLabel, std::string(Theme::descriptionFont));
    ThemeBindings::set_textColor(*view->descriptionLabel, std::string(Theme::descriptionColor));
    ThemeBindings::set_text(*view->descriptionLabel, std::string(Texts::descriptionText));
    return view;
}

void DefaultSessionExpiredView::addContinueButton(std::shared_ptr<ui::Button> button) {
    if (continueButton) continueButton->removeFromSuperview();
    continueButton = std::move(button);
    if (!continueButton) return;
    addSubview(continueButton);
    continueButton->layer().setCornerRadius(kSessionExpiredButtonHeight / 2);
    setNeedsLayout();
}

void DefaultSessionExpiredView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto box = bounds();
    const auto safe = safeAreaInsets();
    double buttonTop = box.height() - safe.bottom;
    if (continueButton) {
        const double width = box.width() * 0.33;
        buttonTop = box.height() - safe.bottom - kSessionExpiredButtonGap - kSessionExpiredButtonHeight;
        continueButton->setFrame({(box.width() - width) / 2, buttonTop, width, kSessionExpiredButtonHeight});
    }
    // Icon, title and explanation as one column in the middle of the space above the button.
    const double textWidth = std::max(0.0, box.width() - 2 * kSessionExpiredMargin);
    const double titleHeight = std::ceil(titleLabel->sizeThatFits({textWidth, 1e6}).height);
    const double descriptionHeight = std::ceil(descriptionLabel->sizeThatFits({textWidth, 1e6}).height);
    const double column = kSessionExpiredIconSide + 24 + titleHeight + 12 + descriptionHeight;
    const double top = safe.top + std::max(0.0, (buttonTop - safe.top - column) / 2);
    iconImageView->setFrame({(box.width() - kSessionExpiredIconSide) / 2, top, kSessionExpiredIconSide, kSessionExpiredIconSide});
    titleLabel->setFrame({kSessionExpiredMargin, top + kSessionExpiredIconSide + 24, textWidth, titleHeight});
    descriptionLabel->setFrame({kSessionExpiredMargin, titleLabel->frame().maxY() + 12, textWidth, descriptionHeight});
}

}  // namespace kartova
