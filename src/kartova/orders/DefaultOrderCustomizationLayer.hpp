#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/customization/SlotInterfaces.hpp"

#include <memory>
#include <string>

namespace kartova {

namespace ui {
class Image;
}
class DefaultOrderHistoryCustomizationLayer;

/// The order layer of the customization root, made once for the process: the answers about one
/// order (status text, steps and their images) and the order details layer every details screen
/// shares.
class DefaultOrderCustomizationLayer : public OrderCustomizationLayerProtocol {
public:
    DefaultOrderCustomizationLayer();
    ~DefaultOrderCustomizationLayer() override;

    /// The active customization root's order layer; none when its slot holds another kind.
    static std::shared_ptr<DefaultOrderCustomizationLayer> active();

    std::shared_ptr<DefaultOrderHistoryCustomizationLayer> orderHistoryCustomizationLayer;

    /// 1 for a cancelled order, else the build's step count (2, or 4 on `halvessa`).
    virtual int numberOfOrderSteps(const Order& order) const;
    /// The language text of the order's status ("NEW" for a missing or unknown one).
    virtual std::string orderStatusText(const Order& order) const;
    /// The theme image of the step at `index` of the order's bar; the logo when the theme has none.
    virtual std::shared_ptr<const ui::Image> progressImage(int index, const Order& order) const;
    /// The theme key of that image.
    virtual std::string progressImageKey(int index, const Order& order) const;
};

}  // namespace kartova
