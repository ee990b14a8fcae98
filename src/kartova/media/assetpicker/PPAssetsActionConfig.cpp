#include "kartova/media/assetpicker/PPAssetsActionConfig.hpp"

#include "ui/views/View.hpp"

namespace kartova {

// The tint a plain view reports before anything sets one.
PPAssetsActionConfig::PPAssetsActionConfig() : tintColor(ui::View().tintColor()) {}

}  // namespace kartova
