#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"

#include "kartova/api/RecordSerialization.hpp"
#include "kartova/profile/CreditCardPopupView.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"

namespace kartova {

void DefaultProfileCustomizationLayer::addCreditCardAction(CreditCardViewController& page,
                                                           const std::optional<UserCreditCard>& cardObject) {
    // The SDK's window is the application's key window.
    auto* window = ui::Application::shared().keyWindow();
    auto root = window ? std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()) : nullptr;
    if (!root) {
        Utilities::print("Popup with error rootVC = nil");
        return;
    }
    const auto json = cardObject ? std::optional<Json>(toDictionary(*cardObject)) : std::nullopt;
    const auto form = CreditCardPopupView::initCreditCardPopupView(json);
    page.creditCardPopupView = form;
    if (!form) return;
    page.popup = ui::View::make<PopUpContainerView>(nullptr, root.get(), form);
    page.popup->delegate = &page;
    auto* navigation = page.navigationController();
    // A page shown on its own opens the form over the window's root screen.
    auto& host = navigation ? navigation->view() : root->view();
    page.popup->setFrame(host.bounds());
    host.addSubview(page.popup);
    page.popup->animateIn();
}

}  // namespace kartova
