#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

class ShelfScreen;

/// Registers the basket's share picker, "Basket"/"ShareContactsView", for drawing in its popup. The
/// panel itself is the shelf's drawer: whoever registers "Basket"/"BasketView" and
/// "Basket"/"BasketPendingShareView" makes them the shelf, and `openBasketPanelOnShelf` pulls it open.
void registerBasketScreens(ui::ScreenRegistry& registry);

/// The shopper's baskets for those screens, from the installed catalogue: the active one with the
/// catalogue's first products, shared with two neighbours of a small address book, an empty second
/// one and, with `pendingInvitation`, a basket another shopper shared and that waits for an answer.
/// Before the shelf loads its views.
void installBasketPanelSample(bool pendingInvitation);

/// Pulls the shelf's basket drawer open as the shopper does and waits on the main clock until it
/// is open and priced on the device; with `pendingInvitation`, turned to the invitation in the
/// basket picker. False when the drawer did not open or got no price.
bool openBasketPanelOnShelf(ShelfScreen& shelf, bool pendingInvitation);

}  // namespace kartova
