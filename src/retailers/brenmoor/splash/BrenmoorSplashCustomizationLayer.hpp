#pragma once

#include "kartova/slots/SlotInterfaces.hpp"

namespace kartova {

/// The Brenmoor start-up error bar: a Hebrew "something went wrong, shall we try again?" whose
/// question is underlined as the thing to tap, with the problem image at 0.9 scale.
class BrenmoorSplashCustomizationLayer : public SplashCustomizationLayer {
public:
    ui::AttributedString textForErrorMessage() const override;
    std::shared_ptr<const ui::Image> imageForErrorMessage() const override;
    double imageScalingForErrorMessage() const override { return 0.9; }
};

}  // namespace kartova
