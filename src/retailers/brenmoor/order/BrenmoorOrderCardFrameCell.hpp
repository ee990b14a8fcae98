#pragma once

#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Brenmoor's card of one past order in the orders carousel: a stepped status bar across the top
/// edge of a white rounded lower area, which holds a grid of the order's product tiles, under it
/// what the order is (its number and total, then its status), and at the bottom one line: the
/// weekday and date the order was placed, or its delivery method when it has no date. The layout follows the card body's size on every pass (made, laid out, given an
/// attribute); the views are made once. Main thread.
class BrenmoorOrderCardFrameCell : public KovaOrderViewCell,
                                   public ui::CollectionViewDataSource,
                                   public SteppedProgressBarDelegate {
public:
    // Sizes of the empty card, shared with it.
    static constexpr ui::Float imageHeight = 97;
    static constexpr ui::Float imageWidth = 100;
    static constexpr ui::Float labelHeight = 30;
    static constexpr ui::Float labelSpaceFromTop = 16;

    BrenmoorOrderCardFrameCell();
    explicit BrenmoorOrderCardFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "BrenmoorOrderCardFrameCell"; }

    std::shared_ptr<SteppedProgressBar> statusBar;
    std::shared_ptr<ui::View> statusBarContainer;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> label;
    /// "<number title> <number> · <total>" over the order's status, between the tiles and the
    /// date line.
    std::shared_ptr<ui::Label> summaryLabel;
    /// The delivery method's text of the shown order.
    std::string methodString;
    DeliveryMethods method = DeliveryMethods::homeDelivery;
    /// Left and right inset of the product grid.
    ui::Float padding = 12;

    /// The width of a status bar of `numberOfSteps` points: 44 per point, 15 between two.
    static ui::Float defaultStatusBarContainerWidth(int numberOfSteps);

    /// Nothing when the card already shows this stored order; otherwise shows it.
    void setData(const Order& order) override;
    /// Fills the card from `currentOrder`: a new status bar at the order's step with the order's
    /// number of points, the product grid and the line under it. Nothing without an order.
    void setInsideCellData();
    /// The two lines of `summaryLabel` for the shown order; empty without one.
    std::string orderSummaryText() const;
    /// "<weekday>, dd.MM.yy" of the order's creation, in the device's zone; none without an order
    /// or its date.
    std::optional<std::string> orderPlacedDateString() const;

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

    long numberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    /// The order layer's step image (the cancel image for a cancelled order); without an order
    /// the SDK's logo.
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& bar, int index) override;

protected:
    // The card build, in its order; each makes its view when missing and sets its frame.
    virtual void initLayout();
    virtual void initBottomView();
    virtual void initCollectionView();
    virtual void initBottomLabel();
    virtual void initSummaryLabel();
    virtual void initStatusBarContainer();
    virtual void initStatusOrderView();

private:
    void buildCard();
    /// The shown order while it is still stored.
    const Order* shownOrder() const;
    void replaceStatusBar();

    /// Height the grid may take above the order's lines, and where that room ends in the card.
    ui::Float gridRoom() const;
    ui::Float gridRoomBottom() const;
    bool outletsNamed_ = false;
    /// The lower area's bounds its mask was made for.
    ui::Rect maskedBox_;
};

}  // namespace kartova
