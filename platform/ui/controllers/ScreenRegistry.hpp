#pragma once

#include "ui/controllers/ViewController.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kartova::ui {

class ScreenRegistry;

/// A transition between two screens by identifier, with the destination made and ready.
class StoryboardSegue {
public:
    StoryboardSegue(std::string identifier, ViewController& source, std::shared_ptr<ViewController> destination)
        : identifier_(std::move(identifier)), source_(source), destination_(std::move(destination)) {}

    const std::string& identifier() const { return identifier_; }
    ViewController& source() const { return source_; }
    const std::shared_ptr<ViewController>& destination() const { return destination_; }

private:
    std::string identifier_;
    ViewController& source_;
    std::shared_ptr<ViewController> destination_;
};

/// Named screen factories standing in for storyboards and nibs.
///
/// A storyboard is a name with screens under identifiers. A screen has a controller factory and,
/// optionally, a view builder: it builds the controller's view when first asked for (before
/// view-did-load) and wires the outlets, i.e. stores the views the controller needs in it. Every
/// view of a built tree then gets awakeFromNib. A nib is a name with a view builder.
///
/// Segues are registered per storyboard, source screen and identifier: performing one makes the
/// destination, asks the source's shouldPerformSegue, calls its prepareForSegue, then shows
/// (pushes in the navigation controller, else presents), presents, or runs a custom perform.
class ScreenRegistry {
public:
    using ControllerFactory = std::function<std::shared_ptr<ViewController>()>;
    using ViewBuilder = std::function<std::shared_ptr<View>(ViewController& owner)>;
    using NibBuilder = std::function<std::shared_ptr<View>(std::any& owner)>;
    enum class SegueKind { show, present, custom };
    using CustomPerform = std::function<void(StoryboardSegue& segue)>;

    static ScreenRegistry& shared();

    void registerScreen(const std::string& storyboard, const std::string& identifier, ControllerFactory factory,
                        ViewBuilder builder = nullptr, bool initial = false);
    void registerNib(const std::string& name, NibBuilder builder);
    void registerSegue(const std::string& storyboard, const std::string& source, const std::string& identifier,
                       const std::string& destination, SegueKind kind = SegueKind::show, CustomPerform perform = nullptr);

    bool hasScreen(const std::string& storyboard, const std::string& identifier) const;
    /// nullptr (with a log line) for an unknown name.
    std::shared_ptr<ViewController> instantiateViewController(const std::string& storyboard,
                                                              const std::string& identifier);
    std::shared_ptr<ViewController> instantiateInitialViewController(const std::string& storyboard);
    template <typename T>
    std::shared_ptr<T> instantiate(const std::string& storyboard, const std::string& identifier) {
        return std::dynamic_pointer_cast<T>(instantiateViewController(storyboard, identifier));
    }
    /// The nib's view tree (awakened); `owner` is handed to the builder for its outlets.
    std::shared_ptr<View> loadNib(const std::string& name, std::any owner = {});

    /// Used by ViewController::performSegue.
    void performSegue(ViewController& source, const std::string& identifier, std::any sender);

    void reset();

private:
    struct Screen {
        ControllerFactory factory;
        ViewBuilder builder;
    };
    struct Segue {
        std::string destination;
        SegueKind kind;
        CustomPerform perform;
    };
    static std::string key(const std::string& a, const std::string& b) { return a + '\n' + b; }

    std::map<std::string, Screen> screens_;
    std::map<std::string, std::string> initial_;
    std::map<std::string, NibBuilder> nibs_;
    std::map<std::string, Segue> segues_;
};

/// Calls awakeFromNib on every view of the tree, parents first.
void awakeFromNib(View& root);

}  // namespace kartova::ui
