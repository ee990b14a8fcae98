#pragma once

#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

class KovaProfileViewController;

/// Where the sample clubs' logos are downloaded from (the gallery puts pictures there), in the
/// clubs' order: the retailer's own club, a pharmacy's and a bakery's.
inline constexpr const char* kClubLogos[] = {"https://images.example.invalid/clubs/brenmoor.png",
                                             "https://images.example.invalid/clubs/lior-pharm.png",
                                             "https://images.example.invalid/clubs/galil-bakery.png"};

/// The screen an account page is drawn on: one that shows `page` as the tab `key`
/// ("membership", "preferences").
using AccountPageScreen =
    std::function<std::shared_ptr<ui::ViewController>(std::shared_ptr<KovaProfileViewController> page, const char* key)>;

/// The membership and preferences pages and their popups for the gallery: three club cards (and
/// none), the popup choosing a club, with a club chosen and over one of the shopper's cards, the
/// preferences card and its popup. `installCatalogue` makes the catalogue the clubs are written
/// into (and whatever else the screen around the page shows); `makeScreen` the screen the page
/// is shown on; without one the page stands alone in a page area of the profile's size.
void registerProfileAccountScreens(ui::ScreenRegistry& registry, std::function<void()> installCatalogue = nullptr,
                                   AccountPageScreen makeScreen = nullptr);

}  // namespace kartova
