#include "kartova/orders/OrderHistoryViewController.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderHistoryAction.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

using Themes = OrderHistoryThemes;

OrderHistoryViewController::OrderHistoryViewController() {
    if (auto layer = DefaultOrderCustomizationLayer::active()) customizationLayer = layer->orderHistoryCustomizationLayer;
    if (!customizationLayer) customizationLayer = std::make_shared<DefaultOrderHistoryCustomizationLayer>();
}

OrderHistoryViewController::~OrderHistoryViewController() {
    if (orderNotification) orderNotification->invalidate();
}

void OrderHistoryViewController::set(const std::any& order) {
    const auto* record = std::any_cast<Order>(&order);
    if (!record) return;
    orderObject = *record;
    if (orderNotification) orderNotification->invalidate();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    orderNotification = record->observe([this, weak](const db::ObjectChange& change) {
        if (change.deleted || !weak.lock()) return;
        updateUI();
    });
}

bool OrderHistoryViewController::orderUsable() const { return orderObject && !orderObject->isInvalidated(); }

void OrderHistoryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setActions();
    initUI();
}

ui::StatusBarStyle OrderHistoryViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(Themes::statusBarColorPath);
}

void OrderHistoryViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void OrderHistoryViewController::setActions() {
    const auto& order = customizationLayer->orderObject;
    const bool editable = order && !order->isInvalidated() && order->isEditAvailable().value_or(false);
    actions = editable ? customizationLayer->ableToDeleteOrEditActions() : customizationLayer->basicOrderActions();
}

void OrderHistoryViewController::initUI() {
    ThemeBindings::setT_backgroundColor(view(), std::string(Themes::backgroundColor));
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    setVisualEffect(ui::VisualEffectView::BlurStyle::prominent);
    setupHeader();
    initTableView();
    initMainBackButton();
}

void OrderHistoryViewController::setVisualEffect(ui::VisualEffectView::BlurStyle style) {
    visualEffectView = ui::View::make<ui::VisualEffectView>(style);
    visualEffectView->setFrame(view().frame());
    view().insertSubview(visualEffectView, 0);
}

void OrderHistoryViewController::fillHeader() {
    if (!orderHistoryHeader || !orderUsable()) return;
    const auto& shown = customizationLayer->orderObject ? *customizationLayer->orderObject : *orderObject;
    orderHistoryHeader->fill(*orderObject, shown);
}

void OrderHistoryViewController::setupHeader() {
    orderHistoryHeader = DefaultOrderHistoryHeader::initHeader();
    view().addSubview(orderHistoryHeader);
    orderHistoryHeader->setDelegates(*this);
    fillHeader();
}

void OrderHistoryViewController::initTableView() {
    tableView = ui::View::make<ui::TableView>(ui::Rect{});
    tableView->setAccessibilityIdentifier("OrderHistoryViewController_tableView");
    tableView->setDelegate(this);
    tableView->setDataSource(this);
    view().addSubview(tableView);
    customizationLayer->registerCells(*tableView);
    tableView->setAllowsSelection(false);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setContentInset({0, 0, 36, 0});
}

ui::ModalPresentationStyle OrderHistoryViewController::presentationStyle(int number) {
    switch (number) {
        case 4: return ui::ModalPresentationStyle::custom;
        case 5: return ui::ModalPresentationStyle::overFullScreen;
        case 6: return ui::ModalPresentationStyle::overCurrentContext;
        default: return ui::ModalPresentationStyle::fullScreen;
    }
}

void OrderHistoryViewController::initMainBackButton() {
    if (presentationStyleNumber == 1) return;
    backButton = ui::View::make<ui::Button>();
    backButton->setAccessibilityIdentifier("OrderHistoryViewController_backButton");
    backButton->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::_setBackgroundImage(*backButton, std::string(Themes::NavigationBar::backButtonImage), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*backButton, std::string(Themes::NavigationBar::backButtonColor));
    backButton->addTarget(this, [this](ui::Control&) { dissmissMe(); }, ui::touchUpInside);
    view().addSubview(backButton);
}

void OrderHistoryViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view().bounds();
    const auto top = view().safeAreaInsets().top + 8;
    if (visualEffectView) visualEffectView->setFrame(bounds);
    if (orderHistoryHeader) orderHistoryHeader->setFrame({0, top, bounds.size.width, DefaultOrderHistoryHeader::preferredHeight});
    if (tableView) {
        const auto y = top + DefaultOrderHistoryHeader::preferredHeight;
        tableView->setFrame({0, y, bounds.size.width, bounds.size.height - y});
    }
    if (backButton) {
        const auto side = bounds.size.width * 0.05;
        // The close button stands at the bar's far end, the left one right to left.
        const ui::Float x = Utilities::isRTL() ? 18 : bounds.size.width - 18 - (side + 1);
        backButton->setFrame({x, top, side + 1, side});
    }
}

void OrderHistoryViewController::dissmissMe() { dismiss(true); }

void OrderHistoryViewController::updateUI() {
    if (!orderUsable() || !isViewLoaded() || !orderHistoryHeader) return;
    fillHeader();
    tableView->reloadData();
    setActions();
    orderHistoryHeader->actionsView->collectionView->reloadData();
}

long OrderHistoryViewController::numberOfSections(ui::TableView&) { return customizationLayer->numberOfSections(); }

long OrderHistoryViewController::numberOfRowsInSection(ui::TableView&, long section) {
    return customizationLayer->numberOfRowsInSection(section);
}

std::shared_ptr<ui::TableViewCell> OrderHistoryViewController::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    return customizationLayer->cellForItem(table, indexPath);
}

std::optional<ui::Float> OrderHistoryViewController::heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    return customizationLayer->heightForRowAtIndexPath(table, indexPath);
}

std::optional<ui::Float> OrderHistoryViewController::heightForHeaderInSection(ui::TableView& table, long section) {
    return customizationLayer->heightForHeaderInSection(table, section);
}

std::optional<ui::Float> OrderHistoryViewController::heightForFooterInSection(ui::TableView&, long) { return 0; }

std::shared_ptr<ui::View> OrderHistoryViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    return customizationLayer->viewForHeaderInSection(table, section);
}

long OrderHistoryViewController::numberOfActions(ActionsView&) { return static_cast<long>(actions.size()); }

std::shared_ptr<Action> OrderHistoryViewController::actionAt(ActionsView&, const ui::IndexPath& indexPath) {
    if (indexPath.item < 0 || static_cast<std::size_t>(indexPath.item) >= actions.size()) return nullptr;
    return actions[static_cast<std::size_t>(indexPath.item)];
}

void OrderHistoryViewController::didSelectActionAt(ActionsView& strip, const ui::IndexPath& indexPath) {
    auto action = actionAt(strip, indexPath);
    if (!action) return;
    if (action->confirmationType.kind == ActionConfirmationType::Kind::none) {
        if (auto order = std::dynamic_pointer_cast<OrderHistoryAction>(action)) order->execute();
        return;
    }
    auto* cell = strip.collectionView->cellForItem(indexPath);
    if (!cell) return;
    if (auto* actionCell = dynamic_cast<ActionCellProtocol*>(cell)) actionCell->setSelected();
    ui::Rect anchor;
    auto* bottomText = dynamic_cast<ActionImageWithBottomTextCell*>(cell);
    if (bottomText) {
        auto& title = bottomText->button().titleLabel();
        anchor = title.convertRectTo(title.bounds(), &view());
    } else {
        anchor = cell->convertRectTo(cell->bounds(), &view());
    }
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    customizationLayer->executeWithConfirmation(action, view(), anchor, [this, weak, indexPath](ConfirmationState state) {
        if (!weak.lock()) return;
        auto& tip = *customizationLayer->confirmationPopTip;
        switch (state) {
            case ConfirmationState::initial:
                tip.shouldDismissOnTapOutside = true;
                tip.shouldDismissOnSwipeOutside = true;
                break;
            case ConfirmationState::confirming:
                tip.shouldDismissOnTapOutside = false;
                tip.shouldDismissOnSwipeOutside = false;
                break;
            case ConfirmationState::confirmed: break;
            case ConfirmationState::canceled:
                if (orderHistoryHeader) {
                    if (auto* again = dynamic_cast<ActionCellProtocol*>(orderHistoryHeader->actionsView->collectionView->cellForItem(indexPath))) {
                        again->setUnselected();
                    }
                }
                tip.shouldDismissOnTapOutside = true;
                tip.shouldDismissOnSwipeOutside = true;
                break;
        }
    });
}

std::shared_ptr<const ui::Image> OrderHistoryViewController::progressBarImageAtIndex(SteppedProgressBar& bar, int index) {
    return customizationLayer->progressImage(index, bar);
}

}  // namespace kartova
