#include "kartova/address/AddressLocationText.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace kartova {
namespace {

std::string shortest(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

/// One number at the front of `text`, which then starts after it.
std::optional<double> readNumber(std::string_view& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

std::string locationText(const maps::LocationCoordinate2D& coordinate) {
    return "POINT(" + shortest(coordinate.latitude) + " " + shortest(coordinate.longitude) + ")";
}

std::optional<maps::LocationCoordinate2D> coordinateFromLocationText(std::string_view text) {
    constexpr std::string_view prefix = "POINT(";
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    text.remove_prefix(prefix.size());
    const auto latitude = readNumber(text);
    if (!latitude || text.empty() || text.front() != ' ') return std::nullopt;
    text.remove_prefix(1);
    const auto longitude = readNumber(text);
    if (!longitude || text != ")") return std::nullopt;
    if (std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
    return maps::LocationCoordinate2D{*latitude, *longitude};
}

}  // namespace kartova
