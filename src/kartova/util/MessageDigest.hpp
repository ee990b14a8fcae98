#pragma once

#include <string>
#include <string_view>

namespace kartova {

/// The MD5 digest of `text` as 32 lower-case hexadecimal digits (OpenSSL's libcrypto). Used for
/// keys derived from names, never for anything secret.
std::string md5Hex(std::string_view text);

}  // namespace kartova
