#pragma once

#include "kartova/basket/NotificationDelegateProtocol.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova {

class Promotion;

/// The banner that offers a promoted product in place of the one in the basket: the two
/// products side by side with an exchange arrow between them. The first tap hands
/// "promo_replace" to the delegate and swaps the two pictures; later taps do nothing. Built by
/// its nib "PromoReplaceNotificationView". Main thread only.
class PromoReplaceNotificationView : public ui::View, public ui::BannerIdentifiable, public NotificationDelegateProtocol {
public:
    static constexpr const char* kNibName = "PromoReplaceNotificationView";
    static constexpr ui::Float kDefaultHeight = 160;
    static constexpr const char* kCurveAnimationKey = "curveAnimation";

    PromoReplaceNotificationView();
    explicit PromoReplaceNotificationView(const ui::Rect& frame);
    const char* typeName() const override { return "PromoReplaceNotificationView"; }

    static void registerNib(ui::ScreenRegistry& registry);
    /// A banner from the nib; none when the nib's first view is not this class.
    static std::shared_ptr<PromoReplaceNotificationView> loadFromNib();

    std::shared_ptr<ui::ImageView> replaceImageView;
    std::shared_ptr<ui::ImageView> productImageView;
    std::shared_ptr<ui::ImageView> promoProductImageView;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::StackView> imagesStackView;
    /// The banner's height, set by the shelf; the presenter sizes the banner by it.
    std::shared_ptr<ui::LayoutConstraint> heightConstraint;

    std::string bannerId() const override;
    void awakeFromNib() override;
    ui::Size sizeThatFits(const ui::Size& size) const override;

    void applyDataToUI(const Promotion& promo, std::shared_ptr<const ui::Image> productImage,
                       std::shared_ptr<const ui::Image> promoImage);
    virtual void didTapOnReplacePromo();
    bool wasReplaced() const { return wasReplaced_; }

    /// The curve a picture follows, from `from` to `to` over the top (or under the bottom) of a
    /// view `height` high: the two control points of its cubic Bézier.
    static std::pair<ui::Point, ui::Point> curveControlPoints(ui::Point from, ui::Point to, ui::Float height,
                                                              bool throughTop);

protected:
    virtual void setupUI();
    virtual void setupMessageLabel();
    virtual void performAnimation();

private:
    void animateThroughCurve(ui::View& view, ui::Point from, ui::Point to, bool throughTop);
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::string messageText_;
    double animationDuration_ = 0.5;
    bool wasReplaced_ = false;
};

}  // namespace kartova
