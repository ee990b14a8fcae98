#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova {

/// A card class handed around as a value (what a customization layer names as "the card of this
/// carousel"): it makes cards of the class, tells them apart, and registers them with a
/// carousel. `Base` is the card base the receiver expects.
template <class Base>
struct ReusebleCellClass {
    /// The class's name, for logs and tests.
    std::string name;
    std::function<std::shared_ptr<Base>()> make;
    std::function<bool(const ReusebleCell&)> isInstance;

    template <class Cell>
    static ReusebleCellClass of(std::string name) {
        return {std::move(name), [] { return std::static_pointer_cast<Base>(std::make_shared<Cell>()); },
                [](const ReusebleCell& cell) { return dynamic_cast<const Cell*>(&cell) != nullptr; }};
    }

    /// Registers the class under `identifier` (a later registration replaces it).
    void registerIn(ReusebleScrollView& view, const std::string& identifier) const {
        auto factory = make;
        view.registerCellFactory(
            identifier, [factory]() -> std::shared_ptr<ReusebleCell> { return factory ? factory() : nullptr; },
            isInstance);
    }
};

}  // namespace kartova
