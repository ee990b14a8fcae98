#pragma once

#include "kartova/slots/CartPushContainer.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// What the shared-basket banners have in common: a card with the member's round picture, an
/// attributed text and a close button; the banner's identity is the push's id. Main thread only.
class SharedBasketBannerView : public ui::View, public ui::BannerIdentifiable {
public:
    static constexpr ui::Float kHeight = 96;
    /// U+200F RIGHT-TO-LEFT MARK: starts a right-to-left paragraph without a visible letter, so a
    /// name in Latin letters still reads from the right; added in right-to-left languages only.
    static constexpr const char* kRightToLeftMark = "\xE2\x80\x8F";

    explicit SharedBasketBannerView(const ui::Rect& frame);
    std::string bannerId() const override { return messageId_; }

    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::ImageView> avatarImageView;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::Button> closeUpButton;

    void closeUpAction();
    void layoutSubviews() override;

    /// The direction mark a text starts with: the mark in right-to-left languages, else nothing.
    static std::string directionPrefix();

protected:
    /// Identity from the push; false when the push has no performer (the banner stays as set up).
    bool beginFilling(const CartPushContainer& push);
    /// The performer's picture: a valid avatar address is loaded; without avatar, the device
    /// contact's picture.
    void setUserImage(const CartPerformerPushObject& performer);
    static void reportShown();
    /// The banner at `size`'s width, tall enough for its whole message under the card's margins
    /// (never lower than kHeight): the message banners' fitting size.
    ui::Size messageFittingSize(const ui::Size& size) const;
    /// Space on the leading side for a second image (the product banner).
    ui::Float leadingImageWidth = 0;
    std::string messageId_;
};

}  // namespace kartova
