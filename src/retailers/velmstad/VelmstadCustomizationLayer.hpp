#pragma once

#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/richcontent/RichContentCustomizationLayer.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Velmstad's rich content views: pages that also show its leaflet, the generic top bar.
class VelmstadRichContentCustomizationLayer : public DefaultRichContentCustomizationLayer {
public:
    std::shared_ptr<RichContentView> getRichContentView() override;
};

/// The Velmstad variant's layer: the generic slots, with its own rich content pages; its
/// interface files are known once it is made.
class VelmstadCustomizationLayer : public DefaultCustomizationLayer {
public:
    VelmstadCustomizationLayer();
};

/// Makes Velmstad's interface files known to `registry`: its checkout promotion cell.
void registerVelmstadNibs(ui::ScreenRegistry& registry);

}  // namespace kartova
