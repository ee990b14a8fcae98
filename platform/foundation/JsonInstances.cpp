#include "foundation/JsonInstances.hpp"

KARTOVA_JSON_INSTANCES()
