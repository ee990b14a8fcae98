#pragma once

// The filter node kinds.
#include "kartova/categories/AbstractFilterCategory.hpp"
#include "kartova/categories/ClearAllFilterCategory.hpp"
#include "kartova/categories/GroupFilterCategory.hpp"
#include "kartova/categories/ScaleFilterCategory.hpp"
#include "kartova/categories/SimpleFilterCategory.hpp"
#include "kartova/categories/TwoLevelsFilterCategory.hpp"
