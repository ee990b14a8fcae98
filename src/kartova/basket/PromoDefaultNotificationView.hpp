#pragma once

#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/basket/NotificationDelegateProtocol.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class Promotion;

/// The banner of a promotion pop-up: the promoted product (or the promotion's icon) beside the
/// promotion text and a pill that offers adding the product or looking at it; the look follows
/// the pop-up's subtype. A tap anywhere hands "promo_default" and the subtype to the delegate.
/// Built by its nib "PromoDefaultNotificationView". Main thread only.
class PromoDefaultNotificationView : public ui::View,
                                     public ui::BannerIdentifiable,
                                     public NotificationDelegateProtocol,
                                     public PromotionNotificationEventData {
public:
    static constexpr const char* kNibName = "PromoDefaultNotificationView";
    static constexpr ui::Float kDefaultHeight = 160;

    PromoDefaultNotificationView();
    explicit PromoDefaultNotificationView(const ui::Rect& frame);
    const char* typeName() const override { return "PromoDefaultNotificationView"; }

    /// Adds the nib to the registry when it has none of that name.
    static void registerNib(ui::ScreenRegistry& registry);
    /// A banner from the nib; none when the nib's first view is not this class.
    static std::shared_ptr<PromoDefaultNotificationView> loadFromNib();

    // Outlets (the nib's views).
    std::shared_ptr<ui::ImageView> promoImageView;
    std::shared_ptr<ui::Label> promoTextLabel;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ImageView> supportImageView;
    std::shared_ptr<ui::View> buttonView;
    std::shared_ptr<ui::ImageView> buttonViewIcon;
    std::shared_ptr<ui::Label> buttonViewTitleLabel;
    std::shared_ptr<ui::StackView> notificationStackView;
    std::shared_ptr<ui::StackView> infoStackView;
    std::shared_ptr<ui::StackView> buttonStackView;
    /// The banner's height, set by the shelf; the presenter sizes the banner by it.
    std::shared_ptr<ui::LayoutConstraint> heightConstraint;
    std::shared_ptr<ui::LayoutConstraint> buttonViewWidth;
    /// The pill's title starts after the icon, or at the pill's edge while the icon is hidden.
    std::shared_ptr<ui::LayoutConstraint> titleAfterIcon;
    std::shared_ptr<ui::LayoutConstraint> titleAtPillEdge;

    std::optional<PromotionPopupSubtype> popupType;
    std::optional<NotificationButtonActionType> actionButtonTypeValue;
    std::optional<std::string> promotionMessageValue;

    std::optional<NotificationButtonActionType> actionButtonType() const override { return actionButtonTypeValue; }
    std::optional<std::string> promotionMessage() const override { return promotionMessageValue; }
    std::string bannerId() const override;

    void awakeFromNib() override;
    ui::Size sizeThatFits(const ui::Size& size) const override;

    void applyDataToUI(const Promotion& promo, std::shared_ptr<const ui::Image> promoImage, PromotionPopupSubtype type);
    /// The pill's width: the title's width rounded up, the icon's width (hidden or not) and 28.
    virtual void setButtonViewWidth();
    /// The tap: the subtype's parameters to the delegate (nothing for a banner never filled).
    virtual void didTapOnSuggestPromo();

protected:
    virtual void setupUI();
    virtual void setupMessageLabel();
    virtual void setupButtonView();
    virtual void setupButtonImageView();
    virtual void setupRTL();
    virtual void setupButtonViewLabel();

private:
    void setupViewAccordingToPopupType(PromotionPopupSubtype type, const Promotion& promo);
    /// Loads the promotion's icon address into the view; nothing for an address that is not one.
    void loadPromotionIcon(const std::shared_ptr<ui::ImageView>& into, const Promotion& promo);
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    static constexpr ui::Float defaultPadding = 28.0;
};

}  // namespace kartova
