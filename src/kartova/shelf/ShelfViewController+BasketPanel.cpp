#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/AddToCartEventSubject.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/basket/ShareBasketFlow.hpp"
#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/keys/TextKeysSharedBasketNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "reactive/Scheduler.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelf/ShelfStripRefresh.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/text/FirstResponder.hpp"

#include <algorithm>
#include <memory>
#include <set>

// The shelf screen's side of the basket panel: its answers to the panel and the panel's state it
// reads.

namespace kartova {

namespace {

class ShelfBasketPanelDelegate final : public BasketViewDelegate, public BasketEngineViewDelegate {
public:
    explicit ShelfBasketPanelDelegate(ShelfViewController& shelf)
        : shelf_(std::static_pointer_cast<ShelfViewController>(shelf.shared_from_this())) {}

    bool basketIsScrollEnabled() override {
        const auto panel = this->panel();
        return panel && panel->basketEngineView && panel->basketEngineView->scalledCollection &&
               panel->basketEngineView->scalledCollection->collectionView->isScrollEnabled();
    }
    void basketNeedHidePicker() override {
        const auto shelf = shelf_.lock();
        const auto panel = this->panel();
        if (!shelf || !panel) return;
        if (shelf->currentState() == ShelfViewControllerState::renameBasketState) {
            ui::endEditing(shelf->view(), true);
            return;
        }
        panel->showCartPicker(true, std::nullopt, true);
    }
    void basketNeedUpdateShelf() override {
        const auto shelf = shelf_.lock();
        const auto panel = this->panel();
        if (!shelf) return;
        refreshShelfStripAfterBasketChange(shelf->shelfView.lock());
        if (!panel) return;
        panel->updateBasketLabel(std::nullopt);
        panel->calculatePrice(false, nullptr);
    }
    void basketDidSelectProduct(const std::string& productID) override {
        const auto shelf = shelf_.lock();
        const auto strip = shelf ? shelf->shelfView.lock() : nullptr;
        const auto panel = this->panel();
        if (!strip) return;
        if (panel && shelf->isCartPickerOpen()) panel->showCartPicker(false, std::nullopt, true);
        const auto product = Manager::DBGetProductByID(productID);
        if (!product) return;
        const auto ids = product->getCategoriesIDs();
        const auto categoryId = Manager::findLessCategory(std::set<std::string>(ids.begin(), ids.end()));
        if (categoryId.empty() || categoryId == emptyStringID) return;
        const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId));
        if (category) shelf->setTitleText(category->categoryName());
        const auto available = category ? category->getAvailableProductsIds() : std::vector<std::string>{};
        auto products = Manager::fetchProductsWithIDs(available, getDescriptor({ProductSortingTypes::byRank}), false);
        if (!products || products->isEmpty()) return;
        // Already in front of the shopper: nothing moves.
        const auto& shown = shelf->dataManager.products;
        const auto centre = static_cast<std::size_t>(std::max(strip->centerProductIndex, 0));
        if (shown && centre < shown->size() && (*shown)[centre].productId() == productID) return;

