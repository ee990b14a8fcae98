#pragma once

// The review counters live with the analytics, below the shelf, which reaches them too.
#include "kartova/analytics/ReviewAppManager.hpp"
