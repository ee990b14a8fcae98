#pragma once

#include "ui/core/UiForward.hpp"

#include <optional>
#include <string>

namespace kartova {

/// The picture a theme binding asked for on an image view: the theme's value as it names the
/// picture ("promotion", or "banner|he" for one served as "banner_<language>" in the languages
/// listed) and the shopper's language when it was asked.
struct RequestedImage {
    std::string name;
    std::string language;
    friend bool operator==(const RequestedImage&, const RequestedImage&) = default;
};

/// Kept beside the view (the binding store), not in it, so that pictures set by code cost nothing.
void setRequestedImage(const ui::ImageView& view, const RequestedImage& requested);
/// None for a view whose picture no theme binding asked for.
std::optional<RequestedImage> requestedImageOf(const ui::ImageView& view);

}  // namespace kartova
