#pragma once

#include <cstdint>
#include <optional>

namespace kartova {

/// The view type of a catalogue category row (`categoryViewType`): how the browser shows it.
enum class CategoryType : std::int64_t {
    shelf = 0,
    logo = 1,
    root = -1,
    stageTwo = -2,
    promotion = -3,
    favorites = -4,
    special = -100,
    highlighted = -1000,
    reserved3500 = -3500,
    reserved4000 = -4000,
    reserved100000 = -100000,
    reserved150000 = -150000,
    reserved200000 = -200000,
};

/// The case of a raw view type; none for a value outside the list.
std::optional<CategoryType> categoryTypeFromRawValue(std::int64_t rawValue);

}  // namespace kartova
