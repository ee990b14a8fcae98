#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <vector>

namespace kartova {

class FavoriteStore;
class UserAddress;

/// The profile's cards on a page of their own for the gallery: address cards and favourite-store
/// cards in their carousels (the account pages that hold them come later), an address card
/// showing its error, and the small address card views.
void registerProfileCardScreens(ui::ScreenRegistry& registry);

/// Three saved addresses in Tel Aviv and Jerusalem (the first is the active one), named in the
/// shopper's language. Needs a signed-in shopper's database; safe to call again.
std::vector<UserAddress> installProfileAddressSamples();
/// The first four stores of the open catalogue as favourites, the second the active one.
std::vector<FavoriteStore> installFavouriteStoreSamples();
/// Fills a registered card page again after its samples were installed.
void reloadProfileCardPage(ui::ViewController& screen);

}  // namespace kartova
