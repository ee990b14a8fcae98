#include "kartova/orders/DefaultOrderHistoryHeader.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/Action.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderDates.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

using Themes = OrderHistoryThemes;
using Texts = OrderHistoryLocalization;

DefaultOrderHistoryHeader::DefaultOrderHistoryHeader() {
    whiteBackgroundView = ui::View::make<ui::View>();
    whiteBackgroundView->setBackgroundColor(ui::Color::white());
    addSubview(whiteBackgroundView);
    auto label = [this](const char* identifier) {
        auto made = ui::View::make<ui::Label>();
        made->setAccessibilityIdentifier(identifier);
        addSubview(made);
        return made;
    };
    orderDetailsLabel = label("DefaultOrderHistoryHeader_title");
    orderDateLabel = label("DefaultOrderHistoryHeader_date");
    orderNumberLabel = label("DefaultOrderHistoryHeader_number");
    orderStatusContainerView = ui::View::make<ui::View>();
    orderStatusContainerView->setAccessibilityIdentifier("DefaultOrderHistoryHeader_statusContainer");
    addSubview(orderStatusContainerView);
    orderStatusLabel = label("DefaultOrderHistoryHeader_status");
    actionsView = ui::View::make<ActionsView>();
    actionsView->setAccessibilityIdentifier("DefaultOrderHistoryHeader_actions");
    addSubview(actionsView);
}

void DefaultOrderHistoryHeader::fill(const Order& order, const Order& statusOrder) {
    if (order.isInvalidated()) return;
    auto& resources = ResourceManager::shared();
    orderNumberLabel->setText(resources.LocalizedStringBy(Texts::HeaderCell::orderNumberTitle) + " " +
                              order.externalOrderId().value_or(""));
    auto layer = DefaultOrderCustomizationLayer::active();
    const int points = layer ? layer->numberOfOrderSteps(order) : OrderStatusSteps::numberOfSteps(order, ExtractedLogic::platformID());
    setOrderStatusCount(points);
    // The status's progress index: an order on its way has passed both points of a two-point
    // bar (received, packed), so the whole bar is lit.
    const int step = OrderStatusSteps::progressIndex(order.orderStatusName());
    setStatus(layer && !statusOrder.isInvalidated() ? layer->orderStatusText(statusOrder) : std::string(), step);
    if (const auto created = order.createdAt()) orderDateLabel->setText(format(foundation::Date{created->secondsSince1970}));
}

std::shared_ptr<DefaultOrderHistoryHeader> DefaultOrderHistoryHeader::initHeader() {
    auto header = ui::View::make<DefaultOrderHistoryHeader>();
    ui::awakeFromNib(*header);
    return header;
}

void DefaultOrderHistoryHeader::awakeFromNib() {
    ui::TableViewHeaderFooterView::awakeFromNib();
    if (styled_) return;
    styled_ = true;
    setupUI();
}

void DefaultOrderHistoryHeader::setupUI() {
    auto layer = DefaultOrderCustomizationLayer::active();
    const bool white = layer && layer->orderHistoryCustomizationLayer->shouldUseWhiteBackgroundForOrderDetails();
    if (!white && whiteBackgroundView) {
        whiteBackgroundView->removeFromSuperview();
        whiteBackgroundView = nullptr;
    }
    ThemeBindings::set_font(*orderDetailsLabel, std::string(Themes::sectionHeaderTextFont));
    ThemeBindings::setT_backgroundColor(*orderDetailsLabel, std::string(Themes::HeaderCell::topBackgroundColor));
    ThemeBindings::set_text(*orderDetailsLabel, std::string(Texts::navigationBarTitle));
    ThemeBindings::set_textColor(*orderDetailsLabel, std::string(Themes::sectionHeaderTextColor));
    orderDetailsLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*orderDateLabel, std::string(Themes::NavigationBar::orderDateLabelTextFont));
    ThemeBindings::set_textColor(*orderDateLabel, std::string(Themes::NavigationBar::orderDateLabelTextColor));
    orderDateLabel->setTextAlignment(ui::TextAlignment::center);
    orderNumberLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*orderNumberLabel, std::string(Themes::HeaderCell::orderNumberLabelFont));
    ThemeBindings::set_textColor(*orderNumberLabel, std::string(Themes::HeaderCell::orderNumberLabelTextColor));
    orderStatusLabel->setTextAlignment(ui::TextAlignment::center);
    setupOrderStatusView();
}

