#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "reactive/Property.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>

namespace kartova {

class DefaultOrderHistoryCustomizationLayer;
class DefaultOrderHistoryPopupCustomizationLayer;
class OrderViewController;
class ReusebleCell;
class ReusebleScrollView;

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
    /// The one layer every order detail popup view attaches to.
    std::shared_ptr<DefaultOrderHistoryPopupCustomizationLayer> orderPopupCustomizationLayer;
    std::string kOrderCellIdent = "orderCardCell";
    std::string kOrderEmptyCellIdent = "orderEmptyCardCell";
    /// The order of the card in the centre of the carousel scrolled last.
    rx::MutableProperty<std::optional<Order>> presentedOrder{std::nullopt};

    // The carousels' cards and taps; each carousel passes itself.
    virtual void registerCells(OrderViewController& carousel);
    /// Cards as large as the carousel's view.
    virtual void configureScalledCollection(OrderViewController& carousel);
    virtual std::shared_ptr<ReusebleCell> createEmptyCell(ReusebleScrollView& scalledCollection, int index);
    virtual std::shared_ptr<ReusebleCell> createOrderCell(ReusebleScrollView& scalledCollection, int index,
                                                          const Order& order);
    /// A tap on an order's card: the carousel's delegate hears of it, then the details open over
    /// the profile screen when it is on top (elsewhere, the home page, only the delegate hears).
    virtual void didSelectView(OrderViewController& carousel, int index);
    /// The details of the order presented from the profile screen's navigation controller, with
    /// the details layer's presentation style.
    virtual void presentOrderHistoryModalController(const Order& order);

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
