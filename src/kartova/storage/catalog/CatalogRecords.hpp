#pragma once

// Every catalogue record type, for code that follows links between them.
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Content.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/storage/catalog/Store.hpp"
