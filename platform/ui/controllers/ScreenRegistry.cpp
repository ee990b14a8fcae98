#include "ui/controllers/ScreenRegistry.hpp"

#include "foundation/Log.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <set>
#include <stdexcept>

namespace kartova::ui {

ScreenRegistry& ScreenRegistry::shared() {
    static ScreenRegistry registry;
    return registry;
}

void awakeFromNib(View& root) {
    root.awakeFromNib();
    for (const auto& sub : std::vector<std::shared_ptr<View>>(root.subviews())) awakeFromNib(*sub);
}

void ScreenRegistry::registerScreen(const std::string& storyboard, const std::string& identifier,
                                    ControllerFactory factory, ViewBuilder builder, bool initial) {
    screens_[key(storyboard, identifier)] = {std::move(factory), std::move(builder)};
    if (initial) initial_[storyboard] = identifier;
}

void ScreenRegistry::registerNib(const std::string& name, NibBuilder builder) { nibs_[name] = std::move(builder); }

void ScreenRegistry::registerSegue(const std::string& storyboard, const std::string& source,
                                   const std::string& identifier, const std::string& destination, SegueKind kind,
                                   CustomPerform perform) {
    segues_[key(key(storyboard, source), identifier)] = {destination, kind, std::move(perform)};
}

bool ScreenRegistry::hasScreen(const std::string& storyboard, const std::string& identifier) const {
    return screens_.count(key(storyboard, identifier)) > 0;
}

std::shared_ptr<ViewController> ScreenRegistry::instantiateViewController(const std::string& storyboard,
                                                                          const std::string& identifier) {
    const auto it = screens_.find(key(storyboard, identifier));
    if (it == screens_.end() || !it->second.factory) {
        foundation::log(foundation::LogLevel::error,
                        "No screen '" + identifier + "' in storyboard '" + storyboard + "'");
        return nullptr;
    }
    auto controller = it->second.factory();
    if (!controller) return nullptr;
    controller->setScreenRegistry(this, storyboard);
    controller->setRestorationIdentifier(identifier);
    if (auto builder = it->second.builder) {
        controller->setViewBuilder([builder](ViewController& owner) {
            auto view = builder(owner);
            if (view) awakeFromNib(*view);
            return view;
        });
    }
    return controller;
}

std::shared_ptr<ViewController> ScreenRegistry::instantiateInitialViewController(const std::string& storyboard) {
    const auto it = initial_.find(storyboard);
    if (it == initial_.end()) {
        foundation::log(foundation::LogLevel::error, "Storyboard '" + storyboard + "' has no initial screen");
        return nullptr;
    }
    return instantiateViewController(storyboard, it->second);
}

std::shared_ptr<View> ScreenRegistry::loadNib(const std::string& name, std::any owner) {
    const auto it = nibs_.find(name);
    if (it == nibs_.end()) {
        foundation::log(foundation::LogLevel::error, "No nib named '" + name + "'");
        return nullptr;
    }
    auto view = it->second(owner);
    if (view) awakeFromNib(*view);
    return view;
}

void ScreenRegistry::logNibTypeMismatch(const std::string& name, const View& view) {
    foundation::log(foundation::LogLevel::error,
                    "Nib '" + name + "' starts with a " + view.typeName() + ", not the type asked for");
}

void ScreenRegistry::registerStoryboard(const std::string& storyboard, const std::vector<ScreenEntry>& screens,
                                        const std::vector<SegueEntry>& segues) {
    const auto fail = [&](const std::string& why) {
        throw std::invalid_argument("storyboard '" + storyboard + "': " + why);
    };
    std::set<std::string> ids;
    int initials = 0;
    for (const auto& screen : screens) {
        if (!ids.insert(screen.identifier).second) fail("screen '" + screen.identifier + "' is listed twice");
        if (!screen.factory) fail("screen '" + screen.identifier + "' has no factory");
        if (screen.initial) ++initials;
    }
    if (initials > 1) fail("more than one initial screen");
    for (const auto& segue : segues) {
        for (const auto* end : {&segue.source, &segue.destination}) {
            if (!ids.contains(*end)) fail("segue '" + segue.identifier + "' names the unknown screen '" + *end + "'");
        }
        if (segue.kind == SegueKind::custom && !segue.perform) fail("custom segue '" + segue.identifier + "' has no perform");
    }
    for (const auto& screen : screens) {
        registerScreen(storyboard, screen.identifier, screen.factory, screen.builder, screen.initial);
    }
    for (const auto& segue : segues) {
        registerSegue(storyboard, segue.source, segue.identifier, segue.destination, segue.kind, segue.perform);
    }
}

void ScreenRegistry::registerFixture(const std::string& storyboard, const std::string& identifier, Fixture fixture) {
    fixtures_[key(storyboard, identifier)] = std::move(fixture);
}

std::vector<std::pair<std::string, std::string>> ScreenRegistry::screenNames() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [k, screen] : screens_) {
        const auto cut = k.find('\n');
        out.emplace_back(k.substr(0, cut), k.substr(cut + 1));
    }
    return out;
}

std::optional<std::pair<std::string, std::string>> ScreenRegistry::resolveScreenName(std::string_view name) const {
    if (const auto slash = name.find('/'); slash != std::string_view::npos) {
        std::pair<std::string, std::string> found{std::string(name.substr(0, slash)), std::string(name.substr(slash + 1))};
        if (hasScreen(found.first, found.second)) return found;
        return std::nullopt;
    }
    std::optional<std::pair<std::string, std::string>> found;
    for (auto& entry : screenNames()) {
        if (entry.second != name) continue;
        if (found) return std::nullopt;
        found = std::move(entry);
    }
    return found;
}

std::shared_ptr<ViewController> ScreenRegistry::instantiateWithFixture(const std::string& storyboard,
                                                                       const std::string& identifier) {
    auto controller = instantiateViewController(storyboard, identifier);
    if (!controller) return nullptr;
    if (const auto it = fixtures_.find(key(storyboard, identifier)); it != fixtures_.end() && it->second) {
        it->second(*controller);
    }
    return controller;
}

void ScreenRegistry::performSegue(ViewController& source, const std::string& identifier, std::any sender) {
    const auto it = segues_.find(key(key(source.storyboardName(), source.restorationIdentifier()), identifier));
    if (it == segues_.end()) {
        foundation::log(foundation::LogLevel::error, "No segue '" + identifier + "' from '" +
                                                         source.restorationIdentifier() + "'");
        return;
    }
    if (!source.shouldPerformSegue(identifier, sender)) return;
    const Segue segue = it->second;  // the hooks may register more segues
    auto destination = instantiateViewController(source.storyboardName(), segue.destination);
    if (!destination) return;
    StoryboardSegue run(identifier, source, destination);
    source.prepareForSegue(run, sender);
    switch (segue.kind) {
        case SegueKind::show: source.show(destination, sender); break;
        case SegueKind::present: source.present(destination, true); break;
        case SegueKind::custom:
            if (segue.perform) segue.perform(run);
            break;
    }
}

void ScreenRegistry::reset() {
    screens_.clear();
    initial_.clear();
    nibs_.clear();
    segues_.clear();
    fixtures_.clear();
}

}  // namespace kartova::ui
