#pragma once

#include "kartova/productinfo/ProductInfoTypes.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class Product;

/// The base of every product info drawer: the section order, the drawer's state, the link back
/// to the shelf and the hand-over of the user's drags, the scroll-direction report and the
/// range choice. It makes no views: a subclass creates `collectionView`, fills it and makes
/// itself its data source and delegate, so the scroll callbacks below reach the drawer.
class KovaProductInfoView : public ui::View,
                            public ui::CollectionViewDelegateFlowLayout,
                            public ProductInfoRangeProductsCellDelegate {
public:
    KovaProductInfoView();
    explicit KovaProductInfoView(const ui::Rect& frame);
    ~KovaProductInfoView() override;
    const char* typeName() const override { return "KovaProductInfoView"; }

    ProductInfoStates state = ProductInfoStates::normal;
    std::weak_ptr<ProductInfoDelegate> delegate;
    std::optional<ProductInfoOrder> productInfoOrder;
    std::shared_ptr<ProductInfoAddButtonProtocol> addButtonDelegate;
    std::shared_ptr<ui::CollectionView> collectionView;

    /// Brings the comment into view when its field begins editing.
    virtual void keyboardWillShow();
    /// Loads a product; nothing here.
    virtual void show(const Product& product, double delay, std::optional<ProductInfoSections> section,
                      const std::optional<std::string>& attributeAliasName, bool medical);
    /// The drawer is about to be hidden; nothing here.
    virtual void willHide() {}
    virtual bool isProductCollectionViewHidden() const;
    /// Fades the list out in 0.1 s.
    virtual void hideCollectionView();

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    virtual void productInfoDidScrollByUser(ui::ScrollView& scrollView);
    /// Reports the direction of the drag that just ended.
    virtual void finishScroll(ui::ScrollView& scrollView);

    /// Sets the default order of this class. The base constructor sets the base order; a
    /// subclass with its own order calls its setupOrder() at the end of its constructor.
    virtual void setupOrder();
    /// The section number of a fixed section (0 without an order).
    int getOrderValueForSectionType(ProductInfoSections section) const;
    /// The fixed section shown at a section number, if any.
    std::optional<ProductInfoSections> getSectionTypeForOrderValue(int value) const;

    void select(int index, const RangeProducts& products) override;

    /// The base order: rating 0 ... description 10, digital ticket 11, actions 12.
    static ProductInfoOrder defaultOrder();

protected:
    std::shared_ptr<ProductInfoDelegate> currentDelegate() const { return delegate.lock(); }

private:
    bool isProductInfoScrolledByUser_ = false;
    double lastContentOffset_ = 0;
    foundation::NotificationObserver keyboardObserver_;
};

}  // namespace kartova
