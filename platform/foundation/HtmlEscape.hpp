#pragma once

#include <string>
#include <string_view>

namespace kartova::foundation {

/// `text` safe inside an HTML element or a quoted attribute: &, <, > and " as their entities.
std::string htmlEscaped(std::string_view text);

}  // namespace kartova::foundation
