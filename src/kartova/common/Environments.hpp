#pragma once

#include "kartova/common/EnvironmentConfig.hpp"

#include <cstdint>

namespace kartova {

/// The backends compiled into the build.
enum class Environments : std::uint8_t {
    development = 0,
    alternate = 1,
    test = 2,
    acceptance = 3,
    production = 4,
    developerMachine = 5,
    localNetwork = 6,
};

/// Any stored value above the last case reads as `development`.
Environments environmentFromValue(int value);

/// The environment of this build.
inline constexpr Environments currentEnvironment = Environments::acceptance;

/// The REST address comes from `environment`; resources, events path and service follow `current`.
EnvironmentConfig asEnvironmentConfig(Environments environment, Environments current = currentEnvironment);

/// The fixed pre-production environment the SDK facade starts with. Its host is a setting of the
/// build; the process environment variable KARTOVA_BACKEND_HOST (for example the loopback demo
/// backend's "http://127.0.0.1:8080") takes its place when set.
EnvironmentConfig preProductionEnvironment();

}  // namespace kartova
