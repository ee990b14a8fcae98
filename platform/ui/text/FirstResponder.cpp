#include "ui/text/FirstResponder.hpp"

#include "ui/text/TextInput.hpp"
#include "ui/views/View.hpp"

namespace kartova::ui {

bool endEditing(View& root, bool force) {
    auto* view = dynamic_cast<View*>(Responder::currentFirstResponder());
    if (!view || !view->isDescendantOf(&root)) return true;
    if (view->resignFirstResponder()) return true;
    if (!force) return false;
    if (auto* input = dynamic_cast<TextInput*>(view)) {
        input->resignForcibly();
    } else {
        Responder::resetFirstResponder();
    }
    return true;
}

}  // namespace kartova::ui
