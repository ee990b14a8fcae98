#pragma once

#include "kartova/api/KovaError.hpp"

namespace kartova {

/// Whether a request failed before any answer came (no connection, timed out, ...): the
/// transport codes the HTTP client keeps, -1000 and below. A cancelled request (-999) is not one.
inline bool isTransportFailure(const KovaError& error) { return error.code <= -1000; }

}  // namespace kartova
