#pragma once

#include <set>
#include <string>

// The row categories of the last stage-two run: the level of the multi-shelf rows. The category
// queries place a product at this level when the catalogue has no stage-two marker category
// (view type -2). Any thread.
namespace kartova::Manager {

void setStageTwoRowIds(std::set<std::string> ids);
std::set<std::string> stageTwoRowIds();

}  // namespace kartova::Manager
