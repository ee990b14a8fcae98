#pragma once

#include "kartova/basket/NotificationDelegateProtocol.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class Promotion;

/// The banner of a quantity promotion that reached the basket: product image, promotion icon,
/// the offer with the current hint on its second line, and an action capsule. A tap anywhere
/// hands `parameters` to the delegate. Main thread only.
class BasicPromoMoreNotificationView : public ui::View,
                                       public ui::BannerIdentifiable,
                                       public NotificationDelegateProtocol,
                                       public PromotionNotificationEventData {
public:
    static constexpr const char* bundleKey = "BasicPromoMoreNotificationView";
    static constexpr ui::Float kDefaultHeight = 112;

    explicit BasicPromoMoreNotificationView(const ui::Rect& frame = {0, 0, 375, kDefaultHeight});
    const char* typeName() const override { return "BasicPromoMoreNotificationView"; }
    std::string bannerId() const override;

    std::shared_ptr<ui::ImageView> arrowImageView;
    std::shared_ptr<ui::View> imagesView;
    std::shared_ptr<ui::ImageView> productImageView;
    std::shared_ptr<ui::ImageView> promoImageView;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::View> buttonView;
    std::shared_ptr<ui::ImageView> buttonViewIcon;
    std::shared_ptr<ui::Label> buttonViewTitleLabel;

    std::map<std::string, std::any> parameters{{"promotionType", std::string("promo_more")}};

    std::optional<NotificationButtonActionType> actionButtonType() const override { return actionButtonType_; }
    std::optional<std::string> promotionMessage() const override { return promotionMessage_; }

    void applyDataToUI(const std::string& text, const std::shared_ptr<const ui::Image>& productImage, Promotion& promo);
    /// Keeps the first line (the offer) and replaces whatever follows with `text`.
    void updateLabel(const std::string& text);
    void didTapOnMorePromo();
    void setPromoImage(const Promotion& promo);

    /// The height the banner's content asks for, set by whoever shows it.
    ui::Float requestedHeight = kDefaultHeight;
    void layoutSubviews() override;

private:
    void setupUI();
    std::optional<NotificationButtonActionType> actionButtonType_;
    std::optional<std::string> promotionMessage_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
};

}  // namespace kartova
