#include "kartova/categories/SimpleFilterCategory.hpp"

#include "kartova/categories/ClearAllFilterCategory.hpp"

namespace kartova {

void SimpleFilterCategory::callCompletionBlock() {
    if (completionBlock) completionBlock();
    if (const auto parent = previous()) {
        const auto clear = parent->getClearFilterCategory();
        if (clear->completionBlock) clear->completionBlock();
    }
}

}  // namespace kartova
