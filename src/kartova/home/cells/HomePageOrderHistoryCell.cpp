#include "kartova/home/cells/KovaPromoCell.hpp"

#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderViewController.hpp"

#include <algorithm>

namespace kartova {

namespace {
// Room for an order of up to two rows of tiles; a longer one scrolls its strip.
constexpr int kCardRows = 2;
}  // namespace

// Built at the first configuration: a retailer's cell puts the carousel where its layout wants it.
HomePageOrderHistoryCell::HomePageOrderHistoryCell() = default;

HomePageOrderHistoryCell::~HomePageOrderHistoryCell() {
    if (carousel) carousel->delegate = nullptr;
}

void HomePageOrderHistoryCell::setupUI() {
    if (carousel) return;
    carousel = std::make_shared<OrderViewController>();
    carousel->delegate = this;
    // The section is as tall as it is wide; a card that tall would be mostly blank, so the cards
    // keep to a band along its top as tall as their content and the rest is the page's.
    cardsBand = ui::View::make<ui::View>(cardsBandFrame());
    cardsBand->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(cardsBand);
    carousel->view().setFrame(cardsBand->bounds());
    cardsBand->addSubview(carousel->viewPtr());
}

ui::Rect HomePageOrderHistoryCell::cardsBandFrame() {
    const auto bounds = contentView()->bounds();
    const auto height = std::min(bounds.height(), DefaultOrderViewFrameCell::heightShowingRows(bounds.width(), kCardRows));
    return {0, 0, bounds.width(), std::max<ui::Float>(0, height)};
}

void HomePageOrderHistoryCell::setupCell(const std::shared_ptr<SectionSettings>& /*settings*/) {
    setupUI();
    carousel->loadOrders();
}

void HomePageOrderHistoryCell::didSelectOrder(int index) {
    if (delegate) delegate->homeCell(*this, index);
}

void HomePageOrderHistoryCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (cardsBand && cardsBand->frame() != cardsBandFrame()) cardsBand->setFrame(cardsBandFrame());
    if (!carousel || !carousel->isViewLoaded()) return;
    // The carousel fills the view that holds it.
    auto* holder = carousel->view().superview();
    if (!holder) return;
    if (carousel->view().frame() != holder->bounds()) {
        carousel->view().setFrame(holder->bounds());
        carousel->initScalledCollection();
    }
}

}  // namespace kartova
