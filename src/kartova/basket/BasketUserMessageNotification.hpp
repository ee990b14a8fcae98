#pragma once

#include "kartova/basket/SharedBasketBannerView.hpp"
#include "kartova/carts/Cart.hpp"

namespace kartova {

/// The banner of what another member did: a share-status change, a declined invitation or a
/// removal from the basket. Made without a height, the banner presenter gives it the height its
/// message needs at the width it shows it at.
class BasketUserMessageNotification : public SharedBasketBannerView {
public:
    explicit BasketUserMessageNotification(const ui::Rect& frame = {0, 0, 375, 0});
    const char* typeName() const override { return "BasketUserMessageNotification"; }
    ui::Size sizeThatFits(const ui::Size& size) const override { return messageFittingSize(size); }

    void setupNotification(const CartPushContainer& push, Cart::ShareStatus type);
    void setupDeclineMessageNotification(const CartPushContainer& push);
    void setupRemovedMessageNotification(const CartPushContainer& push);
    void setTextToLabel(const CartPushContainer& push, Cart::ShareStatus type, const std::string& name);
    /// A blank and the basket's name in the interface language's quotation marks when the push
    /// names its basket, else "".
    static std::string cartNameWithBrackets(const CartPushContainer& push);
};

/// The banner of a product another member added, removed or changed; sized as the member banner.
class BasketProductUpdateNotification : public SharedBasketBannerView {
public:
    explicit BasketProductUpdateNotification(const ui::Rect& frame = {0, 0, 375, 0});
    const char* typeName() const override { return "BasketProductUpdateNotification"; }
    ui::Size sizeThatFits(const ui::Size& size) const override { return messageFittingSize(size); }

    std::shared_ptr<ui::ImageView> productImageView;

    void setupNotification(const CartPushContainer& push);
    void setTextToLabel(const CartPushContainer& push, const std::string& name);
    void layoutSubviews() override;
};

}  // namespace kartova
