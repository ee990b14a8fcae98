#include "ScreenGallery.hpp"

#include "foundation/HtmlEscape.hpp"
#include "DemoTheme.hpp"

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/util/FileContents.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/Renderer.hpp"
#include "render/ScreenShots.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/Responder.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kartova::tools {

namespace {

// Product, brand, store and place names of the catalogue the screen shows, if it has one, and
// the retailers' platforms the platform picker offers (brands too).
std::vector<std::string> namesOnScreen() {
    auto names = catalogueNames();
    for (const auto& platform : selectPlatformSamples()) {
        if (platform.contains("platformName") && platform["platformName"].is_string()) {
            const auto name = platform["platformName"].get<std::string>();
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    // Longer names first, so a name inside another does not leave the rest behind.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return names;
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "kartova-gallery-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) root_ = made;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Each screen starts as a fresh launch would: an empty main queue on a new clock, fresh shared
// instances and folders of its own.
void startFresh(const ScreenRegistration& registration) {
    auto& queue = dispatch::MainQueue::shared();
    queue.reset();
    queue.setClock(shoppersClock());
    foundation::resetSharedInstances();
    registration(ui::ScreenRegistry::shared());
}

struct SingleView {
    std::string caption;
    ui::Color ground;
};

std::map<std::string, SingleView>& singleViews() {
    static std::map<std::string, SingleView> views;
    return views;
}

std::vector<std::shared_ptr<const void>>& heldForTheDrawing() {
    static std::vector<std::shared_ptr<const void>> held;
    return held;
}

void finish() {
    auto& queue = dispatch::MainQueue::shared();
    queue.drain();
    foundation::finishBackgroundWork(30);
    foundation::resetSharedInstances();
    queue.reset();
}

GalleryEntry drawOne(const ScreenRegistration& registration, const std::pair<std::string, std::string>& screen,
                     const std::string& language, const ui::DeviceProfile& device, const GalleryOptions& options,
                     const DemoThemeFiles& theme, const std::filesystem::path& root,
                     const std::vector<DirectionalIcon>* leftToRightIcons,
                     const std::vector<SideControl>* leftToRightControls) {
    GalleryEntry entry{screen.first, screen.second, language, device.name, {}, {}, {}, {}, 0};
    const auto started = std::chrono::steady_clock::now();
    startFresh(registration);
    theme.install(root, language);
    render::ScreenShotOptions shot;
    shot.device = device;
    shot.settleSeconds = options.settleSeconds;
    shot.beforeDrawing = beforeDrawingFor(entry.name());
    entry.caption = singleViewCaption(entry.name()).value_or("");
    std::optional<render::DrawnScreen> drawn;
    try {
        drawn = render::drawRegisteredScreen(ui::ScreenRegistry::shared(), entry.name(), shot, &entry.error);
        if (drawn) {
            ScreenCheckContext context{.language = language, .names = namesOnScreen()};
            context.placeholders = sdkPlaceholderPictures();
            context.placeholderNames = sdkPlaceholderNames();
            context.contentRules = true;
            context.picturesWithText = demoThemePicturesWithText();
            if (auto tile = Utilities::placeholderKartovaLogoImage()) context.genericLogos.push_back(std::move(tile));
            if (!entry.caption.empty()) context.viewAreas = singleViewAreas(*drawn->screen);
            context.leftToRightIcons = leftToRightIcons;
            context.leftToRightControls = leftToRightControls;
            entry.findings = checkShownScreen(*drawn->image, context);
            entry.icons = directionalIcons(ui::Application::shared().windows());
            entry.controls = sideControls(ui::Application::shared().windows());
        }
    } catch (const std::exception& error) {
        entry.error = std::string("threw: ") + error.what();
    } catch (...) {
        entry.error = "threw something that is not an exception";
    }
    if (!drawn) entry.findings.insert(entry.findings.begin(), {"throws", "", entry.error});
    if (drawn && !options.folder.empty()) {
        const auto file = galleryFileName(entry.storyboard, entry.identifier, language, device.name);
        if (render::writePng(*drawn->image, options.folder / file)) entry.file = file;
    }
    // An edit still open ends while the drawing's own folders and instances are in place, not
    // in the next drawing's.
    if (auto* editing = ui::Responder::currentFirstResponder()) editing->resignFirstResponder();
    if (drawn) drawn->window->setHidden(true);
    drawn.reset();
    heldForTheDrawing().clear();
    finish();
    entry.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return entry;
}

// A still picture cannot run a text: one too long for its label is drawn at rest, as a plain
// label draws it (its end an ellipsis), not at its scroll's start with the last glyph cut.
void restartRunningTexts(ui::View& view) {
    if (auto* marquee = dynamic_cast<MarqueeLabel*>(&view)) {
        marquee->restartLabel();
        if (marquee->labelShouldScroll()) marquee->setLabelize(true);
    }
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(view.subviews())) restartRunningTexts(*sub);
}

// An order's progress reveals its steps over a moment once its card is laid out, which on a page
// that lays the card out late is still running when the picture is taken: it is drawn landed,
// as the shopper reads it, not with its step's circle cut mid-reveal.
void landProgressReveals(ui::View& view) {
    if (auto* bar = dynamic_cast<SteppedProgressBar*>(&view)) bar->maskLayer().removeAnimation("progressAnimation");
    for (const auto& sub : view.subviews()) landProgressReveals(*sub);
}

}  // namespace

std::shared_ptr<dispatch::ManualClock> shoppersClock() {
    const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return std::make_shared<dispatch::ManualClock>(std::floor(now / 86400) * 86400);
}

void keepForTheDrawing(std::shared_ptr<const void> held) {
    if (held) heldForTheDrawing().push_back(std::move(held));
}

void registerSingleView(const std::string& name, const std::string& caption, ui::Color ground) {
    if (caption.empty()) {
        singleViews().erase(name);
    } else {
        singleViews()[name] = {caption, ground};
    }
}

std::optional<std::string> singleViewCaption(const std::string& name) {
    const auto it = singleViews().find(name);
    if (it == singleViews().end()) return std::nullopt;
    return it->second.caption;
}

std::function<void(ui::ViewController&)> beforeDrawingFor(const std::string& name) {
    const auto it = singleViews().find(name);
    if (it == singleViews().end()) return bringRunningTextsHome;
    return [ground = it->second.ground](ui::ViewController& screen) {
        bringRunningTextsHome(screen);
        screen.view().setBackgroundColor(ground);
    };
}

std::vector<ui::Rect> singleViewAreas(ui::ViewController& screen) {
    const ui::Rect whole = ui::Screen::main().bounds();
    const ui::View* holder = &screen.view();
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<ui::Rect> areas;
        const ui::View* filling = nullptr;
        for (const auto& sub : holder->subviews()) {
            if (sub->isHidden() || sub->alpha() < 0.01) continue;
            const ui::Rect frame = sub->convertRectTo(sub->bounds(), nullptr).intersection(whole);
            if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0) continue;
            areas.push_back(frame);
            if (frame.width() * frame.height() >= 0.9 * whole.width() * whole.height()) filling = sub.get();
        }
        // One view that fills the screen is a container (a table, a scroll view): what it holds is the view.
        if (areas.size() == 1 && filling) {
            holder = filling;
            continue;
        }
        return areas;
    }
    return {};
}

