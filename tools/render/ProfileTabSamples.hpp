#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>

namespace kartova::tools {

/// The Brenmoor profile as a retailer that shows `page` among its tabs has it: the page under the
/// tab `key` ("membership", "preferences" at the bar's end; "orders" in place of the order
/// cards), the profile opened on that tab.
std::shared_ptr<ui::ViewController> makeProfileShowingPage(std::shared_ptr<ui::ViewController> page, const std::string& key);

/// The sample clubs' logos in the picture cache under their addresses (`kClubLogos`), as a first
/// download leaves them: the retailer's own, a pharmacy's heart and a bakery's star, each on its
/// brand's colour.
void cacheClubLogos();

}  // namespace kartova::tools
