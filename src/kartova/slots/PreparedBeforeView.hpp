#pragma once

namespace kartova {

/// A screen that can make its data before its view loads: the screen that opens it then gives
/// the data and the view a main-queue turn each, so no frame waits on both.
class PreparedBeforeView {
public:
    virtual ~PreparedBeforeView() = default;
    /// Makes the data the view will show; the view takes it instead of making it again. Does
    /// nothing once the view is loaded.
    virtual void prepareBeforeView() = 0;
};

}  // namespace kartova
