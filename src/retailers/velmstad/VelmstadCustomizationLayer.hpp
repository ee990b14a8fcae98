#pragma once

#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/richcontent/RichContentCustomizationLayer.hpp"

namespace kartova {

/// Velmstad's rich content views: pages that also show its leaflet, the generic top bar.
class VelmstadRichContentCustomizationLayer : public DefaultRichContentCustomizationLayer {
public:
    std::shared_ptr<RichContentView> getRichContentView() override;
};

/// The Velmstad variant's layer: the generic slots, with its own rich content pages.
class VelmstadCustomizationLayer : public DefaultCustomizationLayer {
public:
    VelmstadCustomizationLayer();
};

}  // namespace kartova
