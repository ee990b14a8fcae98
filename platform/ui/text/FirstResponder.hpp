#pragma once

namespace kartova::ui {

class View;

/// Asks the first responder to resign when it is `root` or inside it (the shopper tapped away
/// from a field). With `force` it resigns even if its delegate refuses to end editing: the
/// input ends editing without asking. True when nothing in
/// the tree is first responder afterwards.
bool endEditing(View& root, bool force);

}  // namespace kartova::ui
