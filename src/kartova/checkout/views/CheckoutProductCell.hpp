#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include "kartova/checkout/views/CheckoutProductCellViewModel.hpp"
#include "objectdb/Notifications.hpp"
#include "ui/core/Color.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kartova {

class CommentsLabel;
class DefaultCheckoutProduct;
class LoadingButton;
class PromosLabel;

/// Who raises a line's quantity when its row's promotion prompt is taken up.
class CheckoutProductCellDelegate {
public:
    virtual ~CheckoutProductCellDelegate() = default;
    virtual void changeQuantityOfProduct(const std::string& productId, std::int64_t quantity) = 0;
};

/// The row of one product line on the checkout: a centred card with the product's image (the
/// units ordered and, for weighed products, the measure word over it), name, price per unit,
/// line total and promotions; the shopper's comment, a digital-ticket or home-delivery-only note,
/// and a prompt when a few more units would complete the product's promotion. The row follows
/// changes of its catalogue product while shown.
class CheckoutProductCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "CheckoutProductCell";
    /// Card alone; the comment, note and prompt each add their strip.
    static constexpr ui::Float rowHeight = 96;
    static constexpr ui::Float stripHeight = 20;
    static constexpr ui::Float promoHeight = 44;
    static constexpr ui::Float widthRatio = 0.95;
    /// Colour of the note and border of a home-delivery-only line.
    static ui::Color homeDeliveryOnlyColor();

    CheckoutProductCell();
    ~CheckoutProductCell() override;
    const char* typeName() const override { return "CheckoutProductCell"; }
    void layoutSubviews() override;
    void prepareForReuse() override;

    /// Fills the row and starts following the product.
    void setupCell(std::shared_ptr<CheckoutProductCellViewModel> viewModel);
    /// The height the row takes for the line, as its contents will show.
    static ui::Float height(const CheckoutProductCellViewModel& viewModel);
    /// The promotion button's action: shows the check mark, then asks the delegate for the
    /// quantity that completes the promotion.
    void fullfillPromotionAction();

    std::shared_ptr<CheckoutProductCellViewModel> viewModel;
    std::shared_ptr<CheckoutProductCellDelegate> checkoutDelegate;

    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<ui::ImageView> productImageView;
    std::shared_ptr<ui::Label> productNameLabel;
    std::shared_ptr<ui::Label> productPriceLabel;
    std::shared_ptr<ui::Label> productTotalPriceLabel;
    std::shared_ptr<ui::Label> productSubLabelOnImage;
    std::shared_ptr<ui::Label> productQtyLabelOnImage;
    std::shared_ptr<ui::ImageView> digitalTicketImageView;
    std::shared_ptr<PromosLabel> promosLabel;
    std::shared_ptr<CommentsLabel> commentLabel;
    std::shared_ptr<ui::Label> extraInformationLabel;
    std::shared_ptr<ui::View> promoView;
    std::shared_ptr<ui::Label> promoLabel;
    std::shared_ptr<LoadingButton> promoButton;

    /// The share of the row's width the card takes, centred (the alternatives list uses 0.9).
    ui::Float currentWidthRatio = widthRatio;

protected:
    /// Fills the card from a line: name, picture, prices, units and promotions.
    void loadData(const BaseProductCellViewModel& viewModel);

private:
    void loadPricePerUnit(const BaseProductCellViewModel& viewModel);
    void loadMeasureType(const BaseProductCellViewModel& viewModel);
    void loadPromotions(const BaseProductCellViewModel& viewModel);
    void changeProductImage(const std::string& url, bool isAvailable);
    /// The picture of the row's product by the shelf's road; a product without one shows the
    /// unavailable picture.
    void loadProductImage(const BaseProductCellViewModel& model);
    void refresh();
    void clearComment();
    void loadExtraComments();
    void showPromotionBorderIfNeeded();
    void observeProductChanges();
    void setCardBorder(ui::Float width, const ui::Color& color);

    db::NotificationToken realmNotificationToken_;
    bool hasComment_ = false;
    std::function<void(bool)> pendingUnpause_;
};

}  // namespace kartova
