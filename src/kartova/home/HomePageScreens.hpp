#pragma once

#include "foundation/Json.hpp"
#include "kartova/home/HomePageData.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova {

/// The home screen under "KartovaMain"/"HomePageController" (unless the host registered its
/// own), and for drawing: "Home"/"HomePage" and one screen per section cell ("Home"/
/// "BannerPromoCell", ...), each showing the sample home page the fixture installs.
void registerHomePageScreens(ui::ScreenRegistry& registry);

/// The section types that have a cell screen of their own, with the screen's name.
const std::vector<std::pair<SectionTypes, std::string>>& homePageCellScreens();

/// Makes a configuration's "homepage" part the stored home page, and puts the pictures it names
/// ("/img/home/...", and "/img/home/video-<n>.png" for the n-th video's cover) into the image
/// cache at the addresses the cells load them from, drawn by `picture` (none: that picture stays
/// unloaded). For screens drawn without a backend.
void installHomePageSample(const Json& configuration,
                           const std::function<std::shared_ptr<const ui::Image>(const std::string& path)>& picture);

}  // namespace kartova
