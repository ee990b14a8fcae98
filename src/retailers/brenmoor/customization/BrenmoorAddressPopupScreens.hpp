#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// The address entry screen as the Brenmoor variant shows it, for drawing: empty
/// ("Brenmoor/AddressPopup"), with the street's suggestions open ("Brenmoor/AddressPopup.Suggestions")
/// with the form's errors ("Brenmoor/AddressPopup.Errors"), opened for a stored address
/// ("Brenmoor/AddressPopup.Stored"), with the popup's nibs; and the
/// place look-up with its predictions open ("Brenmoor/PlacesAutocompleteView").
void registerBrenmoorAddressPopupScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
