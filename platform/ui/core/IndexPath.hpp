#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>

namespace kartova::ui {

/// A section and an item (row) within it; ordered by section, then item.
struct IndexPath {
    long section = 0;
    long item = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(long item_, long section_) : section(section_), item(item_) {}
    static constexpr IndexPath forRow(long row, long section) { return {row, section}; }
    static constexpr IndexPath forItem(long item, long section) { return {item, section}; }

    constexpr long row() const { return item; }

    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
    friend constexpr std::strong_ordering operator<=>(const IndexPath& a, const IndexPath& b) {
        if (auto c = a.section <=> b.section; c != 0) return c;
        return a.item <=> b.item;
    }
};

std::ostream& operator<<(std::ostream& os, const IndexPath& p);

}  // namespace kartova::ui

template <>
struct std::hash<kartova::ui::IndexPath> {
    std::size_t operator()(const kartova::ui::IndexPath& p) const noexcept {
        return std::hash<long>()(p.section) * 1000003u ^ std::hash<long>()(p.item);
    }
};
