#pragma once

// The filter node kinds.
#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/query/ClearAllFilterCategory.hpp"
#include "kartova/query/GroupFilterCategory.hpp"
#include "kartova/query/ScaleFilterCategory.hpp"
#include "kartova/query/SimpleFilterCategory.hpp"
#include "kartova/query/TwoLevelsFilterCategory.hpp"
