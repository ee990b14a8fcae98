#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::ui {

class View;
class ViewController;

/// The named views of a screen or of a composite view: what a nib connects to its owner.
///
/// Entries keep the order they were added in and hold their views weakly (the view tree owns
/// them). Each entry remembers the type that declared it, so a subclass naming its own outlets
/// leaves the ones its base class declared alone. Screen builders of the screen registry fill
/// the controller's table; views fill their own. Main thread.
class Outlets {
public:
    struct Entry {
        std::string declaredBy;
        std::string name;
        std::weak_ptr<View> view;
    };

    /// Adds the outlet, or points an existing one of the same name at `view`.
    void add(std::string declaredBy, std::string name, const std::shared_ptr<View>& view);
    /// The view under `name` when it is still alive and a T; nullptr otherwise.
    template <typename T = View>
    std::shared_ptr<T> get(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(find(name));
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    /// For each outlet declared by `ownerType` whose view is alive and is a label, an image view,
    /// a button, a text view or a text field, and whose name is not "delegate": marks the view as
    /// an accessibility element with the identifier `ownerType` + "_" + name. Other outlets are
    /// left alone; calling it again writes the same identifiers.
    void setAccessibilityIdentifiers(std::string_view ownerType) const;

private:
    std::shared_ptr<View> find(std::string_view name) const;

    std::vector<Entry> entries_;
};

/// The outlet table of a view (kept with the view) or of a controller.
Outlets& outletsOf(View& owner);
Outlets& outletsOf(ViewController& owner);

/// Names the outlets the owner's own type declared, with the owner's type name (typeName()).
void setAccessibilityIdentifiers(View& owner);
void setAccessibilityIdentifiers(ViewController& owner);

/// The type name of `Owner` itself, not of the dynamic type: what a class declaring outlets
/// records (a qualified call skips the virtual dispatch).
template <typename Owner>
const char* declaringTypeName(const Owner& owner) {
    return owner.Owner::typeName();
}

}  // namespace kartova::ui

/// Inside a member function of a view or controller: adds the member `field` (a shared_ptr to a
/// view) to this object's outlets under the member's name, declared by the enclosing class.
#define KARTOVA_OUTLET(field) \
    ::kartova::ui::outletsOf(*this).add(::kartova::ui::declaringTypeName(*this), #field, field)
