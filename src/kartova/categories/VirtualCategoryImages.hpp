#pragma once

#include "kartova/categories/AbstractCategory.hpp"

namespace kartova {

/// The pictures of a virtual category node: those of its row's products of `type`, or an empty
/// list at once when the row is gone (a plain category node calls nothing then).
void virtualCategoryImages(const AbstractCategory& node, CategoryImagesType type,
                           const CategoryViewProtocol::ImagesCallback& success);

}  // namespace kartova
