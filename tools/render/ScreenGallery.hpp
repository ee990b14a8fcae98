#pragma once

#include "ScreenCheck.hpp"

#include "ui/core/Color.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/core/UiForward.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::dispatch {
class ManualClock;
}

namespace kartova::tools {

/// One registered screen drawn in one language on one device, and what the check found on it.
struct GalleryEntry {
    std::string storyboard;
    std::string identifier;
    std::string language;
    std::string device;
    /// The PNG's file name in the gallery folder (empty when nothing was written).
    std::string file;
    /// Why there is no picture (the exception's message, or why the screen could not be drawn).
    std::string error;
    std::vector<ScreenFinding> findings;
    /// The directional pictures the drawing shows (the right-to-left drawing of the screen on the
    /// same device is checked against those of its left-to-right one).
    std::vector<DirectionalIcon> icons;
    double seconds = 0;
    /// What a fixture that shows a single view shows ("the loyalty card cell"); empty for a page.
    std::string caption;
    /// The bar and corner controls the drawing shows, checked alike.
    std::vector<SideControl> controls;

    std::string name() const { return storyboard + "/" + identifier; }
};

struct GalleryOptions {
    std::vector<std::string> languages{"en", "he"};
    std::vector<ui::DeviceProfile> devices{ui::DeviceProfile::standard()};
    /// The devices a screen ("Storyboard/Identifier") is drawn on, where that is not `devices`;
    /// `devices` for every screen when unset.
    std::function<std::vector<ui::DeviceProfile>(const std::string& name)> devicesOf;
    /// Where the pictures go, as `<Storyboard>_<Screen>.<lang>.<device>.png`; none when empty.
    std::filesystem::path folder;
    /// Which screens ("Storyboard/Identifier") are drawn; all when unset.
    std::function<bool(const std::string& name)> include;
    /// Told of each screen as it is done, with how many are done of how many.
    std::function<void(const GalleryEntry& entry, std::size_t done, std::size_t total)> progress;
    double settleSeconds = 1;
};

/// Registers the screens (and fixtures) to draw in the shared screen registry; it runs again
/// after each reset of the shared instances, which empties the registry.
using ScreenRegistration = std::function<void(ui::ScreenRegistry& registry)>;

/// Marks the registered screen `name` ("Storyboard/Identifier") as a fixture that shows one view
/// (a cell, a bar, price views) rather than a page a shopper meets: the gallery draws it over the
/// plain `ground` of the page it belongs on (the pale grey of a list by default), captions it, and the check judges it blank by the view's
/// own area. An empty caption forgets it.
void registerSingleView(const std::string& name, const std::string& caption,
                        ui::Color ground = ui::Color::rgb255(239, 241, 240));
/// The caption of a single-view fixture; nullopt for a page.
std::optional<std::string> singleViewCaption(const std::string& name);

/// What runs on the settled screen `name` right before it is drawn: its running texts brought
/// home, and a single view's page given the plain ground it is drawn on.
std::function<void(ui::ViewController& screen)> beforeDrawingFor(const std::string& name);

/// Where the screen's own views lie on the window, in points: its view's shown subviews (through
/// one that fills the screen, to what it holds). Empty when it shows none.
std::vector<ui::Rect> singleViewAreas(ui::ViewController& screen);

/// A folder that lives as long as the gallery being drawn, for what its fixtures make once and
/// share (the sample photo library, the catalogues they write); empty when no gallery is being
/// drawn and none was set.
std::filesystem::path gallerySharedFolder();
/// Makes `folder` (which must exist) the shared folder of the screens drawn until it is set
/// again, and of the galleries drawn meanwhile: what is written there must be whole once it
/// shows, since other processes may read it (test cases forked one after another). Empty: none.
void setGallerySharedFolder(std::filesystem::path folder);

/// What `make` gives (a drawn picture's file, say), kept as the file `name` of the shared folder
/// for every process drawing from it: made by the first that asks, read by the others. Without
/// a shared folder, `make`'s own.
std::string gallerySharedBytes(const std::string& name, const std::function<std::string()>& make);
/// A file name for `key` (the fields of what is made, one after another) with `extension`.
std::string gallerySharedName(const std::string& key, const std::string& extension);

/// Keeps `held` (an open database, say) until the drawing being made ends, before its folders
/// and shared instances go: a fixture's catalogue stays open for the screen instead of being
/// opened anew (its schema read again) by every look-up the screen makes.
void keepForTheDrawing(std::shared_ptr<const void> held);

/// Draws every screen `registration` registers, with its fixture, in each language and device,
/// one after another in this process, each on fresh folders and shared instances with the demo
/// theme in its language, and checks what each shows. Main thread; the main queue must run on a
/// ManualClock.
std::vector<GalleryEntry> drawGallery(const ScreenRegistration& registration, const GalleryOptions& options);

/// Writes `index.html` into the folder: the contact sheet of the entries, one row per screen and
/// device with its languages side by side, each picture with its name and findings. False when
/// the file cannot be written.
bool writeGalleryIndex(const std::filesystem::path& folder, const std::vector<GalleryEntry>& entries);

/// A clock for the drawings: it reads the shopper's day, today's date (as the demo backend's
/// slots and orders do), at midnight UTC, and moves only as the tool moves it, so a screen settles
/// the same way on every run.
std::shared_ptr<dispatch::ManualClock> shoppersClock();

/// Brings every running text (marquee) of the shown windows back to its start, where a shopper
/// first reads it: a screen is drawn that way, never caught mid-scroll. One too long for its
/// label is held at rest as a plain label shows it, ending in an ellipsis. An order's progress
/// still revealing its steps is drawn landed on its step.
void bringRunningTextsHome(ui::ViewController& screen);

/// The PNG file name of a screen in a language on a device.
std::string galleryFileName(const std::string& storyboard, const std::string& identifier, const std::string& language,
                            const std::string& device);

}  // namespace kartova::tools
