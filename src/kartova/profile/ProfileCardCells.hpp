#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// What a page hands a profile card: the keys of `Constants` ("data", "image", "imageURL",
/// "isSelectedMode", "isActive") with values of their own kinds.
using CardCellParams = std::map<std::string, std::any, std::less<>>;

namespace ProfileCards {

/// Radius of the top corners of a card's map picture, before the card's padding.
inline constexpr ui::Float addressCardCornerRadius = 18;

/// The value under `key` when it is there and of the kind asked for.
template <typename T>
std::optional<T> param(const CardCellParams& params, std::string_view key) {
    const auto found = params.find(key);
    if (found == params.end()) return std::nullopt;
    if (const auto* value = std::any_cast<T>(&found->second)) return *value;
    return std::nullopt;
}

/// The inner margin of a card: 4 points on the smallest phones, else 4 pixels of the screen.
ui::Float devicePadding();
/// The layer of `view` masked to its bounds with only the top corners rounded by `radius`.
void maskTopCorners(ui::View& view, ui::Float radius);
/// The card's picture from "image", else loaded from "imageURL" (placeholder kept when it is no
/// address), else nothing: the caller draws its map.
bool showGivenPicture(const std::shared_ptr<ui::ImageView>& view, const std::shared_ptr<const ui::Image>& image,
                      const std::optional<std::string>& imageURL, bool cacheAllowed);

}  // namespace ProfileCards

}  // namespace kartova
