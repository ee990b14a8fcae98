#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kartova::foundation {

/// The device's preferred languages, most wanted first, as language tags ("he-IL", "en-US").
/// Linux gives them through LANGUAGE (a ":"-separated list) or else LC_ALL, LC_MESSAGES or LANG
/// ("he_IL.UTF-8" is "he-IL"); "C" and "POSIX" name no language. A list set here (tests) wins.
std::vector<std::string> preferredLanguages();
void setPreferredLanguages(std::optional<std::vector<std::string>> languages);

}  // namespace kartova::foundation
