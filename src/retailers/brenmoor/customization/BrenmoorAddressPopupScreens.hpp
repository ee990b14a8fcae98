#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// The gallery's Brenmoor address popup, over the delivery addresses page that opens it: empty
/// ("Brenmoor/AddressPopup"), with the street's suggestions open ("Brenmoor/AddressPopup.Suggestions"),
/// with the form's errors ("Brenmoor/AddressPopup.Errors"), opened for a stored address
/// ("Brenmoor/AddressPopup.Stored"), with the popup's nibs; and the place look-up with its
/// predictions open ("Brenmoor/PlacesAutocompleteView"). Only the gallery registers these.
void registerBrenmoorAddressPopupScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
