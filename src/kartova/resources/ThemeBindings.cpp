#include "kartova/resources/ThemeBindings.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/views/View.hpp"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kartova::ThemeBindings {

namespace {

constexpr const char* kBackgroundKey = "backgroundViewKey";
constexpr const char* kTintColorKey = "tintColorViewKey";
constexpr const char* kBorderColorKey = "layerBorderColorKey";
constexpr const char* kTitleKey = "viewControllerTitleKey";

// The key paths kept beside one object, and its theme registrations.
struct Entry {
    std::weak_ptr<const void> owner;
    std::map<std::string, std::string, std::less<>> values;
    std::vector<foundation::NotificationObserver> themeObservers;
};

std::unordered_map<const void*, Entry>& entries() {
    static std::unordered_map<const void*, Entry> table;
    return table;
}

const bool registeredReset = [] {
    foundation::registerSharedInstanceReset("kartova.ThemeBindings", [] { entries().clear(); });
    return true;
}();

// Drops entries of released objects, so a new object at a reused address starts unbound.
void purge() {
    std::erase_if(entries(), [](const auto& item) { return item.second.owner.expired(); });
}

Entry* find(const void* object) {
    const auto found = entries().find(object);
    if (found == entries().end() || found->second.owner.expired()) return nullptr;
    return &found->second;
}

Entry& entryFor(const void* object, std::weak_ptr<const void> owner) {
    purge();
    auto& entry = entries()[object];
    if (entry.owner.expired()) entry.owner = std::move(owner);
    return entry;
}

std::optional<std::string> read(const void* object, std::string_view key) {
    const Entry* entry = find(object);
    if (entry == nullptr) return std::nullopt;
    const auto value = entry->values.find(key);
    if (value == entry->values.end()) return std::nullopt;
    return value->second;
}

bool hasText(const std::string& text) { return text.find_first_not_of(" \t\n\r\v\f") != std::string::npos; }

// Stores the value; true when it has text and must be registered and applied.
bool store(const void* object, std::weak_ptr<const void> owner, const char* key,
           const std::optional<std::string>& keyPath) {
    if (!keyPath) {
        if (Entry* entry = find(object)) entry->values.erase(key);
        return false;
    }
    entryFor(object, std::move(owner)).values[key] = *keyPath;
    return hasText(*keyPath);
}

// Registers for theme switches, once per object; `reapply` runs on the main queue one turn
// after each post.
template <class Object>
void registerForThemes(Object& object, void (*reapply)(Object&)) {
    std::weak_ptr<Object> weak = object.weak_from_this();
    if (const Entry* entry = find(&object); entry != nullptr && !entry->themeObservers.empty()) return;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(ThemeManager::themesUpdateNotification), [weak, reapply](const foundation::Notification&) {
            dispatch::DispatchQueue::main().async([strong = weak.lock(), reapply] {
                if (strong) reapply(*strong);
            });
        });
    entryFor(&object, weak).themeObservers.push_back(std::move(observer));
}

ui::Color color(const std::string& keyPath) { return ResourceManager::shared().UIColorBy(keyPath); }

void reapplyView(ui::View& view) {
    if (const auto keyPath = t_backgroundColor(view)) view.setBackgroundColor(color(*keyPath));
    if (const auto keyPath = _tintColor(view)) view.setTintColor(color(*keyPath));
}

void reapplyLayer(ui::Layer& layer) {
    if (const auto keyPath = _borderColor(layer)) layer.setBorderColor(color(*keyPath));
}

void reapplyController(ui::ViewController& controller) {
    if (const auto keyPath = _title(controller)) {
        controller.setTitle(ResourceManager::shared().LocalizedStringBy(*keyPath));
    }
}

}  // namespace

void setT_backgroundColor(ui::View& view, std::optional<std::string> keyPath) {
    if (!store(&view, view.weak_from_this(), kBackgroundKey, keyPath)) return;
    registerForThemes<ui::View>(view, &reapplyView);
    view.setBackgroundColor(color(*keyPath));
}

std::optional<std::string> t_backgroundColor(const ui::View& view) { return read(&view, kBackgroundKey); }

void set_tintColor(ui::View& view, std::optional<std::string> keyPath) {
    if (!store(&view, view.weak_from_this(), kTintColorKey, keyPath)) return;
    registerForThemes<ui::View>(view, &reapplyView);
    view.setTintColor(color(*keyPath));
}

std::optional<std::string> _tintColor(const ui::View& view) { return read(&view, kTintColorKey); }

void set_borderColor(ui::Layer& layer, std::optional<std::string> keyPath) {
    if (!store(&layer, layer.weak_from_this(), kBorderColorKey, keyPath)) return;
    registerForThemes<ui::Layer>(layer, &reapplyLayer);
    layer.setBorderColor(color(*keyPath));
}

std::optional<std::string> _borderColor(const ui::Layer& layer) { return read(&layer, kBorderColorKey); }

void setT_backgroundColor(ui::Layer& layer, std::optional<std::string> keyPath) {
    if (!store(&layer, layer.weak_from_this(), kBackgroundKey, keyPath)) return;
    registerForThemes<ui::Layer>(layer, &reapplyLayer);
    layer.setBackgroundColor(color(*keyPath));
}

std::optional<std::string> t_backgroundColor(const ui::Layer& layer) { return read(&layer, kBackgroundKey); }

void set_title(ui::ViewController& controller, std::optional<std::string> keyPath) {
    if (!store(&controller, controller.weak_from_this(), kTitleKey, keyPath)) return;
    registerForThemes<ui::ViewController>(controller, &reapplyController);
    controller.setTitle(ResourceManager::shared().LocalizedStringBy(*keyPath));
}

std::optional<std::string> _title(const ui::ViewController& controller) {
    auto title = read(&controller, kTitleKey);
    if (!title) {
        // Without a title the controller has nothing to re-apply: stop hearing theme switches.
        if (Entry* entry = find(&controller)) entry->themeObservers.clear();
    }
    return title;
}

std::size_t boundObjectCount() {
    purge();
    return entries().size();
}

}  // namespace kartova::ThemeBindings
