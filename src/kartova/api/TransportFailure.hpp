#pragma once

#include "kartova/backend/KovaError.hpp"

namespace kartova {

/// Whether a request failed before any answer came (no connection, timed out, ...): the
/// transport codes the HTTP client keeps, -1000 and below. A cancelled request (-999) is not one.
inline bool isTransportFailure(const KovaError& error) { return error.code <= -1000; }

/// What a caller reports for a request that ended without an answer (the HTTP client ends such
/// a load interrupted, without its transport error).
inline KovaError noAnswerError() { return KovaError(std::nullopt, "Could not connect to the server.", -1004); }

}  // namespace kartova
