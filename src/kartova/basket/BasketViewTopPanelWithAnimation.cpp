#include "kartova/basket/BasketViewTopPanelWithAnimation.hpp"

#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <cmath>
#include <string>

namespace kartova {

namespace {

using AnimatedKeys = ThemeManagerKeys::BasketView;
using ItemsText = LocalizeManagerKeys::SupportingViews::BasketView;

std::string animatedPanelTrimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

void UIViewMasked::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!layer().mask()) return;
    const std::weak_ptr<ui::View> weak = shared_from_this();
    dispatch::MainQueue::shared().async([weak] {
        const auto view = weak.lock();
        if (view && view->layer().mask()) view->layer().mask()->setFrame(view->bounds());
    });
}

void setAnchorPoint(ui::View& view, const ui::Point& point) {
    const auto size = view.bounds().size;
    const auto transform = view.transform();
    const auto anchor = view.layer().anchorPoint();
    const auto next = transform.apply(ui::Point{size.width * point.x, size.height * point.y});
    const auto old = transform.apply(ui::Point{size.width * anchor.x, size.height * anchor.y});
    auto position = view.layer().position();
    position.x += next.x - old.x;
    position.y += next.y - old.y;
    view.layer().setPosition(position);
    view.layer().setAnchorPoint(point);
}

void BasketViewTopPanelWithAnimation::setup(BasketButtonsViewDelegate* basketDelegate,
                                            BasketViewTopPanelDelegate* topPanelDelegate) {
    initBasketNumberLabelHolder();
    initItemsLabelHolder();
    BasketViewTopPanel::setup(basketDelegate, topPanelDelegate);
    initItemsLabel();
    bringHoldersViewToFront();
    languageObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(LocalizeManager::languageUpdateNotification), [this](const foundation::Notification&) { updateLanguage(); });
    if (!StoreLinks::isFromAppStore() && basketNumberLabel) {
        basketNumberLabel->setAccessibilityElement(true);
        basketNumberLabel->setAccessibilityIdentifier(std::string(Constants::accessibility::basketNumberLabel));
    }
}

void BasketViewTopPanelWithAnimation::initBasketNumberLabelHolder() {
    if (basketNumberLabelHolder) return;
    basketNumberLabelHolder = ui::View::make<ui::View>();
    basketNumberLabelHolder->setBackgroundColor(ui::Color::clear());
    addSubview(basketNumberLabelHolder);
    auto& holder = *basketNumberLabelHolder;
    holder.setTranslatesAutoresizingMaskIntoConstraints(false);
    numberLabelToCenter = holder.leftAnchor().constraintEqualTo(centerXAnchor(), 20);
    numberLabelToCenter->setActive(true);
    numberLabelTopConstraint = holder.topAnchor().constraintEqualTo(topAnchor(), 4);
    numberLabelTopConstraint->setActive(true);
    holder.bottomAnchor().constraintEqualTo(bottomAnchor(), 4)->setActive(true);
    holder.widthAnchor().constraintEqualToConstant(100)->setActive(true);
}

void BasketViewTopPanelWithAnimation::initItemsLabelHolder() {
    if (itemsLabelHolder) return;
    itemsLabelHolder = ui::View::make<UIViewMasked>();
    itemsLabelHolder->setBackgroundColor(ui::Color::clear());
    addSubview(itemsLabelHolder);
    auto& holder = *itemsLabelHolder;
    holder.setTranslatesAutoresizingMaskIntoConstraints(false);
    holder.leftAnchor().constraintEqualTo(leftAnchor(), 10)->setActive(true);
    holder.rightAnchor().constraintEqualTo(rightAnchor(), -10)->setActive(true);
    holder.topAnchor().constraintEqualTo(topAnchor(), 0)->setActive(true);
    holder.bottomAnchor().constraintEqualTo(bottomAnchor(), 0)->setActive(true);
    // The items word fades out over the outer tenth at each end.
    const std::weak_ptr<ui::View> weak = itemsLabelHolder;
    dispatch::MainQueue::shared().async([weak] {
        const auto view = weak.lock();
        if (!view) return;
        auto gradient = ui::GradientLayer::create();
        gradient->setStartPoint({0, 0.5});
        gradient->setEndPoint({1, 0.5});
        gradient->setColors({ui::Color::white(1, 0), ui::Color::white(1, 1), ui::Color::white(1, 1), ui::Color::white(1, 0)});
        gradient->setLocations({0, 0.1, 0.9, 1});
        gradient->setFrame(view->bounds());
        view->layer().setMask(gradient);
    });
}

