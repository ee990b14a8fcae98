#include "kartova/basket/BasketViewTopPanel.hpp"

#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/text/Label.hpp"

#include <string>

namespace kartova {

BasketViewTopPanel::BasketViewTopPanel() : itemsLabel(ui::View::make<ui::Label>()) {
    ThemeBindings::set_font(*itemsLabel, std::string(ThemeManagerKeys::BasketView::qtyItemsFont));
    ThemeBindings::set_textColor(*itemsLabel, std::string(ThemeManagerKeys::BasketView::qtyItemsLabelTextColor));
    itemsLabel->setTextAlignment(ui::TextAlignment::center);
    if (!StoreLinks::isFromAppStore()) itemsLabel->setAccessibilityIdentifier("basketNumberLabel");
    addSubview(itemsLabel);
}

void BasketViewTopPanel::updateItemsLabel(std::int64_t withNumber) { itemsLabel->setText(std::to_string(withNumber)); }

void BasketViewTopPanel::layoutSubviews() {
    ui::View::layoutSubviews();
    itemsLabel->setFrame(bounds());
}

}  // namespace kartova
