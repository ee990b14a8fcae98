#include "kartova/orders/DefaultOrderHistoryPopupCustomizationLayer.hpp"

#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/orders/OrderHistoryPopupView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionViewLayout.hpp"

#include <algorithm>

namespace kartova {

DefaultOrderHistoryPopupCustomizationLayer::DefaultOrderHistoryPopupCustomizationLayer() = default;

DefaultOrderHistoryPopupCustomizationLayer::~DefaultOrderHistoryPopupCustomizationLayer() = default;

void DefaultOrderHistoryPopupCustomizationLayer::setCustomizationLayer(const std::shared_ptr<OrderHistoryPopupView>& view) {
    popupView = view;
}

void DefaultOrderHistoryPopupCustomizationLayer::setupTableView() {
    if (!popupView || !popupView->tableView) return;
    auto& table = *popupView->tableView;
    table.setAllowsSelection(false);
    table.setShowsVerticalScrollIndicator(false);
    table.setBackgroundColor(ui::Color::clear());
    table.setContentInset({0, 0, 36, 0});
}

void DefaultOrderHistoryPopupCustomizationLayer::registerHeaders() {
    if (!popupView || !popupView->tableView) return;
    popupView->tableView->registerSupplementaryView(ui::kElementKindSectionHeader, orderTopHeaderId,
                                                    [] { return DefaultOrderHistoryHeader::initHeader(); });
}

std::shared_ptr<ui::View> DefaultOrderHistoryPopupCustomizationLayer::viewForHeaderInSection(ui::TableView& tableView, long section) {
    if (section == 0) return tableView.dequeueReusableHeaderFooterView(orderTopHeaderId);
    if (section != 1 && section != 3) return nullptr;
    auto title = ui::View::make<AttributedLabel>(ui::Rect{0, 0, tableView.frame().size.width, titleHeaderHeight});
    title->setAccessibilityIdentifier("OrderHistoryPopupView_sectionTitle_" + std::to_string(section));
    ThemeBindings::set_textColor(*title, std::string(OrderHistoryThemes::sectionHeaderTextColor));
    ThemeBindings::set_font(*title, std::string(OrderHistoryThemes::sectionHeaderTextFont));
    ThemeBindings::setT_backgroundColor(*title, std::string(OrderHistoryThemes::backgroundColor));
    const char* key = section == 1 ? OrderHistoryLocalization::shippingDetailsHeader : OrderHistoryLocalization::itemsPurchasedHeader;
    title->setText(" " + ResourceManager::shared().LocalizedStringBy(key));
    return title;
}

double DefaultOrderHistoryPopupCustomizationLayer::heightForHeaderInSection(ui::TableView&, long section) {
    switch (section) {
        case 0: return summaryHeaderHeight;
        case 1:
        case 3: return titleHeaderHeight;
        default: return 0;
    }
}

double DefaultOrderHistoryPopupCustomizationLayer::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
        case 0: return LayoutConstants::mainScreenHeight() / 5;
        case 1: return deliveryRowHeight;
        case 2: {
            const auto comment = orderObject && !orderObject->isInvalidated() ? orderObject->orderComment() : std::nullopt;
            if (!comment) return 0;
            ui::Label measure;
            measure.setNumberOfLines(0);
            measure.setFont(ResourceManager::shared().UIFontBy(OrderHistoryThemes::CommentCell::commentLabelTextFont));
            measure.setText(*comment);
            const double width = tableView.frame().size.width * (1 - 0.266);
            return std::max(40.0, measure.sizeThatFits({width, 10000}).height + 12);
        }
        case 3: return productRowHeight;
        default: return 0;
    }
}

std::shared_ptr<ui::TableViewCell> DefaultOrderHistoryPopupCustomizationLayer::cellForCommentSection(ui::TableView& tableView,
                                                                                                   const ui::IndexPath& indexPath) {
    auto cell = DefaultOrderHistoryCustomizationLayer::cellForCommentSection(tableView, indexPath);
    if (auto* comment = dynamic_cast<DefaultOrderHistoryCommentCell*>(cell.get())) comment->commentLabel->setNumberOfLines(0);
    return cell;
}

void DefaultOrderHistoryPopupCustomizationLayer::setData(const Order& order) {
    DefaultOrderHistoryCustomizationLayer::setData(order);
    if (popupView && popupView->tableView) popupView->tableView->reloadData();
}

}  // namespace kartova