void BasketViewTopPanelWithAnimation::initBasketNumberLabel() {
    if (basketNumberLabel || !basketNumberLabelHolder) return;
    basketNumberLabel = ui::View::make<ui::Label>(ui::Rect{0, 0, 100, 36});
    ThemeBindings::set_textColor(*basketNumberLabel, std::string(AnimatedKeys::qtyItemsLabelTextColor));
    ThemeBindings::set_font(*basketNumberLabel, std::string(AnimatedKeys::qtyItemsInImageFont));
    numberOriginalFontSize = basketNumberLabel->font().pointSize;
    basketNumberLabel->setText("0");
    basketNumberLabel->setAccessibilityElement(true);
    basketNumberLabel->setAccessibilityValue("0");
    setAnchorPoint(*basketNumberLabel, {0, 0});
    basketNumberLabel->setTextAlignment(ui::TextAlignment::left);
    basketNumberLabelHolder->addSubview(basketNumberLabel);
    basketNumberLabel->sizeToFit();
}

void BasketViewTopPanelWithAnimation::initItemsLabel() {
    if (!itemsLabelHolder) return;
    const bool rtl = Utilities::isRTL();
    itemsLabel = ui::View::make<ui::Label>();
    ThemeBindings::set_textColor(*itemsLabel, std::string(AnimatedKeys::qtyItemsLabelTextColor));
    ThemeBindings::set_font(*itemsLabel, std::string(AnimatedKeys::qtyItemsFont));
    numberFinalFontSize = itemsLabel->font().pointSize - 1;
    ThemeBindings::set_text(*itemsLabel, std::string(ItemsText::productsCountPlural));
    itemsLabel->setText(animatedPanelTrimmed(itemsLabel->text()));
    itemsLabel->setAlpha(0);
    itemsLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    itemsLabelHolder->addSubview(itemsLabel);
    itemsLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (basketLabelImageView) {
        itemsLabelToCartImage = rtl ? itemsLabel->rightAnchor().constraintEqualTo(basketLabelImageView->centerXAnchor(), -50)
                                    : itemsLabel->leftAnchor().constraintEqualTo(basketLabelImageView->centerXAnchor(), 50);
        itemsLabelToCartImage->setActive(true);
    }
    itemsLabel->centerYAnchor().constraintEqualTo(centerYAnchor(), -2)->setActive(true);
}

void BasketViewTopPanelWithAnimation::initRightViewWithButtons(BasketButtonsViewDelegate* basketDelegate) {
    if (rightViewWithButtons) return;
    rightViewWithButtons = BasketRightButtonsView::initView(basketDelegate);
    if (!rightViewWithButtons) return;
    addSubview(rightViewWithButtons);
    auto& row = *rightViewWithButtons;
    row.setTranslatesAutoresizingMaskIntoConstraints(false);
    row.heightAnchor().constraintEqualTo(heightAnchor(), 1, 0)->setActive(true);
    rightBottonsToTop = row.topAnchor().constraintEqualTo(topAnchor(), 0);
    rightBottonsToTop->setActive(true);
    auto left = row.leftAnchor().constraintEqualTo(centerXAnchor(), 0);
    left->setActive(true);
    const std::weak_ptr<ui::View> weak = rightViewWithButtons;
    dispatch::MainQueue::shared().async([this, weak, left] {
        const auto view = weak.lock();
        if (!view) return;
        layoutIfNeeded();
        left->setConstant(LayoutConstants::mainScreenWidth() / 2 - view->frame().size.width);
        rightBottonsToTop->setConstant(frame().size.height);
        // The rows stand where the current opening wants them, also when no layout pass follows.
        updateProgress(lastProgress);
    });
}

