#pragma once

#include "foundation/Json.hpp"

namespace kartova {

/// Where the configuration reports a change of the application's status (online, overload,
/// maintenance); the analytics above it define the report.
namespace AppStatusEvents {

void report(const Json& status);

}  // namespace AppStatusEvents
}  // namespace kartova
