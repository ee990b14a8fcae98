#include "kartova/checkout/views/FinishViewPage.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "ui/controls/Button.hpp"

namespace kartova {

void FinishViewPage::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::white());
    showCurrentOrder();
}

void FinishViewPage::showCurrentOrder() {
    if (finishView) finishView->removeFromSuperview();
    const auto checkout = DefaultCheckoutManager::manager().current();
    const auto& number = !checkout->externalOrderId.empty() ? checkout->externalOrderId : checkout->orderId;
    finishView = DefaultFinishView::initFinishView(FinishViewState::success, choice_, number);
    finishView->setFrame(view().bounds());
    view().addSubview(finishView);
}

void FinishViewPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (finishView) finishView->setFrame(view().bounds());
}

}  // namespace kartova
