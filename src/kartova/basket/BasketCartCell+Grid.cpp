#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/ContactManager.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketGridLayout.hpp"
#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controls/ImageView.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace kartova {

namespace {

// The grid shows five tiles to a line; the empty-line scroll counts on it.
constexpr long kBasketGridPerLine = 5;

bool basketGridValid(const std::optional<Cart>& cart) { return cart && !cart->isInvalidated(); }

}  // namespace

void BasketCartCell::initCollectionView() {
    const auto page = pageFrame().size;
    const ui::Rect frame{0, topSpacer + collectionInnerPadding, page.width, page.height - topSpacer - collectionInnerPadding};
    if (!collectionView) {
        flowLayout = std::make_shared<RAReorderableLayout>();
        itemSize = page.width / 6;
        itemCGSize = {itemSize, itemSize};
        flowLayout->setItemSize(itemCGSize);
        flowLayout->setScrollDirection(ui::ScrollDirection::vertical);
        collectionView = ui::View::make<ui::CollectionView>(frame, flowLayout);
        collectionView->registerClass<BasketItemCollectionCell>(kTileIdentifier);
        collectionView->setDataSource(this);
        collectionView->setDelegate(this);
        collectionView->setShowsVerticalScrollIndicator(false);
        collectionView->setBackgroundColor(ui::Color::clear());
        collectionView->setClipsToBounds(true);
        // Tiles run from the right in right-to-left languages.
        collectionView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                       : ui::SemanticContentAttribute::forceLeftToRight);
    }
    if (!collectionView->superview()) {
        addSubview(collectionView);
        collectionView->setFrame(frame);
        itemSize = page.width / 6;
        itemCGSize = {itemSize, itemSize};
        return;
    }
    if (isPreview) return;
    itemSize = page.width / 6;
    itemCGSize = {itemSize, itemSize};
    collectionView->setFrame(frame);
}

long BasketCartCell::numberOfItemsInSection(ui::CollectionView& /*collectionView*/, long /*section*/) {
    const auto count = static_cast<long>(products().size());
    itemsCount = count;
    showHideEmptyBasket(count == 0);
    return count;
}

std::shared_ptr<ui::CollectionViewCell> BasketCartCell::cellForItemAt(ui::CollectionView& grid,
                                                                      const ui::IndexPath& indexPath) {
    auto cell = grid.dequeueReusableCell(kTileIdentifier, indexPath);
    auto tile = std::dynamic_pointer_cast<BasketItemCollectionCell>(cell);
    if (!tile) return cell;
    tile->setHidden(false);
    const auto lines = products();
    const auto row = static_cast<long>(indexPath.item);
    if (row >= static_cast<long>(lines.size())) return cell;
    const CartProduct& line = lines[static_cast<std::size_t>(row)];
    tile->countLabel->setContentAlignment(ContentAlignment::center);
    tile->countLabel->setNeedsDisplay();
    const auto [product, available] = checkIFAvailable(line.productId());
    tile->set(std::to_string(line.quantity()),
              product ? std::optional<double>(product->productSaleStep()) : std::nullopt);
    if (available && line.productInStock()) {
        tile->removeSwapper();
    } else {
        tile->imageView->setAlpha(0.5);
        tile->setupReplacementView();
    }
    if (row == static_cast<long>(lines.size()) - 1 && needHide) {
        tile->setHidden(true);
        needHide = false;
    }
    if (tile->prdID == line.productId()) return cell;
    tile->prdID = line.productId();
    if (product) {
        tile->loadImages(*product);
    } else {
        tile->imageView->setImage(Manager::getUnavailableProductImage(false));
    }
    if (!StoreLinks::isFromAppStore()) {
        tile->setAccessibilityElement(true);
        tile->setAccessibilityIdentifier("product_" + std::to_string(row));
    }
    return cell;
}

std::pair<std::optional<Product>, bool> BasketCartCell::checkIFAvailable(const std::string& prdID) const {
    const auto product = Manager::DBGetProductByID(prdID);
    if (!product) return {std::nullopt, false};
    if (!product->productInventoryAvailable() || !product->productIsActive()) return {product, false};
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return {product, false};
    return {product, !user->ageLimitations(product->productAgeRestriction())};
}

void BasketCartCell::didSelectItemAt(ui::CollectionView& grid, const ui::IndexPath& indexPath) {
    if (!delegate || delegate->basketIsScrollEnabled()) return;
    auto* tile = dynamic_cast<BasketItemCollectionCell*>(grid.cellForItem(indexPath));
    if (!tile) return;
    cellTappingAnimation(*tile);
    delegate->basketDidSelectProduct(tile->prdID);
}

