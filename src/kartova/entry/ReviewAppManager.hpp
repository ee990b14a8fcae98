#pragma once

// The review counters live with the user's data, where the shelf can reach them too.
#include "kartova/user/ReviewAppManager.hpp"
