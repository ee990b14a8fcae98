#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::render {

/// Small fixed screens that show what the renderer draws, for the render command and the
/// golden-image tests. Every text uses the DejaVu fonts so the pictures do not depend on the
/// machine's fonts.
std::vector<std::string> sceneNames();
/// The scene's root view, laid out; nullptr for an unknown name. Main thread.
std::shared_ptr<ui::View> makeScene(std::string_view name);

}  // namespace kartova::render
