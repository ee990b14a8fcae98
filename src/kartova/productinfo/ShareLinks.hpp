#pragma once

#include <map>
#include <string>
#include <string_view>

// Shareable addresses of the SDK's content.
namespace kartova::ShareLinks {

/// The REST base address followed by the platform configuration's "config.share_product_link"
/// template with "{PLATFORM_NAME}" and "{PRODUCT_ID}" filled in, each value percent-encoded so a
/// name or id cannot change the address's structure. A missing template gives the base address
/// alone; a missing platform name is put in as "".
std::string generateProductShareLink(std::string_view productId);

/// Replaces every occurrence of each key by its value (plain, case-sensitive text, one key after
/// the other over the whole text), then puts the REST base address in front.
std::string generateDeepLink(std::string_view request, const std::map<std::string, std::string>& replacementDict);

}  // namespace kartova::ShareLinks
