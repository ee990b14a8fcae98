#pragma once

#include "ui/core/UiForward.hpp"

// The parts of the shelves' navigation bar that the shelf and the stacked shelves build alike:
// the marquee title, the shopper's user block (avatar, status dot, address or sign-in text) and
// the places of the user block and the retailer's logo.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class KovaViewController;
class MarqueeLabel;
namespace ShelfBar {

/// The bar's scrolling title, `width` wide: the themed title text, centred.
std::shared_ptr<MarqueeLabel> makeTitleLabel(double width);
/// The user block's round avatar with the placeholder picture, at the block's outer end.
std::shared_ptr<ui::ImageView> makeUserAvatar(bool reversed);
/// The user block's status dot in the top right corner of `userArea`.
std::shared_ptr<ui::View> makeUserStatusDot(const ui::Rect& userArea);
/// The user block's text in `lines` lines, starting with the address placeholder.
std::shared_ptr<ui::Label> makeUserText(bool reversed, int lines);
/// The sign-in text for a guest, else the signed-in shopper's bar text; nothing without a user.
void showUserText(ui::Label& label);

/// The signed-in shopper's avatar: the address to download it from, else the placeholder for
/// the shopper's gender.
struct UserAvatar {
    std::optional<std::string> url;
    std::shared_ptr<const ui::Image> placeholder;
};
UserAvatar userAvatar();

/// The logo's and the user block's containers: the user block on the right when
/// `userOnTheRight`, the logo (when there is one) on the other side.
void placeLogoAndUser(KovaViewController& screen, bool userOnTheRight, const std::shared_ptr<ui::View>& logo,
                      const std::shared_ptr<ui::View>& userBlock, std::function<void()> logoTap,
                      std::function<void()> userTap);

}  // namespace ShelfBar

}  // namespace kartova
