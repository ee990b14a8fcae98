#pragma once

#include "ScreenCheck.hpp"

#include "ui/core/DeviceProfile.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kartova::ui {
class ScreenRegistry;
class ViewController;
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
    double seconds = 0;

    std::string name() const { return storyboard + "/" + identifier; }
};

struct GalleryOptions {
    std::vector<std::string> languages{"en", "he"};
    std::vector<ui::DeviceProfile> devices{ui::DeviceProfile::standard()};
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

/// Draws every screen `registration` registers, with its fixture, in each language and device,
/// one after another in this process, each on fresh folders and shared instances with the demo
/// theme in its language, and checks what each shows. Main thread; the main queue must run on a
/// ManualClock.
std::vector<GalleryEntry> drawGallery(const ScreenRegistration& registration, const GalleryOptions& options);

/// Writes `index.html` into the folder: the contact sheet of the entries, one row per screen and
/// device with its languages side by side, each picture with its name and findings. False when
/// the file cannot be written.
bool writeGalleryIndex(const std::filesystem::path& folder, const std::vector<GalleryEntry>& entries);

/// Brings every running text (marquee) of the shown windows back to its start, where a shopper
/// first reads it: a screen is drawn that way, never caught mid-scroll.
void bringRunningTextsHome(ui::ViewController& screen);

/// The PNG file name of a screen in a language on a device.
std::string galleryFileName(const std::string& storyboard, const std::string& identifier, const std::string& language,
                            const std::string& device);

}  // namespace kartova::tools
