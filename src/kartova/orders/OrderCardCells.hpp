#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class RAReorderableLayout;

/// The base of every order card: the order handed to it and its product strip.
class KovaOrderViewCell : public ReusebleCell {
public:
    KovaOrderViewCell();
    explicit KovaOrderViewCell(const ui::Rect& frame);
    const char* typeName() const override { return "KovaOrderViewCell"; }

    std::optional<Order> currentOrder;
    /// The product grid's layout, for the cards whose grid has one.
    std::shared_ptr<RAReorderableLayout> flowLayout;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::string cellIdentifier = "orderCell";

    virtual void setData(const Order& order) { currentOrder = order; }

    /// What an order card says the order is, in two lines: "<number title> <number> · <total>"
    /// (the total in the app's price style), then the order's status.
    static std::string orderSummaryText(const Order& order);
    /// Height of those two lines on a card.
    static constexpr ui::Float summaryHeight = 40;

protected:
    /// The card's white face in the container, made at the first call.
    void addCardFace(std::shared_ptr<ui::View>& face);
    /// A new grid of the order's products on `layout`, `source` its data: not selectable, clipped,
    /// the tiles `padding` in from its sides; the caller places it.
    void makeProductGrid(const std::shared_ptr<ui::CollectionViewLayout>& layout, const std::string& identifier,
                         ui::CollectionViewDataSource& source, ui::Float padding);
};

/// The default order card: a white rounded card with the name line, a strip of the order's
/// product thumbnails with their amounts, and the order's progress. A cancelled order shows the
/// cancelled state (one point with the cancel image) rather than a first step.
class DefaultOrderViewFrameCell : public KovaOrderViewCell,
                                  public ui::CollectionViewDataSource,
                                  public SteppedProgressBarDelegate {
public:
    DefaultOrderViewFrameCell();
    explicit DefaultOrderViewFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "DefaultOrderViewFrameCell"; }

    std::shared_ptr<ui::View> statusOrderViewContainer;
    std::shared_ptr<ui::TextField> cartNameLabel;
    /// The progress box's height on a new card.
    static constexpr ui::Float kStatusBoxHeight = 40;
    ui::Float statusOrderViewContainerHeight = kStatusBoxHeight;
    std::shared_ptr<SteppedProgressBar> statusOrderedView;
    std::optional<Order> purchasedCardObject;
    ui::Float padding = 0;

    /// The card's inner margin on this device.
    static ui::Float cardPadding();
    /// The height of a card `width` wide whose product strip holds `rows` rows of tiles: the name
    /// line, the rows and the progress, with their margins.
    static ui::Float heightShowingRows(ui::Float width, int rows);

    void setData(const Order& order) override;
    virtual void set(const Order& order);
    virtual void setupUI();
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

    long numberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& bar, int index) override;

private:
    void initStatusOrderView();
    bool cellConfigured_ = false;
    /// The bar points the shown order needs: 4, or 1 for a cancelled order.
    int points() const;
};

/// An older order card: a name line, the order's product strip and its progress bar. Nothing
/// gives it an order today; its strip and bar answer like the default card's.
class OrderViewCell : public ReusebleCell, public ui::CollectionViewDataSource, public SteppedProgressBarDelegate {
public:
    OrderViewCell();
    explicit OrderViewCell(const ui::Rect& frame);
    const char* typeName() const override { return "OrderViewCell"; }

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::TextField> cartNameLabel;
    std::shared_ptr<SteppedProgressBar> statusOrderView;
    std::optional<Order> purchasetCartObject;
    ui::Float itemSize = 0;
    bool cellConfigured = false;

    long numberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& bar, int index) override;
};

/// The card shown when the shopper has no orders: one centred text.
class DefaultOrderViewEmptyFrameCell : public ReusebleCell {
public:
    DefaultOrderViewEmptyFrameCell();
    explicit DefaultOrderViewEmptyFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "DefaultOrderViewEmptyFrameCell"; }

    std::shared_ptr<ui::Label> emptyLabel;
    virtual void initCardStyle();
    virtual void initEmptyLabel();
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

/// The profile's order card: a four-step status bar, a grid of the ordered products and a bottom
/// line with the order's date and delivery method. A cancelled order shows the cancelled state.
class OrderCardView : public KovaOrderViewCell, public ui::CollectionViewDataSource, public SteppedProgressBarDelegate {
public:
    OrderCardView();
    explicit OrderCardView(const ui::Rect& frame);
    const char* typeName() const override { return "OrderCardView"; }

    std::string methodString;
    ui::Float padding = 12;
    std::shared_ptr<SteppedProgressBar> statusBar;
    std::shared_ptr<ui::View> statusBarContainer;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> label;
    /// What the order is, between the tiles and the date line.
    std::shared_ptr<ui::Label> summaryLabel;

    void setData(const Order& order) override;
    void setInsideCellData();
    /// The order screens' day (`OrderDates::headerText`); none without a date.
    std::optional<std::string> setOrderDate() const;
    void setupUI();
    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;

    long numberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& bar, int index) override;
};

}  // namespace kartova