void BasketViewTopPanelWithAnimation::initLeftViewWithButtons(BasketButtonsViewDelegate* basketDelegate) {
    if (leftViewWithButtons) return;
    leftViewWithButtons = BasketLeftButtonsView::initView(basketDelegate);
    if (!leftViewWithButtons) return;
    addSubview(leftViewWithButtons);
    auto& row = *leftViewWithButtons;
    const double screen = LayoutConstants::mainScreenWidth();
    row.setTranslatesAutoresizingMaskIntoConstraints(false);
    row.widthAnchor().constraintEqualToConstant(screen / 3)->setActive(true);
    row.heightAnchor().constraintEqualTo(heightAnchor(), 1, 0)->setActive(true);
    leftBottonsToTop = row.topAnchor().constraintEqualTo(topAnchor(), 0);
    leftBottonsToTop->setActive(true);
    auto right = row.rightAnchor().constraintEqualTo(centerXAnchor(), -BasketView::basketViewStrechSize);
    right->setActive(true);
    const std::weak_ptr<ui::View> weak = leftViewWithButtons;
    dispatch::MainQueue::shared().async([this, weak, right, screen] {
        const auto view = weak.lock();
        if (!view) return;
        layoutIfNeeded();
        right->setConstant(-(screen / 2 - view->frame().size.width - 8));
        leftBottonsToTop->setConstant(frame().size.height);
        updateProgress(lastProgress);
    });
}

void BasketViewTopPanelWithAnimation::bringHoldersViewToFront() {
    if (!basketNumberLabelHolder || !itemsLabelHolder || !leftViewWithButtons || !rightViewWithButtons) return;
    bringSubviewToFront(basketNumberLabelHolder.get());
    bringSubviewToFront(itemsLabelHolder.get());
    bringSubviewToFront(leftViewWithButtons.get());
    bringSubviewToFront(rightViewWithButtons.get());
}

double BasketViewTopPanelWithAnimation::countWordGap() const {
    // One blank of the word's font: a fixed 8 points read as two spaces ("4  products").
    if (!itemsLabel) return 0;
    return ui::currentTextMeasurer()->measure(ui::AttributedString(" "), itemsLabel->font()).width;
}

double BasketViewTopPanelWithAnimation::calculateFullWidth() const {
    if (!basketNumberLabel || !itemsLabel) return 0;
    return basketNumberLabel->intrinsicContentSize().width + itemsLabel->intrinsicContentSize().width + countWordGap();
}

double BasketViewTopPanelWithAnimation::itemsOffset(double f) const {
    if (Utilities::isRTL()) return 64 * f - 50;
    if (!basketNumberLabel || !itemsLabel) return 50 - 50 * f;
    const double full = calculateFullWidth();
    return 50 - f * (full / 2 - basketNumberLabel->intrinsicContentSize().width - countWordGap() + 50);
}

double BasketViewTopPanelWithAnimation::numberOffset(double f) const {
    if (!basketNumberLabel || !itemsLabel) return 20 - 20 * f;
    return 20 - f * (calculateFullWidth() / 2 + 20);
}

