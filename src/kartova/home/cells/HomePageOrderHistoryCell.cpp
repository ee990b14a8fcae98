#include "kartova/home/cells/KovaPromoCell.hpp"

namespace kartova {

HomePageOrderHistoryCell::HomePageOrderHistoryCell() { setupUI(); }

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
    if (!carousel) return;
    if (carousel->view().frame() != contentView()->bounds()) {
        carousel->view().setFrame(contentView()->bounds());
        carousel->initScalledCollection();
    }
}

}  // namespace kartova
