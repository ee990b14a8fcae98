#include "ui/controllers/ScreenRegistry.hpp"

#include "foundation/Log.hpp"
#include "ui/controllers/NavigationController.hpp"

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
}

}  // namespace kartova::ui
