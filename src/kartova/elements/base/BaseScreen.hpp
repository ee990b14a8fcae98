#pragma once

namespace kartova {

/// Marks the SDK's base screens: the offline banner shows only over a screen that is one.
/// The shared base screen class derives from it.
class BaseScreen {
public:
    virtual ~BaseScreen() = default;
};

}  // namespace kartova
