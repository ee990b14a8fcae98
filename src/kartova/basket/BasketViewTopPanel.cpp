#include "kartova/basket/BasketViewTopPanel.hpp"

#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/CircleContactsView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/Label.hpp"

#include <string>

namespace kartova {

namespace {
using TopKeys = ThemeManagerKeys::BasketView;
}

void BasketViewTopPanel::setup(BasketButtonsViewDelegate* basketDelegate, BasketViewTopPanelDelegate* topPanelDelegate) {
    initImageView();
    initBasketImageView();
    initBasketNumberLabel();
    initRightViewWithButtons(basketDelegate);
    initLeftViewWithButtons(basketDelegate);
    initShareButton();
    delegate = topPanelDelegate;
}

void BasketViewTopPanel::updateProgress(double /*progress*/) {}

void BasketViewTopPanel::initImageView() {
    if (backgroundImage) return;
    backgroundImage = ui::View::make<ui::ImageView>();
    ThemeBindings::set_image(*backgroundImage, std::string(TopKeys::topViewBasketImage));
    ThemeBindings::setS_tintColor(*backgroundImage, std::string(TopKeys::topViewBasketColorBackground));
    addSubview(backgroundImage);
    initBackgroundImageConstraints();
}

void BasketViewTopPanel::initBackgroundImageConstraints() {
    backgroundImage->setTranslatesAutoresizingMaskIntoConstraints(false);
    backgroundImage->leftAnchor().constraintEqualTo(leftAnchor(), 0)->setActive(true);
    backgroundImage->rightAnchor().constraintEqualTo(rightAnchor(), 0)->setActive(true);
    backgroundImage->topAnchor().constraintEqualTo(topAnchor(), 0)->setActive(true);
    backgroundImage->bottomAnchor().constraintEqualTo(bottomAnchor(), 0)->setActive(true);
}

void BasketViewTopPanel::initBasketImageView() {
    if (basketLabelImageView) return;
    basketLabelImageView = ui::View::make<ui::ImageView>();
    basketLabelImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*basketLabelImageView, std::string(TopKeys::emptyBasketImage));
    ThemeBindings::set_tintColor(*basketLabelImageView, std::string(TopKeys::emptyBasketImageColor));
    addSubview(basketLabelImageView);
    if (!StoreLinks::isFromAppStore()) {
        basketLabelImageView->setAccessibilityElement(true);
        basketLabelImageView->setAccessibilityIdentifier(std::string(Constants::accessibility::basketViewTopPanel));
    }
    initBasketLabelImageViewConstraints();
}

void BasketViewTopPanel::initBasketLabelImageViewConstraints() {
    auto& image = *basketLabelImageView;
    image.setTranslatesAutoresizingMaskIntoConstraints(false);
    basketImageToTop = image.topAnchor().constraintEqualTo(topAnchor(), 9);
    basketImageToTop->setActive(true);
    image.heightAnchor().constraintEqualTo(heightAnchor(), 1, -18)->setActive(true);
    image.centerXAnchor().constraintEqualTo(centerXAnchor(), 0)->setActive(true);
    image.widthAnchor().constraintEqualToConstant(50)->setActive(true);
}

void BasketViewTopPanel::initBasketNumberLabel() {
    if (basketNumberLabel) return;
    basketNumberLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*basketNumberLabel, std::string(TopKeys::qtyItemsLabelTextColor));
    ThemeBindings::set_font(*basketNumberLabel, std::string(TopKeys::qtyItemsInImageFont));
    basketNumberLabel->setText("0");
    basketNumberLabel->setTextAlignment(ui::TextAlignment::left);
    basketNumberLabel->setAccessibilityElement(true);
    basketNumberLabel->setAccessibilityValue("0");
    addSubview(basketNumberLabel);
    if (!StoreLinks::isFromAppStore()) {
        basketNumberLabel->setAccessibilityIdentifier(std::string(Constants::accessibility::basketViewTopPanelLabel));
    }
    initBasketNumberLabelConstraints();
}

void BasketViewTopPanel::initBasketNumberLabelConstraints() {
    auto& label = *basketNumberLabel;
    label.setTranslatesAutoresizingMaskIntoConstraints(false);
    label.leftAnchor().constraintEqualTo(basketLabelImageView->centerXAnchor(), 20)->setActive(true);
    label.topAnchor().constraintEqualTo(topAnchor(), 4)->setActive(true);
    label.heightAnchor().constraintEqualToConstant(20)->setActive(true);
    label.widthAnchor().constraintEqualToConstant(60)->setActive(true);
}

void BasketViewTopPanel::initRightViewWithButtons(BasketButtonsViewDelegate* basketDelegate) {
    if (rightViewWithButtons) return;
    rightViewWithButtons = BasketRightButtonsView::initView(basketDelegate);
    if (!rightViewWithButtons) return;
    addSubview(rightViewWithButtons);
    initRightViewWithButtonsConstraints();
}

void BasketViewTopPanel::initRightViewWithButtonsConstraints() {
    auto& row = *rightViewWithButtons;
    row.setTranslatesAutoresizingMaskIntoConstraints(false);
    row.widthAnchor().constraintEqualTo(heightAnchor(), 3, 8)->setActive(true);
    row.heightAnchor().constraintEqualTo(heightAnchor(), 1, 0)->setActive(true);
    rightBottonsToTop = row.topAnchor().constraintEqualTo(topAnchor(), 0);
    rightBottonsToTop->setActive(true);
    row.rightAnchor().constraintEqualTo(rightAnchor(), -BasketView::basketViewStrechSize)->setActive(true);
}

void BasketViewTopPanel::initLeftViewWithButtons(BasketButtonsViewDelegate* basketDelegate) {
    if (leftViewWithButtons) return;
    leftViewWithButtons = BasketLeftButtonsView::initView(basketDelegate);
    if (!leftViewWithButtons) return;
    addSubview(leftViewWithButtons);
    initLeftViewWithButtonsConstraints();
}

void BasketViewTopPanel::initLeftViewWithButtonsConstraints() {
    auto& row = *leftViewWithButtons;
    row.setTranslatesAutoresizingMaskIntoConstraints(false);
    row.trailingAnchor().constraintEqualTo(basketNumberLabel->leadingAnchor(), 8)->setActive(true);
    row.heightAnchor().constraintEqualTo(heightAnchor(), 1, 0)->setActive(true);
    leftBottonsToTop = row.topAnchor().constraintEqualTo(topAnchor(), 0);
    leftBottonsToTop->setActive(true);
    row.leftAnchor().constraintEqualTo(leftAnchor(), BasketView::basketViewStrechSize + 8)->setActive(true);
}

void BasketViewTopPanel::initShareButton() {
    if (!leftViewWithButtons) return;
    const auto forward = [this](ui::Control&) { checkPermissionAndShowUsers(); };
    leftViewWithButtons->shareButton->addTarget(this, forward, ui::touchUpInside);
    leftViewWithButtons->contactsView->addTarget(this, forward, ui::touchUpInside);
}

void BasketViewTopPanel::checkPermissionAndShowUsers() {
    if (delegate) delegate->checkPermissionAndShowUsers();
}

void BasketViewTopPanel::updateItemsLabel(std::int64_t withNumber) {
    if (!basketNumberLabel) return;
    const auto text = std::to_string(withNumber);
    basketNumberLabel->setText(text);
    basketNumberLabel->sizeToFit();
    basketNumberLabel->setAccessibilityValue(text);
}

}  // namespace kartova
