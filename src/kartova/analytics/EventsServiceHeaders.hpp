#pragma once

#include <map>
#include <string>

namespace kartova {

/// The headers of every events request of the build's environments: the service's access
/// token under "sec_token". Never log them.
std::map<std::string, std::string> eventsServiceHeaders();

}  // namespace kartova
