#pragma once

#include "support/WallTime.hpp"

#include <httplib.h>

// The library was built with these switches, and they change its classes' layout: a file that
// includes it without them builds a smaller client than the library's constructor fills, which
// writes over whatever sits next to it on the stack. Link the target to cpp-httplib's package.
#if !defined(CPPHTTPLIB_OPENSSL_SUPPORT) || !defined(CPPHTTPLIB_ZLIB_SUPPORT) || !defined(CPPHTTPLIB_BROTLI_SUPPORT)
#error "cpp-httplib included without its package's compile switches"
#endif

#include <ctime>
#include <string>

namespace kartova::test {

/// A client of a loopback server whose timeouts stretch like every other real-time wait of a
/// test: a sanitized server on a loaded machine can need more than the library's five seconds
/// for its first answer (drawing a picture starts the font machinery, say).
inline httplib::Client loopbackClient(const std::string& baseURL) {
    httplib::Client client(baseURL);
    const auto seconds = static_cast<std::time_t>(wallTime(30));
    client.set_connection_timeout(seconds);
    client.set_read_timeout(seconds);
    client.set_write_timeout(seconds);
    return client;
}

}  // namespace kartova::test
