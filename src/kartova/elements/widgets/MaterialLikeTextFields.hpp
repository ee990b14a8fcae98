#pragma once

#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/components/MaterialTextField.hpp"

#include <memory>

namespace kartova {

/// The SDK's material-like fields: the view layer's field with the SDK's defaults.
namespace MaterialLikeTextFields {

/// A field whose error text defaults to the active language's, looked up once here.
std::shared_ptr<ui::MaterialLikeTextField> make(const ui::Rect& frame = {});
/// The address forms' sister field (help-text mode, keyboard language), with the same default.
std::shared_ptr<ui::MaterialTextField> makeMaterialTextField(const ui::Rect& frame = {});

}  // namespace MaterialLikeTextFields

}  // namespace kartova
