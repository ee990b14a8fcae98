#include "ui/views/Outlets.hpp"

#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextView.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <any>
#include <array>

namespace kartova::ui {

namespace {

// Outlets with this name never get an identifier: they point at collaborators, not content.
constexpr std::array<std::string_view, 1> kSkippedNames{"delegate"};

bool isNamedKind(View& view) {
    return dynamic_cast<Label*>(&view) || dynamic_cast<ImageView*>(&view) || dynamic_cast<Button*>(&view) ||
           dynamic_cast<TextView*>(&view) || dynamic_cast<TextField*>(&view);
}

const int kViewOutletsKey = 0;

}  // namespace

void Outlets::add(std::string declaredBy, std::string name, const std::shared_ptr<View>& view) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (it != entries_.end()) {
        it->declaredBy = std::move(declaredBy);
        it->view = view;
        return;
    }
    entries_.push_back({std::move(declaredBy), std::move(name), view});
}

std::shared_ptr<View> Outlets::find(std::string_view name) const {
    for (const auto& e : entries_) {
        if (e.name == name) return e.view.lock();
    }
    return nullptr;
}

void Outlets::setAccessibilityIdentifiers(std::string_view ownerType) const {
    const std::string prefix = std::string(ownerType) + "_";
    for (const auto& e : entries_) {
        if (e.declaredBy != ownerType || e.name.empty()) continue;
        if (std::find(kSkippedNames.begin(), kSkippedNames.end(), e.name) != kSkippedNames.end()) continue;
        auto view = e.view.lock();
        if (!view || !isNamedKind(*view)) continue;
        view->setAccessibilityElement(true);
        view->setAccessibilityIdentifier(prefix + e.name);
    }
}

Outlets& outletsOf(View& owner) {
    std::any* held = owner.attached(&kViewOutletsKey);
    if (!held) {
        owner.attach(&kViewOutletsKey, std::make_shared<Outlets>());
        held = owner.attached(&kViewOutletsKey);
    }
    return *std::any_cast<std::shared_ptr<Outlets>&>(*held);
}

Outlets& outletsOf(ViewController& owner) { return owner.outlets(); }

void setAccessibilityIdentifiers(View& owner) { outletsOf(owner).setAccessibilityIdentifiers(owner.typeName()); }

void setAccessibilityIdentifiers(ViewController& owner) {
    owner.outlets().setAccessibilityIdentifiers(owner.typeName());
}

}  // namespace kartova::ui
