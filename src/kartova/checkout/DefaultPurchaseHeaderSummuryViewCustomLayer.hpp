#pragma once

#include "foundation/Json.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultPurchaseHeaderSummuryView;

class DefaultPurchaseHeaderSummuryViewCustomLayerProtocol {
public:
    virtual ~DefaultPurchaseHeaderSummuryViewCustomLayerProtocol() = default;
};

/// The logic behind the price summary card: it finds the checkout being shown, counts its
/// items, fills the card, serves its promotions list and gift-card texts, and hands the card's
/// links and gift-card removal to the checkout page's layer. One per purchase layer; it works on
/// the card set up last. Main queue only.
class DefaultPurchaseHeaderSummuryViewCustomLayer : public DefaultPurchaseHeaderSummuryViewCustomLayerProtocol {
public:
    static constexpr ui::Float promoRowHeight = 15;

    explicit DefaultPurchaseHeaderSummuryViewCustomLayer(std::string xibName = "DefaultPurchaseSummuryPromoCell");

    /// The card set up last (it registers itself while it sets up).
    std::weak_ptr<DefaultPurchaseHeaderSummuryView> controll;
    std::string xibName;

    /// The current checkout, or an empty one made for this read and not kept.
    std::shared_ptr<DefaultCheckoutDataModel> purchaseObject() const;
    /// Ordered items of the products that can be bought.
    std::int64_t productsQty() const;
    /// The ordered items of `purchase`'s products that can be bought; 0 without a product list.
    static std::int64_t itemsCount(const DefaultCheckoutDataModel& purchase);

    /// Items, prices, the three gift-card rows and the promotions button of the card; the
    /// summary page also fades the links, info buttons and VAT rows out.
    virtual void setData(bool isSummury);
    virtual void setLoyaltyCardButtonState() {}
    virtual void reloadData() {}
    virtual void startStopLoading(bool /*start*/) {}
    virtual void registerPromoCell();
    /// Promotions × 15, plus 8.
    virtual ui::Float getPromoTableViewContentHeight() const;
    virtual void tapGiftCardLink();
    virtual void tapMembershipLink();

    long numberOfSections(ui::TableView& tableView) const;
    long numberOfRowsInSection(long section, ui::TableView& tableView) const;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) const;
    ui::Float heightForRow(const ui::IndexPath& indexPath) const;

    /// One parameter dictionary per gift card of the checkout, in order.
    std::vector<Json> getGiftCards() const;
    /// "Gift card <number> <left> left", with the key names of the checkout's first card.
    std::string giftCardLabelText(const Json& params) const;
    /// The used amount when it is a text, else empty.
    std::string giftCardValueLabelText(const Json& params) const;
    long giftCardTag(const Json& /*params*/) const { return 0; }
    /// Removes the checkout's gift card at `tag`; an index the checkout no longer has is ignored.
    virtual void removeGiftCard(long tag);

    virtual ~DefaultPurchaseHeaderSummuryViewCustomLayer() = default;
};

}  // namespace kartova