void bringRunningTextsHome(ui::ViewController&) {
    for (auto* window : ui::Application::shared().windows()) {
        if (!window || window->isHidden()) continue;
        restartRunningTexts(*window);
        landProgressReveals(*window);
    }
}

std::string galleryFileName(const std::string& storyboard, const std::string& identifier, const std::string& language,
                            const std::string& device) {
    std::string name = storyboard + "_" + identifier;
    for (char& c : name) {
        if (c == '/' || c == ' ') c = '_';
    }
    return name + "." + language + "." + device + ".png";
}

namespace {
std::filesystem::path& gallerySharedFolderNow() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path gallerySharedFolder() { return gallerySharedFolderNow(); }

void setGallerySharedFolder(std::filesystem::path folder) { gallerySharedFolderNow() = std::move(folder); }

std::string gallerySharedBytes(const std::string& name, const std::function<std::string()>& make) {
    const auto shared = gallerySharedFolder();
    if (shared.empty()) return make();
    const auto file = shared / "made" / name;
    std::string bytes;
    if (!readFileContents(file, bytes)) return bytes;
    bytes = make();
    if (bytes.empty()) return bytes;
    // Written beside its name and renamed in once whole: another process may be reading.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path part = file.string() + ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            return bytes;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
    return bytes;
}

std::string gallerySharedName(const std::string& key, const std::string& extension) {
    std::ostringstream name;
    name << std::hex << std::hash<std::string>{}(key) << "-" << key.size() << "." << extension;
    return name.str();
}

std::vector<GalleryEntry> drawGallery(const ScreenRegistration& registration, const GalleryOptions& options) {
    startFresh(registration);
    std::vector<std::pair<std::string, std::string>> screens;
    for (auto& screen : ui::ScreenRegistry::shared().screenNames()) {
        if (!options.include || options.include(screen.first + "/" + screen.second)) screens.push_back(std::move(screen));
    }
    if (!options.folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.folder, ignored);
    }
    const ScratchFolder scratch;
    std::error_code ignored;
    std::filesystem::create_directories(scratch.root() / "theme", ignored);
    const DemoThemeFiles theme(scratch.root() / "theme");
    // A shared folder set by the caller outlives this gallery; else one of its own.
    const bool ownSharedFolder = gallerySharedFolderNow().empty();
    if (ownSharedFolder) {
        std::filesystem::create_directories(scratch.root() / "shared", ignored);
        gallerySharedFolderNow() = scratch.root() / "shared";
    }
    struct Forget {
        bool own;
        ~Forget() {
            if (own) gallerySharedFolderNow().clear();
        }
    } forgetTheSharedFolder{ownSharedFolder};
    const auto devicesOf = [&](const std::pair<std::string, std::string>& screen) {
        return options.devicesOf ? options.devicesOf(screen.first + "/" + screen.second) : options.devices;
    };
    std::size_t total = 0;
    for (const auto& screen : screens) total += devicesOf(screen).size() * options.languages.size();
    std::vector<GalleryEntry> entries;
    entries.reserve(total);
    for (const auto& screen : screens) {
        for (const auto& device : devicesOf(screen)) {
            // The English drawing's directional pictures, for the Hebrew one to turn.
            std::optional<std::vector<DirectionalIcon>> leftToRight;
            std::optional<std::vector<SideControl>> leftToRightControls;
            // A Hebrew drawing asked for without an English one before it is still judged by it:
            // the English one is drawn for that, kept out of the gallery.
            const auto& languages = options.languages;
            const auto hebrew = std::find(languages.begin(), languages.end(), "he");
            if (hebrew != languages.end() && std::find(languages.begin(), hebrew, "en") == hebrew) {
                GalleryOptions unseen = options;
                unseen.folder.clear();
                const auto root = scratch.root() / "left-to-right";
                const auto english = drawOne(registration, screen, "en", device, unseen, theme, root, nullptr, nullptr);
                if (english.error.empty()) {
                    leftToRight = english.icons;
                    leftToRightControls = english.controls;
                }
                std::filesystem::remove_all(root, ignored);
            }
            for (const auto& language : options.languages) {
                const auto root = scratch.root() / std::to_string(entries.size());
                entries.push_back(drawOne(registration, screen, language, device, options, theme, root,
                                          leftToRight ? &*leftToRight : nullptr,
                                          leftToRightControls ? &*leftToRightControls : nullptr));
                if (language == "en" && entries.back().error.empty()) {
                    leftToRight = entries.back().icons;
                    leftToRightControls = entries.back().controls;
                }
                std::filesystem::remove_all(root, ignored);
                if (options.progress) options.progress(entries.back(), entries.size(), total);
            }
        }
    }
    return entries;
}

