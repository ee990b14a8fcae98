#include "kartova/elements/widgets/RoundedTextField.hpp"

namespace kartova {

void RoundedTextField::layoutSubviews() {
    ui::TextField::layoutSubviews();
    layer().setCornerRadius(bounds().height() / 2);
    layer().setMasksToBounds(true);
}

}  // namespace kartova
