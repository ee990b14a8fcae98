#pragma once

#include "kartova/slots/SlotInterfaces.hpp"

namespace kartova {

/// The default factory of the rich content pages' views: plain pages with autoplay and mute off,
/// and the generic top bar. Keeps no state.
class DefaultRichContentCustomizationLayer : public RichContentCustomizationLayerProtocol {
public:
    std::shared_ptr<RichContentView> getRichContentView() override;
    std::shared_ptr<RichContentTopView> initRichContentTopView(const ui::Rect& frame) override;
};

}  // namespace kartova
