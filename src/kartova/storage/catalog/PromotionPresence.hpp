#pragma once

#include <cstdint>
#include <vector>

namespace kartova {

class Categories;

// Whether a category holds an available product of one of the given promotion types (the special
// promotions' node of the category browser) or on any promotion (its promotions' node). Telling
// that a large category holds none reads every one of its products, so the answer is kept for the
// state of the catalogue file it was found in (its path and its commits) and shared by every
// thread: the catalogue's preparation finds the root's off the main thread after each load, and
// the browser's root on the main thread then only reads what was found.

bool categoryHasSpecialPromoProducts(const Categories& category, const std::vector<std::int64_t>& promotionTypes);
bool categoryHasPromoProducts(const Categories& category);

}  // namespace kartova