bool writeGalleryIndex(const std::filesystem::path& folder, const std::vector<GalleryEntry>& entries) {
    // Rows of one screen on one device, its languages side by side in the order drawn.
    std::vector<std::string> languages;
    std::map<std::pair<std::string, std::string>, std::vector<const GalleryEntry*>> rows;
    std::vector<std::pair<std::string, std::string>> order;
    for (const auto& entry : entries) {
        if (std::find(languages.begin(), languages.end(), entry.language) == languages.end()) {
            languages.push_back(entry.language);
        }
        const auto key = std::make_pair(entry.name(), entry.device);
        if (!rows.contains(key)) order.push_back(key);
        rows[key].push_back(&entry);
    }
    std::size_t passing = 0;
    for (const auto& entry : entries) passing += entry.findings.empty() ? 1 : 0;

    std::ofstream out(folder / "index.html", std::ios::trunc);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Kartova screens</title>\n<style>\n"
           "body{font-family:sans-serif;margin:16px;background:#f4f4f4}\n"
           "table{border-collapse:collapse}td,th{vertical-align:top;padding:8px;border-bottom:1px solid #ccc}\n"
           "th{text-align:left}img{width:260px;border:1px solid #999;background:#fff}\n"
           ".name{font-weight:bold}.caption{font-style:italic;color:#555}.ok{color:#2a7d2a}.findings{color:#b00020;font-size:12px;max-width:260px}\n"
           ".findings li{margin-bottom:4px;word-break:break-all}\n"
           "</style></head><body>\n<h1>Kartova screens</h1>\n<p>"
        << order.size() << " screens and devices, " << passing << " of " << entries.size()
        << " pictures without findings.</p>\n<table>\n<tr><th>Screen</th>";
    for (const auto& language : languages) out << "<th>" << foundation::htmlEscaped(language) << "</th>";
    out << "</tr>\n";
    for (const auto& key : order) {
        out << "<tr><td class=\"name\">" << foundation::htmlEscaped(key.first) << "<br>" << foundation::htmlEscaped(key.second) << "</td>";
        for (const auto& language : languages) {
            out << "<td>";
            for (const auto* entry : rows[key]) {
                if (entry->language != language) continue;
                if (!entry->file.empty()) {
                    out << "<a href=\"" << foundation::htmlEscaped(entry->file) << "\"><img src=\"" << foundation::htmlEscaped(entry->file)
                        << "\" alt=\"" << foundation::htmlEscaped(entry->name()) << "\"></a><br>";
                }
                out << "<div>" << foundation::htmlEscaped(entry->name() + " (" + entry->language + ", " + entry->device + ")")
                    << "</div>";
                if (!entry->caption.empty()) {
                    out << "<div class=\"caption\">a single view: " << foundation::htmlEscaped(entry->caption) << "</div>";
                }
                if (entry->findings.empty()) {
                    out << "<div class=\"ok\">no findings</div>";
                } else {
                    out << "<ul class=\"findings\">";
                    for (const auto& finding : entry->findings) {
                        out << "<li>" << foundation::htmlEscaped(finding.kind) << ": " << foundation::htmlEscaped(finding.detail);
                        if (!finding.path.empty()) out << " <small>(" << foundation::htmlEscaped(finding.path) << ")</small>";
                        out << "</li>";
                    }
                    out << "</ul>";
                }
            }
            out << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</table>\n</body></html>\n";
    return static_cast<bool>(out.flush());
}

}  // namespace kartova::tools
