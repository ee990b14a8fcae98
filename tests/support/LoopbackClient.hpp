#pragma once

#include "support/WallTime.hpp"

#include <httplib.h>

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