void BasketCartCell::cellTappingAnimation(BasketItemCollectionCell& cell) {
    std::weak_ptr<ui::View> weak = cell.shared_from_this();
    const unsigned options = ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState |
                             ui::animationCurveEaseOut;
    ui::View::animate(
        0.1, 0, options,
        [weak] {
            if (auto view = weak.lock()) view->setTransform(ui::AffineTransform::scale(1.15, 1.15));
        },
        [weak](bool) {
            ui::View::animate(0.1, 0, options, [weak] {
                if (auto view = weak.lock()) view->setTransform(ui::AffineTransform::identity());
            });
        });
}

void BasketCartCell::loadDataFromDB(bool acceptInvite) {
    if (!basketGridValid(basket_)) {
        if (cartNameLabel) {
            cartNameLabel->setText(ResourceManager::shared().LocalizedStringBy(
                LocalizeManagerKeys::SupportingViews::BasketView::cartNameLabel));
        }
        if (!placeHolderImage) {
            placeHolderImage = ui::View::make<ui::ImageView>(
                ui::Rect{0, 50, bounds().size.width, bounds().size.height - 104});
            placeHolderImage->setContentMode(ui::ContentMode::scaleAspectFit);
            placeHolderImage->setImage(ResourceManager::shared().UIImageBy(
                ThemeManagerKeys::BasketView::addNewListOfProductsImage, false));
            addSubview(placeHolderImage);
        }
        if (delegate) delegate->basketNeedUpdateShelf();
        return;
    }
    needHide = products().empty();
    if (needUpdate && collectionView) collectionView->reloadData();
    if (cartNameLabel) cartNameLabel->setText(basket_->name().value_or(""));
    if (placeHolderImage) {
        placeHolderImage->removeFromSuperview();
        placeHolderImage.reset();
    }
    if (isPending()) {
        setPendingShareState();
        return;
    }
    if (!pendingShareView) return;
    if (acceptInvite) {
        const std::weak_ptr<BasketPendingShareView> banner = pendingShareView;
        ui::View::animate(
            0.25,
            [banner] {
                if (const auto view = banner.lock()) {
                    view->setAlpha(0);
                    view->setUserInteractionEnabled(false);
                }
            },
            [banner](bool) {
                if (const auto view = banner.lock()) view->setHidden(true);
            });
    } else {
        pendingShareView->setAlpha(0);
        pendingShareView->setUserInteractionEnabled(false);
    }
}

bool BasketCartCell::allowMoveAt(ui::CollectionView& /*grid*/, const ui::IndexPath& /*at*/) {
    if (!delegate) return true;
    const auto* panel = BasketView::of(*this);
    return !(panel && panel->basketEngineView && panel->basketEngineView->isCartPickerOpen);
}

void BasketCartCell::willBeginDraggingItemAt(ui::CollectionView& /*grid*/, RAReorderableLayout& /*layout*/,
                                             const ui::IndexPath& at) {
    const auto lines = products();
    if (delegate && at.item >= 0 && static_cast<std::size_t>(at.item) < lines.size()) {
        delegate->basketDidSelectProduct(lines[static_cast<std::size_t>(at.item)].productId());
    }
}

void BasketCartCell::didRemoveItemAtIndex(ui::CollectionView& grid, RAReorderableLayout& /*layout*/,
                                          const ui::IndexPath& at) {
    auto* tile = dynamic_cast<BasketItemCollectionCell*>(grid.cellForItem(at));
    if (!tile) return;
    const std::string productID = tile->prdID;
    if (delegate) delegate->reportRemoveFromCartEvent(productID, CartEvent::Location::shelf, CartEvent::Gesture::drag);
    removeProduct(productID, true);
    if (delegate) delegate->basketNeedUpdateShelf();
}

void BasketCartCell::setPendingShareState() {
    if (!pendingShareView || !basketGridValid(basket_)) return;
    const auto owner = basket_->usersInCart().filter("permissionId == %@", std::string("owner")).first();
    const auto contact = ContactManager::fetchContact(owner ? owner->mobilePhone().value_or("") : std::string());
    std::optional<std::string> name;
    if (owner && owner->firstName() && !owner->firstName()->empty()) {
        name = *owner->firstName();
    } else if (contact && !contact->firstName().empty()) {
        name = contact->firstName();
    }
    pendingShareView->updateInviter(name);
    // Over everything the page shows, the empty-basket view included.
    if (auto* card = pendingShareView->superview()) card->bringSubviewToFront(pendingShareView.get());
    pendingShareView->setHidden(false);
    const std::weak_ptr<BasketPendingShareView> banner = pendingShareView;
    ui::View::animate(0.25, [banner] {
        if (const auto view = banner.lock()) {
            view->setAlpha(1);
            view->setUserInteractionEnabled(true);
        }
    });
}

void BasketCartCell::reloadItem(long atIndex) {
    if (!collectionView) return;
    const auto count = static_cast<long>(products().size());
    const ui::IndexPath path{atIndex, 0};
    if (count <= atIndex || itemsCount != count || !collectionView->cellForItem(path)) {
        collectionView->reloadData();
        return;
    }
    collectionView->reloadItems({path});
}

