#pragma once

#include "foundation/Json.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_set>
#include <vector>

namespace kartova {

/// Consecutive pieces of the given lengths from the start of `items`: a piece that would run past
/// the end stops there, cutting stops at the end or after the last length, items beyond the sum
/// of the lengths are dropped, a length of 0 gives an empty piece. Negative lengths count as 0.
template <typename Container>
std::vector<Container> chunk(const Container& items, const std::vector<int>& lengths) {
    std::vector<Container> pieces;
    auto start = std::begin(items);
    const auto end = std::end(items);
    if (start == end) return pieces;
    for (const int length : lengths) {
        const auto remaining = std::distance(start, end);
        const auto step = std::min<decltype(remaining)>(std::max(length, 0), remaining);
        const auto stop = std::next(start, step);
        pieces.emplace_back(start, stop);
        start = stop;
        if (start == end) break;
    }
    return pieces;
}

/// Removes the first element equal to `object`, if any.
template <typename T>
void removeObject(std::vector<T>& items, const T& object) {
    const auto found = std::find(items.begin(), items.end(), object);
    if (found != items.end()) items.erase(found);
}

/// The first occurrence of every element, in order (each compared with every one kept).
template <typename T>
std::vector<T> removeDuplicates(const std::vector<T>& items) {
    std::vector<T> kept;
    for (const auto& item : items) {
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    }
    return kept;
}

/// Whether some element of `items` is also in `other`.
template <typename Items, typename Other>
bool intersects(const Items& items, const Other& other) {
    using Value = typename Other::value_type;
    const std::unordered_set<Value> lookup(std::begin(other), std::end(other));
    if (lookup.empty()) return false;
    return std::any_of(std::begin(items), std::end(items), [&](const auto& item) { return lookup.contains(item); });
}

/// Writes every entry of `right` into `left`; on a shared key the right-hand value wins.
template <typename Map>
void mergeInto(Map& left, const Map& right) {
    for (const auto& [key, value] : right) left.insert_or_assign(key, value);
}

/// The same for JSON objects (analytics and request parameters): every entry of `right`, in its
/// order, written into `left`. A `left` that is not an object becomes one.
void mergeInto(Json& left, const Json& right);

}  // namespace kartova
