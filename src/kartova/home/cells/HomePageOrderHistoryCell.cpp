#include "kartova/home/cells/KovaPromoCell.hpp"

namespace kartova {

// Built at the first configuration: a retailer's cell puts the carousel where its layout wants it.
HomePageOrderHistoryCell::HomePageOrderHistoryCell() = default;

HomePageOrderHistoryCell::~HomePageOrderHistoryCell() {
    if (carousel) carousel->delegate = nullptr;
}

void HomePageOrderHistoryCell::setupUI() {
    if (carousel) return;
    carousel = std::make_shared<OrderViewController>();
    carousel->delegate = this;
    carousel->view().setFrame(contentView()->bounds());
    contentView()->addSubview(carousel->viewPtr());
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