ui::IndexPath BasketCartCell::getProductIndexPath(const std::optional<CartProduct>& cartProduct) const {
    const auto lines = products();
    const long last = std::max<long>(static_cast<long>(lines.size()) - 1, 0);
    if (!cartProduct) return {last, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].uniqLocalID() == cartProduct->uniqLocalID()) return {static_cast<long>(i), 0};
    }
    return {last, 0};
}

void BasketCartCell::removeProduct(const std::string& productID, bool needRemove) {
    auto carts = CartsManager::current();
    if (!basketGridValid(basket_) || !carts) {
        Utilities::print("remove product " + productID + " basket = nil");
        return;
    }
    const auto lines = products();
    const auto line = carts->fetchCartProduct(basket_, productID, true);
    std::optional<long> row;
    if (line) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].uniqLocalID() == line->uniqLocalID()) row = static_cast<long>(i);
        }
    }
    if (!needRemove) carts->removeCartProduct(productID, *basket_, 1);
    if (const auto events = KovaEventManager::current()) events->removeProductFromCartTotally(Json{{"product_id", productID}});
    if (!collectionView) return;
    if (!line || !row) {
        collectionView->reloadData();
        return;
    }
    if (!needRemove) {
        const auto after = carts->fetchCartProduct(basket_, productID, true);
        if (after && !after->isInvalidated() && after->quantity() >= 2) {
            std::weak_ptr<ui::CollectionView> grid = collectionView;
            collectionView->performBatchUpdates([&] { collectionView->reloadItems({ui::IndexPath{*row, 0}}); },
                                                [grid](bool) {
                                                    if (auto view = grid.lock()) view->reloadData();
                                                });
            return;
        }
        collectionView->reloadData();
        return;
    }
    if (const auto again = carts->fetchCartProduct(basket_, productID, true)) {
        carts->removeLocally(*again);
        if (const auto api = carts->apiUtility()) {
            const Cart cart = *basket_;
            const CartProduct removed = *again;
            api->deleteProduct(removed, cart).start();
        }
    }
    collectionView->performBatchUpdates([&] { collectionView->reloadSections({0}); });
}

// ---- Scrolling -----------------------------------------------------------------------------------

void BasketCartCell::scrollToBottom(bool animated) {
    if (!collectionView) return;
    const auto content = collectionView->contentSize().height;
    ui::Float y = isPreview ? content - 16 : content - collectionView->bounds().size.height + itemSize + 8;
    y = std::max<ui::Float>(y, 0);
    std::weak_ptr<ui::CollectionView> grid = collectionView;
    const auto apply = [grid, y] {
        if (auto view = grid.lock()) {
            view->setContentOffset({0, y}, false);
            view->layoutIfNeeded();
        }
    };
    if (animated) {
        ui::View::animate(0.1, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, apply);
    } else {
        apply();
    }
}

void BasketCartCell::scrollToEmtpyLine(bool animated) {
    if (!basketGridValid(basket_) || !collectionView) return;
    const auto count = static_cast<long>(products().size());
    if (count % kBasketGridPerLine == 0 || count - 1 >= collectionView->numberOfItems(0)) {
        scrollToBottom(animated);
        return;
    }
    collectionView->scrollToItem(ui::IndexPath{count - 1, 0},
                                 isPreview ? ui::scrollPositionCenteredVertically
                                           : ui::scrollPositionBottom,
                                 animated);
}

void BasketCartCell::scrollToProduct(const std::string& prdID, bool animated) {
    auto carts = CartsManager::current();
    if (!basketGridValid(basket_) || !carts || !collectionView) {
        scrollToEmtpyLine(animated);
        return;
    }
    const auto line = carts->fetchCartProduct(basket_, prdID, true);
    const auto lines = products();
    std::optional<long> row;
    for (std::size_t i = 0; line && i < lines.size(); ++i) {
        if (lines[i].uniqLocalID() == line->uniqLocalID()) row = static_cast<long>(i);
    }
    if (!row) {
        scrollToEmtpyLine(animated);
        return;
    }
    if (*row >= collectionView->numberOfItems(0)) {
        scrollToBottom(animated);
        return;
    }
    collectionView->scrollToItem(ui::IndexPath{*row, 0},
                                 isPreview ? ui::scrollPositionCenteredVertically
                                           : ui::scrollPositionBottom,
                                 animated);
}

void BasketCartCell::setPreview(bool isOpen) {
    if (!collectionView) return;
    const ui::Float nameHeight = cartNameLabel ? cartNameLabel->frame().size.height : 50;
    auto insets = collectionView->contentInset();
    insets.bottom = isOpen ? 0 : std::abs(nameHeight - 0.078 * LayoutConstants::mainScreenHeight()) + 8;
    collectionView->setContentInset(insets);
}

}  // namespace kartova
