#include "kartova/address/MaterialDesignTextField.hpp"

#include "kartova/resources/ElementCustomization.hpp"

namespace kartova {

std::shared_ptr<MaterialDesignTextField> MaterialDesignTextField::make() {
    auto field = std::make_shared<MaterialDesignTextField>();
    ElementCustomization::setCustomization(*field, elementKey);
    return field;
}

}  // namespace kartova
