#pragma once

#include <string>
#include <string_view>

namespace kartova {

/// The text without characters of the Unicode format category (Cf: direction marks, joiners,
/// the byte-order mark), as recognisers of right-to-left languages put them around words.
std::string withoutFormatCharacters(std::string_view text);

}  // namespace kartova
