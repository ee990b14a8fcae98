#pragma once

namespace kartova {

/// Connects the lower subsystems' hand-offs to their collaborators: the window and base-screen
/// check of the server error handling, the relogin sign-out, the configuration reload, the push
/// token and user id of the login crash record, the analytics routing list and user look-up,
/// the placeholder image download, the catalogue format and the theme images of the configuration
/// and the map pins, the shelf's answers to the catalogue model and the query engine; and
/// registers the sign-in walk-through's screens.
/// Start-up calls it before anything can need them; calling it again replaces the same hooks.
void installStartUpHooks();

}  // namespace kartova
