#pragma once

#include "kartova/basket/SharedBasketBannerView.hpp"

#include <functional>

namespace kartova {

/// The banner of an invitation to a shared basket: who shares it, accept and decline. The
/// buttons only run the reactions they are given; the reactions decide about hiding.
class BasketInviteNotificationView : public SharedBasketBannerView {
public:
    static constexpr const char* nibName = "BasketInviteNotificationVIew";
    explicit BasketInviteNotificationView(const ui::Rect& frame = {0, 0, 375, 150});
    const char* typeName() const override { return "BasketInviteNotificationView"; }

    std::function<void()> acceptButtonAction;
    std::function<void()> declineButtonAction;
    std::shared_ptr<ui::Button> acceptButton;
    std::shared_ptr<ui::Button> declineButton;

    void setupNotification(const CartPushContainer& push, std::function<void()> acceptAction,
                           std::function<void()> declineAction);
    void setTextToLabel(const std::optional<std::string>& name);
    void acceptAction();
    void declineAction();
    void layoutSubviews() override;
};

}  // namespace kartova
