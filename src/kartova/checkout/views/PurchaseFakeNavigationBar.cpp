#include "kartova/checkout/views/PurchaseFakeNavigationBar.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

PurchaseFakeNavigationBar::PurchaseFakeNavigationBar(const ui::Rect& frame) : ui::View(frame) {
    ThemeBindings::setT_backgroundColor(*this, PurchaseTheme::NavigationBar::fakeNavBarBackgroundColor);
    ViewExtensions::setCardView(*this, 0, 4, {0, 0}, 0.5f, ui::Color::gray());
    initLabel();
}

void PurchaseFakeNavigationBar::initLabel() {
    const auto box = frame();
    label = ui::View::make<ui::Label>(ui::Rect{0, box.maxY() - titleHeight, box.size.width, titleHeight});
    addSubview(label);
    using Bar = PurchaseTheme::NavigationBar;
    ThemeBindings::set_font(*label, Bar::navigationControllerTintFont);
    ThemeBindings::set_textColor(*label, Bar::navigationControllerTintColor);
    ThemeBindings::set_text(*label, PurchaseLocalized::navigationBarTitle);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setBackgroundColor(ui::Color::clear());
    if (!StoreLinks::isFromAppStore()) {
        label->setAccessibilityElement(true);
        label->setAccessibilityIdentifier("checkoutSummaryTitle");
    }
}

void PurchaseFakeNavigationBar::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!label) return;
    const auto size = bounds().size;
    label->setFrame({0, size.height - titleHeight, size.width, titleHeight});
}

}  // namespace kartova
