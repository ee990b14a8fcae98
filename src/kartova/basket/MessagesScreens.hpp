#pragma once

#include "ui/core/UiForward.hpp"

#include <string>
#include <vector>

namespace kartova {

/// Registers the shelf's promotion and shared-basket banners for drawing on their own, each shown
/// as the shelf shows it over an empty screen ("Basket"/<banner's nib name>).
void registerMessagesScreens(ui::ScreenRegistry& registry);

/// The address the catalogue serves a variant's own picture at (its first picture, at the
/// screen's size), as a product's is made from its first variant.
std::string messagesScreenVariantPictureAddress(const std::string& variantId, const std::vector<std::string>& stamps);

}  // namespace kartova
