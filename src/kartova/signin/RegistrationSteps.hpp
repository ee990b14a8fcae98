#pragma once

#include "kartova/backend/KovaError.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class KovaLoginScreen;
class MaterialDesignTextField;

/// What the registration pages share: the sign-up call and its outcome, leaving the
/// walk-through once the application opens for the new account, and their field styling.
/// Main thread only.
namespace RegistrationSteps {

/// Runs the active login variant's sign-up with the registration data collected so far. Only a
/// true answer is a sign-up: `succeeded` runs then. A false answer or an error shows the
/// registration failure (see showFailure) and runs `failed`. Both hold the page weakly and do
/// nothing once it has gone.
void signUp(KovaLoginScreen& page, std::function<void(KovaLoginScreen&)> succeeded,
            std::function<void(KovaLoginScreen&)> failed);

/// For the page that sends the sign-up: keeps the password of the registration data in `held`
/// or, when a refused sign-up made the auth manager forget it, puts `held` back for the retry.
/// The page drops `held` when the shopper leaves it; the auth manager itself keeps no password
/// after a request.
void keepPasswordForRetry(std::optional<std::string>& held);

/// The sign-up failure: one alert with the registration error texts (the server's own words are
/// logged, not shown), the event manager's registrationFail(), and the log line.
void showFailure(KovaLoginScreen& page, const std::optional<KovaError>& error);

/// Asks the launch manager to open the application for the registered shopper; once it has
/// answered, the walk-through is left (popped or dismissed) when it still stands over the open
/// application. `done` runs with the page after the answer, whatever it was.
void launchAsRegistered(KovaLoginScreen& page, std::function<void(KovaLoginScreen&)> done);

/// Docks the page's Continue bar at the bottom of the screen again when no field holds the
/// focus (the bar rides on the keyboard, which goes away with the last field's focus).
void dockContinueBar(KovaLoginScreen& page);

/// Text, placeholder and error looks of a registration field from one theme group
/// ("...TextColor", "...TextFont", "...PlaceholderColor" and so on under `prefix`).
struct FieldTheme {
    std::string textColor, textFont, placeholderColor, placeholderFont, errorFont, activeBorder, inactiveBorder;
};
void styleField(MaterialDesignTextField& field, const FieldTheme& theme, const std::string& placeholder);

/// Places `parts` (view and height) one under the other, `spacing` apart, in a column `margin`
/// from both sides of `root`, centred in its safe area and moved down by `offset`. Hidden parts
/// take no room. Answers the column's frame height.
double layoutColumn(ui::View& root, ui::View& column, const std::vector<std::pair<ui::View*, double>>& parts,
                    double spacing, double margin, double offset);

/// The height the label's text needs at `width`.
double textHeight(const ui::Label& label, double width);

/// Fades out each of `labels` whose top the keyboard's lift has moved above `root`'s safe area
/// (a page title pushed under the status bar), and back in once it is clear of it again.
void fadeAboveSafeArea(ui::View& root, const std::vector<ui::View*>& labels);

/// Fades out each of `rows` that the keyboard with the page's Continue bar riding on it covers
/// in part, and back in once it is clear of them: no row shows half under the bar. Run from
/// the page's layout, which the page asks for again whenever the keyboard moves.
void fadeUnderContinueBar(KovaLoginScreen& page, const std::vector<ui::View*>& rows);

}  // namespace RegistrationSteps

}  // namespace kartova
