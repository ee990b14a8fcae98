#pragma once

#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

/// Brenmoor's shelf layer: 2.7 tiles across, the currency symbol before the price ("₪12.90",
/// also wherever the application writes an amount), its own bottom bar whose states show and
/// hide buttons without animation, its own messages manager, no reaction bubble, text bubbles only
/// for nutritional values per 100 with shortened texts, avatars by sign-in state, rich content
/// and the product panel laid out without the bar's room, and a category arrow that never turns.
/// It keeps no state of its own. Main thread only.
class BrenmoorShelfCustomizationLayer : public DefaultShelfCustomizationLayer {
public:
    /// Hebrew "per" before a reference quantity ("15 g ל-100 g"): a space, lamed, a hyphen.
    static constexpr const char* perQuantityMarker = " \u05DC-";

    /// The anonymous user, or no user at all, gets the greetings cell's anonymous picture; any
    /// signed-in shopper the male placeholder, whatever the gender.
    std::shared_ptr<const ui::Image> placeholderForUserPic(const std::optional<std::string>& gender) const override;
    /// A new Brenmoor manager for the layer's shelf; none without a shelf.
    std::shared_ptr<KovaMessagesManager> getMessagesManagerView() override;

    CurrencySymbolType priceCurrencySymbolType() const override { return CurrencySymbolType::before; }
    ui::Float shelfVisibleItemsForNormalState() const override { return 2.7; }
    ui::Float shelfVisibleItemsForShortState() const override { return 2.7; }

    std::shared_ptr<BottomBar> initBottomBarFromXib() override;
    /// Back, the arrow and the search field; nothing else. The field takes no touches.
    void categoriesState() override;
    /// Back, basket, flash, the arrow and the search field; nothing else. The field takes no
    /// touches.
    void cameraState() override;
    /// Leaves the bar as it is.
    void richState() override {}

    bool shouldRotateCategoryArrow() const override { return false; }
    bool shouldHideBottomBarWhenRichContentOpen() const override { return true; }

    // The rating bubble keeps the standard rule: from 3.5 up, first in a right-to-left layout.
    /// Brenmoor's shelf shows no reaction bubble.
    void addUserReactionBubble(int /*userRating*/, std::vector<std::shared_ptr<KovaBubble>>& /*bubbles*/) override {}
    /// Only values per 100: the attributes whose alias name contains "[100]", in order.
    std::vector<ProductAttribute> filterAttributesForBubbles(std::vector<ProductAttribute> attributes) const override;
    /// The top text as it is; the bottom text cut before the first per-quantity marker, or else
    /// its first word (a text of spaces only stays as it is).
    std::pair<std::string, std::string> parseTextForBubble(const std::string& topText,
                                                           const std::string& bottomText) const override;

private:
    /// Shows the first views and hides the others outright, then turns the search field off,
    /// as both browsing states do.
    void applyBarState(const std::vector<std::shared_ptr<ui::View>>& shown,
                       const std::vector<std::shared_ptr<ui::View>>& hidden);
};

}  // namespace kartova
