#include "StartUpWatcher.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "dispatch/MainQueue.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "render/Renderer.hpp"
#include "ui/app/Window.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kartova::host {

namespace {

using DataBaseState = DefaultDataBaseManager::DataBaseState;

/// Main-queue time without a new launch state or screen after which start-up is taken as
/// waiting for the shopper (or for a screen that is not there yet).
constexpr dispatch::TimeInterval kQuietSeconds = 3.0;

}  // namespace

StartUpWatcher::StartUpWatcher(std::function<std::shared_ptr<ui::Window>()> window, std::ostream& out,
                               std::optional<std::filesystem::path> screensFolder)
    : window_(std::move(window)), out_(out), screensFolder_(std::move(screensFolder)) {
    if (screensFolder_) std::filesystem::create_directories(*screensFolder_);
    // The download reports from its own threads; the bar is drawn on the main queue.
    progressObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        DefaultDataBaseManager::DataBaseProgressUpdated, nullptr, &dispatch::DispatchQueue::main(),
        [this](const foundation::Notification& note) {
            const auto& progress = note.userInfo()["progress"];
            if (progress.is_number()) progressChanged(progress.get<double>());
        });
    timer_ = dispatch::Timer::scheduled(0.05, true, [this](dispatch::Timer&) { check(); });
}

StartUpWatcher::~StartUpWatcher() {
    if (timer_) timer_->invalidate();
}

std::string StartUpWatcher::progressBar(double fraction, int width) {
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    const int filled = static_cast<int>(std::lround(fraction * width));
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(std::lround(fraction * 100)));
    return "catalogue [" + std::string(filled, '#') + std::string(width - filled, '.') + "] " + percent;
}

void StartUpWatcher::progressChanged(double fraction) {
    const int percent = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100));
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    out_ << '\r' << progressBar(fraction) << std::flush;
}

void StartUpWatcher::check() {
    if (outcome_ != Outcome::running) return;
    const auto now = dispatch::MainQueue::shared().now();
    if (!lastChange_) lastChange_ = now;
    const auto layer = CustomizationLayer::current();
    if (const auto launch = layer ? layer->launchManager() : nullptr) {
        const std::string name(toString(launch->currentAppState()));
        if (states_.empty() || states_.back() != name) {
            states_.push_back(name);
            lastChange_ = now;
            out_ << "\nlaunch state: " << name << std::endl;
        }
    }
    if (const auto window = window_ ? window_() : nullptr) {
        const auto& root = window->rootViewController();
        const bool changed = root ? (!hadRoot_ || lastRoot_.lock() != root) : hadRoot_;
        if (changed) {
            hadRoot_ = root != nullptr;
            lastRoot_ = root;
            lastChange_ = now;
            if (root) writeScreen(*window, states_.empty() ? std::string("launch") : states_.back());
        }
    }
    const auto database = layer ? layer->dataBaseManager() : nullptr;
    // Until the resources are in, start-up has not reached its first screen.
    if (!database || states_.empty() || states_.back() == toString(LaunchManagerProtocol::LaunchState::initial) ||
        now - *lastChange_ < kQuietSeconds) {
        return;
    }
    const DataBaseState catalogue = database->dbState;
    if (catalogue == DataBaseState::prepared) {
        outcome_ = Outcome::ready;
        out_ << "\nstart-up done: " << states_.back() << ", catalogue prepared" << std::endl;
    } else if (catalogue == DataBaseState::failed) {
        outcome_ = Outcome::catalogueFailed;
        out_ << "\nstart-up done: " << states_.back() << ", the catalogue could not be prepared" << std::endl;
    }
}

void StartUpWatcher::writeScreen(ui::Window& window, const std::string& state) {
    if (!screensFolder_) return;
    char name[64];
    std::snprintf(name, sizeof name, "%02zu-%s.png", screens_.size() + 1, state.c_str());
    const auto path = *screensFolder_ / name;
    const auto image = render::renderView(window);
    if (image && render::writePng(*image, path)) {
        screens_.push_back(path);
        out_ << "\nscreen: " << path.string() << std::endl;
    } else {
        out_ << "\nscreen: cannot write " << path.string() << std::endl;
    }
}

}  // namespace kartova::host