        shelf->resetSearchBar();
        shelf->currentCategoryID = categoryId;
        auto index = ShelfViewControllerDataManager::indexOfProduct(*product, ShelfProducts(*products));
        if (index < 0) index = 1;
        const auto provider = shelf->createShelfProvider(ShelfProviderType::Basket, std::move(*products));
        ProductManager::main().categoryId.clear();
        strip->makeTransitionToProductsWithScrollIndex(provider, static_cast<int>(index), ShelfScrollVector::fromLeftToRight,
                                                       true, true);
        if (shelf->categoriesVC) shelf->categoriesVC->scrollBackFromFilters(std::nullopt, false, false);
        shelf->reportShelfChangeEvent(productID, ShelfChangeEvent::Context::cart, ShelfChangeEvent::Action::productClick);
    }
    void basketDidRemoveProduct(const std::string& productID) override {
        basketDidSelectProduct(productID);
        const auto shelf = shelf_.lock();
        if (!shelf) return;
        refreshShelfStripAfterBasketChange(shelf->shelfView.lock());
        if (const auto panel = this->panel()) {
            panel->updateBasketLabel(std::nullopt);
            panel->updateAddNewListOfProductsButtonStatus();
        }
        // Overlapping removals each hold the count for their own time; the plus and minus go
        // only after the last of them.
        shelf->setCountOfAnimatedProducts(shelf->countOfAnimatedProducts() + 1);
        Utilities::delay(2 * Constants::animationDuration, [shelf] {
            shelf->setCountOfAnimatedProducts(shelf->countOfAnimatedProducts() - 1);
            if (shelf->countOfAnimatedProducts() != 0) return;
            if (PlatformApplicationId() == rawValue(PlatformId::velmstad)) return;
            if (const auto layer = shelf->shelfLayer()) layer->hidePlusMinusButtons(true, false);
        });
    }
    void reportRemoveFromCartEvent(const std::string& productID, CartEvent::Location location,
                                   CartEvent::Gesture gesture) override {
        if (const auto shelf = shelf_.lock()) shelf->reportRemoveFromCartEvent(productID, location, gesture);
    }
    void didEndChangingCartName() override {
        const auto panel = this->panel();
        const auto cart = panel ? panel->focusedBasket() : std::nullopt;
        const auto layer = CustomizationLayer::current();
        const auto apiLayer = layer ? layer->apiCustomizationLayer() : nullptr;
        const auto api = apiLayer ? apiLayer->cartAPILayer() : nullptr;
        if (!cart || cart->isInvalidated() || !api) return;
        // The name stays as typed; the shopper hears that the server did not take it.
        api->updateCart(cart->cartId(), cart->name().value_or(""), cart->uniqLocalId())
            .observeOn(rx::QueueScheduler::main())
            .start(rx::Observer<rx::Unit, KovaError>({.failed = [](const KovaError&) {
                AlertUtil::showError("", ResourceManager::shared().LocalizedStringBy(
                                             keys::text::CartUserNotifications::renameFailed));
            }}));
    }
    void basketDidClosePickerBasket() override {
        const auto shelf = shelf_.lock();
        if (!shelf) return;
        refreshShelfStripAfterBasketChange(shelf->shelfView.lock());
        if (const auto layer = shelf->shelfLayer()) layer->showPlusMinusButtons(true, false);
        shelf->checkMinusButtonState(false);
    }
    // Switching basket counts as adding each of its lines from the list.
    void basketEngineWillChangeActiveBasket(const Cart& basket) override {
        const auto shelf = shelf_.lock();
        const auto events = KovaEventManager::current();
        if (!shelf || !events || basket.isInvalidated()) return;
        for (const auto& line : basket.products()) {
            const auto productId = line.productId();
            // A line the catalogue no longer knows gives no report; feeding the subject for it
            // would leave its values to the next add.
            if (!Manager::DBGetProductByID(productId)) continue;
            auto& subject = events->addToCartSubject();
            subject.sendEventInfo(KovaEventInfo::make(AnalyticsEvent::Screen::smartShelf));
            subject.sendLocation(CartEvent::Location::list);
            shelf->reportAddToCartAnalyticsEvent(productId);
        }
    }
    void buyProducts() override {
        if (const auto shelf = shelf_.lock()) shelf->buyProducts();
    }
    void basketAccessAlert() override {
        if (const auto flow = shareFlow()) flow->basketAccessAlert();
    }
    void showShareContactView() override {
        if (const auto flow = shareFlow()) flow->showShareContactView();
    }
    void cartViewTapGestureHandler(ui::GestureRecognizer& gesture) override {
        if (const auto shelf = shelf_.lock()) shelf->cartViewTapGestureHandler(gesture);
    }
    double startTimeStamp() const override {
        const auto shelf = shelf_.lock();
        return shelf ? shelf->startTimeStamp : 0;
    }

private:
    // The popup covers the navigation controller's view when there is one, else the shelf's.
    std::shared_ptr<ShareBasketFlow> shareFlow() {
        const auto shelf = shelf_.lock();
        if (!shelf) return nullptr;
        if (!shareFlow_) {
            auto* navigation = shelf->navigationController();
            const std::weak_ptr<ui::View> host =
                navigation ? navigation->view().shared_from_this() : shelf->view().shared_from_this();
            shareFlow_ = std::make_shared<ShareBasketFlow>(shelf->cartView, host, shelf);
        }
        return shareFlow_;
    }
    std::shared_ptr<ShareBasketFlow> shareFlow_;
    std::shared_ptr<BasketView> panel() const {
        const auto shelf = shelf_.lock();
        return shelf ? shelf->cartView.lock() : nullptr;
    }
    std::weak_ptr<ShelfViewController> shelf_;
};

}  // namespace

std::shared_ptr<BasketViewDelegate> makeShelfBasketViewDelegate(ShelfViewController& shelf) {
    return std::make_shared<ShelfBasketPanelDelegate>(shelf);
}

void ShelfViewController::buyProducts() {
    if (isHalvessaRetailer()) return;
    const auto panel = cartView.lock();
    const auto button = panel && panel->basketEngineView ? panel->basketEngineView->buyButtonView : nullptr;
    // No second tap while the checkout is being opened; both take taps again whatever follows.
    if (button) button->setUserInteractionEnabled(false);
    view().setUserInteractionEnabled(false);
    struct Restore {
        ShelfViewController& shelf;
        std::shared_ptr<DefaultBuyButtonView> button;
        ~Restore() {
            if (button) button->setUserInteractionEnabled(true);
            shelf.view().setUserInteractionEnabled(true);
        }
    } restore{*this, button};

    const auto cart = DefaultActivationService().findActive();
    if (!cart) return;
    const auto carts = CartsManager::current();
    const auto available = carts ? carts->fetchAvailabelProducts(*cart) : std::nullopt;
    // A guest is led to sign in even with nothing to buy; a shopper with nothing available stays.
    const auto user = Manager::DBGetCurrentUser(false);
    if (!available || available->count() > 0 || (user && user->anonymous())) goToMultiPurchase();
}

bool ShelfViewController::isCartPickerOpen() const {
    const auto panel = cartView.lock();
    return panel && panel->basketEngineView && panel->basketEngineView->isCartPickerOpen;
}

}  // namespace kartova
