#include "kartova/query/SimpleFilterCategory.hpp"

#include "kartova/query/ClearAllFilterCategory.hpp"
#include "kartova/resources/ResourceManager.hpp"

namespace kartova {

void SimpleFilterCategory::callCompletionBlock() {
    if (completionBlock) completionBlock();
    if (const auto parent = previous()) {
        const auto clear = parent->getClearFilterCategory();
        if (clear->completionBlock) clear->completionBlock();
    }
}

ui::Font SimpleFilterCategory::titleFont() const {
    return ResourceManager::shared().UIFontBy("Shelf.Categories.Cells.Leaf.TitleTextFont");
}

}  // namespace kartova
