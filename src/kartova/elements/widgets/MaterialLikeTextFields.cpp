#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"

#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"

namespace kartova::MaterialLikeTextFields {

std::shared_ptr<ui::MaterialLikeTextField> make(const ui::Rect& frame) {
    return std::make_shared<ui::MaterialLikeTextField>(
        frame, ResourceManager::shared().LocalizedStringBy(keys::text::SupportingViews::MaterialLikeTextField::errorText));
}

std::shared_ptr<ui::MaterialTextField> makeMaterialTextField(const ui::Rect& frame) {
    return std::make_shared<ui::MaterialTextField>(
        frame, ResourceManager::shared().LocalizedStringBy(keys::text::SupportingViews::MaterialLikeTextField::errorText));
}

}  // namespace kartova::MaterialLikeTextFields
