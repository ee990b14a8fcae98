#pragma once

#include <functional>

namespace kartova {

namespace ui {
class ScreenRegistry;
}

/// The membership and preferences pages and their popups for the gallery, each page in a page
/// area of the profile's size: three club cards (and none), the popup choosing a club, with a
/// club chosen and over one of the shopper's cards, the preferences card and its popup.
/// `installCatalogue` makes the catalogue the clubs are written into.
void registerProfileAccountScreens(ui::ScreenRegistry& registry, std::function<void()> installCatalogue = nullptr);

}  // namespace kartova
