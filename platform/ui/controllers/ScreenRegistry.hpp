#pragma once

#include "ui/controllers/ViewController.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
///
/// Naming: storyboards and screen identifiers are registered exactly as the screens' callers
/// spell them; a nib is named after the class of its first view (a cell class
/// "ProductCell" comes from the nib "ProductCell"). View builders fill the owner's outlets
/// (Outlets) so the screen finds its views by name.
///
/// A fixture prepares a freshly made screen with sample data, so that a screen can be shown
/// and drawn on its own (the render tool, screen tests).
class ScreenRegistry {
public:
    using ControllerFactory = std::function<std::shared_ptr<ViewController>()>;
    using ViewBuilder = std::function<std::shared_ptr<View>(ViewController& owner)>;
    using NibBuilder = std::function<std::shared_ptr<View>(std::any& owner)>;
    using Fixture = std::function<void(ViewController& screen)>;
    enum class SegueKind { show, present, custom };
    using CustomPerform = std::function<void(StoryboardSegue& segue)>;

    /// One screen of a storyboard table.
    struct ScreenEntry {
        std::string identifier;
        ControllerFactory factory;
        ViewBuilder builder = nullptr;
        bool initial = false;
    };
    /// One segue of a storyboard table, between two screens of the same table.
    struct SegueEntry {
        std::string source;
        std::string identifier;
        std::string destination;
        SegueKind kind = SegueKind::show;
        CustomPerform perform = nullptr;
    };

    /// A factory making a T with its default constructor.
    template <typename T>
    static ControllerFactory factoryOf() {
        return [] { return std::make_shared<T>(); };
    }

    static ScreenRegistry& shared();

    void registerScreen(const std::string& storyboard, const std::string& identifier, ControllerFactory factory,
                        ViewBuilder builder = nullptr, bool initial = false);
    void registerNib(const std::string& name, NibBuilder builder);
    void registerSegue(const std::string& storyboard, const std::string& source, const std::string& identifier,
                       const std::string& destination, SegueKind kind = SegueKind::show, CustomPerform perform = nullptr);

    /// Registers a whole storyboard from one table. Throws std::invalid_argument (registering
    /// nothing) when an identifier repeats, more than one screen is initial, a screen has no
    /// factory, or a segue names a screen the table does not hold.
    void registerStoryboard(const std::string& storyboard, const std::vector<ScreenEntry>& screens,
                            const std::vector<SegueEntry>& segues = {});

    void registerFixture(const std::string& storyboard, const std::string& identifier, Fixture fixture);
    /// Every registered screen as (storyboard, identifier), sorted.
    std::vector<std::pair<std::string, std::string>> screenNames() const;
    /// "Storyboard/Identifier", or an identifier registered in one storyboard only; nullopt for
    /// an unknown or ambiguous name.
    std::optional<std::pair<std::string, std::string>> resolveScreenName(std::string_view name) const;
    /// The screen made as instantiateViewController does, then prepared by its fixture (if any).
    std::shared_ptr<ViewController> instantiateWithFixture(const std::string& storyboard,
                                                           const std::string& identifier);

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
    /// The nib's first view when it is a T; nullptr when it is not (or there is no such nib).
    template <typename T>
    std::shared_ptr<T> loadNib(const std::string& name, std::any owner = {}) {
        auto view = loadNib(name, std::move(owner));
        auto typed = std::dynamic_pointer_cast<T>(view);
        if (view && !typed) logNibTypeMismatch(name, *view);
        return typed;
    }
    bool hasNib(const std::string& name) const { return nibs_.count(name) > 0; }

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
    static void logNibTypeMismatch(const std::string& name, const View& view);

    std::map<std::string, Screen> screens_;
    std::map<std::string, std::string> initial_;
    std::map<std::string, NibBuilder> nibs_;
    std::map<std::string, Segue> segues_;
    std::map<std::string, Fixture> fixtures_;
};

/// Calls awakeFromNib on every view of the tree, parents first.
void awakeFromNib(View& root);

}  // namespace kartova::ui
