#pragma once

#include "kartova/carts/Order.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class PromosLabel;

/// The card look of the order details' rows: corner radius 5, a soft black shadow below.
void makeOrderCard(ui::View& view);
/// A row that shows only its card: clear backgrounds, no selection highlight.
void clearOrderCell(ui::TableViewCell& cell);
/// Lays out one line of an order's price card inside `row`: the title hugs its text at the
/// leading edge (the right one in a right-to-left language), the amount hugs its own at the
/// trailing edge; the title never takes more than half a shared line. Either may be missing. The
/// labels keep their own alignments, which a label as wide as its text no longer shows.
void layoutOrderPriceLine(ui::Label* title, ui::Label* amount, const ui::Rect& row, bool rightToLeft);

/// The price summary row of an order's details: price, discount, delivery and the total, each a
/// title on the leading side and its amount on the trailing side.
class DefaultOrderPopupSummaryCell : public ui::TableViewCell {
public:
    static constexpr ui::Float rowHeight = 150;

    DefaultOrderPopupSummaryCell();
    const char* typeName() const override { return "DefaultOrderPopupSummaryCell"; }

    std::shared_ptr<ui::View> cardView;
    std::shared_ptr<ui::Label> priceTitle, priceValue, discountTitle, discountValue, deliveryTitle, deliveryValue;
    std::shared_ptr<ui::Label> totalLabelTitle, totalLabelValue;
    std::vector<std::shared_ptr<ui::StackView>> stackViews;

    virtual void setupUI();
    virtual void setupStackViews();
    virtual void setupLeftSidePriceLabels();
    virtual void setupRightSidePriceLabels();
    virtual void setupTotalLabels();
    virtual void applyTextToViews();
    /// The four amounts of the order's price summary with the retailer's currency; an order
    /// without a summary leaves the texts as they are. A cancelled order's total is titled as
    /// not charged.
    virtual void setData(const Order& order);

    void layoutSubviews() override;

private:
    /// The total's title from the text of that key: its first word bold and larger than the
    /// rest, or, when not `leadWordOnly`, all of it in the regular style.
    void setTotalTitle(const char* key, bool leadWordOnly = true);
};

/// The delivery row the default layers show: three lines of text (where, when, how paid).
class DefaultOrderHistoryDeliveryStandardCell : public ui::TableViewCell {
public:
    DefaultOrderHistoryDeliveryStandardCell();
    const char* typeName() const override { return "DefaultOrderHistoryDeliveryStandardCell"; }
    std::shared_ptr<ui::Label> textLabel;
    ui::EdgeInsets margins;
    bool configured = false;
    void layoutSubviews() override;
};

/// A delivery card with titled address and time-slot lines, for retailers' layers; the default
/// layers register it but show the standard delivery row.
class DefaultOrderHistoryDeliveryCell : public ui::TableViewCell {
public:
    DefaultOrderHistoryDeliveryCell();
    const char* typeName() const override { return "DefaultOrderHistoryDeliveryCell"; }
    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<ui::Label> addressTitleLabel, addressValueLabel, timeslotTitleLabel, timeslotValueLabel;
    virtual void setupUIElements();
    void layoutSubviews() override;
};

/// The order's comment, underlined when there is one.
class DefaultOrderHistoryCommentCell : public ui::TableViewCell {
public:
    DefaultOrderHistoryCommentCell();
    const char* typeName() const override { return "DefaultOrderHistoryCommentCell"; }
    std::shared_ptr<ui::Label> commentLabel;
    virtual void setupCommentLabel();
    /// The comment, or nothing; one underline however often the cell is reused.
    virtual void setComment(const Order& order);
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<ui::View>> border_;
};

/// One ordered product: image with the ordered amount over it, name, unit price line, line
/// total and the product's current promotions. Every use shows only the order line's own values:
/// a line whose product left the catalogue, or without a quantity, clears what a reused row
/// showed before.
class DefaultOrderProductCell : public ui::TableViewCell {
public:
    static constexpr ui::Float rowHeight = 110;

    DefaultOrderProductCell();
    const char* typeName() const override { return "DefaultOrderProductCell"; }

    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<ui::ImageView> productImageView;
    std::shared_ptr<ui::Label> productNameLabel, productPriceLabel, productTotalPriceLabel, productQtyLabel,
        productQtyOnImageLabel, productSubLabelOnImage;
    std::shared_ptr<PromosLabel> promosLabel;
    /// The digital ticket mark: themed, but never shown in the order's rows.
    std::shared_ptr<ui::ImageView> digitalTicketImageView;

    virtual void setupUI();
    void setData(const OrderProduct& orderProduct);

    /// "%.2f" of a price text after the symbol; missing or unreadable counts as 0.
    static std::string priceText(const std::optional<std::string>& amount);
    /// A discount as the order screens write it: the app's discount text, its minus kept in
    /// front of the figures in a right-to-left line too.
    static std::string discountText(const std::string& amount);
    /// The unit key of a catalogue measure; empty for an unknown one.
    static std::string unitKey(std::int64_t measure);

    void layoutSubviews() override;

private:
    void clear();
};

}  // namespace kartova
