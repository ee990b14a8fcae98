#pragma once

#include <map>
#include <string>

namespace kartova {

/// The tiles of one category row that take part in the shared-element transition with the shelf.
struct MultiShelfHeroTargets {
    std::string leftProduct;
    std::string rightProduct;
    std::string centerProduct;
    friend bool operator==(const MultiShelfHeroTargets&, const MultiShelfHeroTargets&) = default;
};

/// Values the whole multi-shelf subsystem shares with the shelf: the neighbours of the last
/// opening and whether its rows give their tiles transition ids. Main thread.
class MultiShelfHelper {
public:
    /// Category id to the ids of its left, right and centre tiles.
    static std::map<std::string, MultiShelfHeroTargets>& catToProdTarget();
    static bool& isHeroEnabled();
};

}  // namespace kartova