void DefaultOrderHistoryHeader::setupOrderStatusView() {
    orderStatusView = ui::View::make<SteppedProgressBar>(orderStatusContainerView->bounds());
    orderStatusView->setAccessibilityIdentifier("DefaultOrderHistoryHeader_statusBar");
    orderStatusContainerView->addSubview(orderStatusView);
    // The points advance the reading way, as on the order cards: mirrored in English, the first
    // step lit would stand where an English reader looks for the last.
    orderStatusView->setRunsRightToLeft(Utilities::isRTL());
    orderStatusView->setNumberOfPoints(orderStatusCount_);
    orderStatusView->setUserInteractionEnabled(false);
    orderStatusView->setRadius(25);
    orderStatusView->setProgressRadius(25);
    const auto tenth = orderStatusContainerView->bounds().size.height / 10;
    orderStatusView->setProgressLineHeight(tenth);
    orderStatusView->setLineHeight(tenth);
    orderStatusView->setCurrentIndex(std::min(1, orderStatusCount_ - 1));
    ThemeBindings::set_backgroundShapeColor(*orderStatusView, std::string(Themes::BottomView::backgroundShapeColor));
    ThemeBindings::set_selectedBackgoundColor(*orderStatusView, std::string(Themes::BottomView::selectedBackgoundColor));
}

void DefaultOrderHistoryHeader::redrawOrderStatusView() {
    auto previous = orderStatusView;
    if (previous) previous->removeFromSuperview();
    setupOrderStatusView();
    if (previous) orderStatusView->delegate = previous->delegate;
    setNeedsLayout();
}

void DefaultOrderHistoryHeader::setDelegates(ui::ViewController& owner) {
    delegate = dynamic_cast<UserOrderRemainderDelegate*>(&owner);
    auto shared = owner.weak_from_this().lock();
    orderStatusView->delegate = std::dynamic_pointer_cast<SteppedProgressBarDelegate>(shared);
    actionsView->delegate = dynamic_cast<ActionsViewDelegate*>(&owner);
    actionsView->setDataSource(dynamic_cast<ActionsViewDataSource*>(&owner));
}

void DefaultOrderHistoryHeader::setOrderStatusCount(int count) {
    orderStatusCount_ = count;
    orderStatusViewWidth = static_cast<ui::Float>(count) * 44 + static_cast<ui::Float>(count - 1) * 15;
    redrawOrderStatusView();
}

void DefaultOrderHistoryHeader::setStatus(const std::string& text, int orderStatus) {
    orderStatusView->setCurrentIndex(std::clamp(orderStatus - 1, 0, std::max(0, orderStatusView->numberOfPoints() - 1)));
    auto& resources = ResourceManager::shared();
    ui::TextAttributes title;
    title.font = resources.UIFontBy(Themes::HeaderCell::orderStatusTitleLabelFont);
    title.foregroundColor = resources.UIColorBy(Themes::HeaderCell::orderStatusTitleLabelColor);
    ui::TextAttributes status;
    status.font = resources.UIFontBy(Themes::HeaderCell::orderStatusLabelFont);
    status.foregroundColor = resources.UIColorBy(Themes::HeaderCell::orderStatusLabelColor);
    ui::AttributedString line(resources.LocalizedStringBy(Texts::HeaderCell::statusText), title);
    line.append(ui::AttributedString(text, status));
    orderStatusLabel->setAttributedText(line);
}

std::string DefaultOrderHistoryHeader::format(foundation::Date orderDate) { return OrderDates::headerText(orderDate); }

void DefaultOrderHistoryHeader::layoutSubviews() {
    ui::TableViewHeaderFooterView::layoutSubviews();
    const auto bounds = this->bounds();
    const auto width = bounds.size.width;
    if (whiteBackgroundView) whiteBackgroundView->setFrame(bounds);
    orderDetailsLabel->setFrame({0, 0, width, 40});
    orderDateLabel->setFrame({16, 46, width - 32, 20});
    orderNumberLabel->setFrame({16, 68, width - 32, 22});
    const auto barWidth = std::min<ui::Float>(orderStatusViewWidth, width - 32);
    orderStatusContainerView->setFrame({(width - barWidth) / 2, 96, barWidth, 44});
    if (orderStatusView) {
        orderStatusView->setTransform(ui::AffineTransform::identity());
        orderStatusView->setFrame(orderStatusContainerView->bounds());
        orderStatusView->setRunsRightToLeft(Utilities::isRTL());
        const auto tenth = orderStatusContainerView->bounds().size.height / 10;
        orderStatusView->setLineHeight(tenth);
        orderStatusView->setProgressLineHeight(tenth);
    }
    orderStatusLabel->setFrame({16, 144, width - 32, 22});
    actionsView->setFrame({16, 170, width - 32, bounds.size.height - 174});
}

}  // namespace kartova