void BasketViewTopPanelWithAnimation::updateProgress(double p) {
    lastProgress = p;
    if (!itemsLabelHolder || !rightBottonsToTop || !leftBottonsToTop || !itemsLabel || !itemsLabelToCartImage ||
        !basketImageToTop || !basketNumberLabel || !numberLabelTopConstraint) {
        return;
    }
    const bool rtl = Utilities::isRTL();
    const double H = frame().size.height;
    if (p == 1 || p < 0.05) {
        rightBottonsToTop->setConstant((1 - p) * H);
        leftBottonsToTop->setConstant((1 - p) * H);
        itemsLabel->setAlpha(p);
        itemsLabelToCartImage->setConstant(itemsOffset(p));
        if (!rtl && numberLabelToCenter) numberLabelToCenter->setConstant(numberOffset(p));
        basketImageToTop->setConstant(H * p + 9);
        animateNumberLabel(p != 1);
        const double h = itemsLabel->intrinsicContentSize().height;
        numberLabelTopConstraint->setConstant(4 + p * (H / 2 - h / 2 - 4));
        return;
    }
    const double t = rtl ? 0.7 : 0.5;
    if (p < t) basketImageToTop->setConstant((p / t) * H + 9);
    if (p > 0.2) {
        const double q = (p - 0.2) * 1.25;
        itemsLabelToCartImage->setConstant(itemsOffset(q));
        itemsLabel->setAlpha(q);
    }
    itemsLabelHolder->layoutSubviews();
    if (p > 0.6) {
        const double r = 1 - 2.5 * (p - 0.6);
        rightBottonsToTop->setConstant(r * H);
        leftBottonsToTop->setConstant(r * H);
    }
    const double h = itemsLabel->frame().size.height;
    numberLabelTopConstraint->setConstant(4 + p * (H / 2 - h / 2 - 4));
    if (!rtl && numberLabelToCenter) numberLabelToCenter->setConstant(numberOffset(p));
    basketNumberLabel->setFont(basketNumberLabel->font().withSize(numberOriginalFontSize +
                                                                  (numberFinalFontSize - numberOriginalFontSize) * p));
    basketNumberLabel->sizeToFit();
}

void BasketViewTopPanelWithAnimation::animateNumberLabel(bool toOriginal) {
    if (!basketNumberLabel) return;
    const double target = toOriginal ? numberOriginalFontSize : numberFinalFontSize;
    const double scale = basketNumberLabel->font().pointSize / target;
    const std::weak_ptr<ui::Label> weak = basketNumberLabel;
    dispatch::MainQueue::shared().async([weak, target, scale] {
        const auto label = weak.lock();
        if (!label) return;
        label->setFont(label->font().withSize(target));
        label->sizeToFit();
        label->setTransform(ui::AffineTransform::scale(scale, scale));
        ui::View::animate(Constants::animationDuration, [weak] {
            if (const auto l = weak.lock()) l->setTransform(ui::AffineTransform::identity());
        });
    });
}

void BasketViewTopPanelWithAnimation::updateItemsLabel(std::int64_t withNumber) {
    BasketViewTopPanel::updateItemsLabel(withNumber);
    if (!itemsLabel) return;
    const std::string before = itemsLabel->text();
    const std::weak_ptr<ui::View> weak = shared_from_this();
    dispatch::MainQueue::shared().async([weak, this, withNumber, before] {
        if (!weak.lock() || !itemsLabel) return;
        ThemeBindings::set_text(*itemsLabel, std::string(withNumber == 1 ? ItemsText::productsCountSingle
                                                                          : ItemsText::productsCountPlural));
        itemsLabel->setText(animatedPanelTrimmed(itemsLabel->text()));
        layoutIfNeeded();
        if (Utilities::isRTL() || !numberLabelToCenter || !itemsLabelToCartImage) return;
        const double n = numberOffset(lastProgress);
        const double x = itemsOffset(lastProgress);
        if (itemsLabel->text() != before || std::abs(numberLabelToCenter->constant() - n) > 5) {
            numberLabelToCenter->setConstant(n);
            itemsLabelToCartImage->setConstant(x);
            layoutIfNeeded();
        }
    });
}

void BasketViewTopPanelWithAnimation::updateLanguage() {
    // The old pair would stay in the tree and never update again: take it out.
    if (itemsLabelHolder) itemsLabelHolder->removeFromSuperview();
    itemsLabel.reset();
    itemsLabelHolder.reset();
    itemsLabelToCartImage.reset();
    initItemsLabelHolder();
    initItemsLabel();
    bringHoldersViewToFront();
    updateProgress(lastProgress);
    const std::weak_ptr<ui::Label> weak = itemsLabel;
    dispatch::MainQueue::shared().async([weak] {
        if (const auto label = weak.lock()) label->setText(animatedPanelTrimmed(label->text()));
    });
}

}  // namespace kartova
