#pragma once

#include <memory>
#include <string_view>

namespace kartova::ui {

class Image;

/// Whether a picture's asset name says it points along the reading direction: a chevron, an
/// arrow, a back, next or previous button ("navigationBarBackBtn", "Brenmoor_Arrow_Left_Mini",
/// "backArrow", "chevron"). One that points up or down ("ArrowDown", "chevronUp",
/// "MultishelfArrowVertical", the scroll hint "ScrollArrow") keeps its look in either direction. The name's words are its
/// camel-case humps and the parts between underscores, dashes, spaces and dots, in any case.
bool isDirectionalImageName(std::string_view name);

/// The picture as the asset catalogue hands it out under `name`: marked as a directional picture
/// (it turns in image views laid out right to left) when its name says so, else unchanged.
std::shared_ptr<const Image> assetImageNamed(std::shared_ptr<const Image> image, std::string_view name);

}  // namespace kartova::ui
