// The shelf's ways to other content: the multi-shelf screen (with its padded id lists and the
// neighbours that morph in the transition), the 360-degree panorama of a product, and the
// personal smart shelf's ids from the server.
#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/SmartShelfAPILayerProtocol.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/util/TapticEngine.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/TableView.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kartova {

namespace {

constexpr double kMultiShelfPushAfterModeClosed = 0.3;
constexpr double kMultiShelfPushDirect = 0.01;
constexpr double kMultiShelfAvatarDelay = 0.01;
constexpr double kMultiShelfMoveBehind = 0.5;
constexpr double kMultiShelfClearIdsAfterReturn = 1.0;

// The shelf as the multi-shelf screen's delegate, held weakly.
class ShelfMultiShelfDelegate final : public MultiShelfDelegate {
public:
    explicit ShelfMultiShelfDelegate(std::weak_ptr<ShelfViewController> shelf) : shelf_(std::move(shelf)) {}
    void prepareShelfFromMultishelf(const std::string& focusedProduct, const std::vector<std::string>& shelfProducts,
                                    const std::string& categoryID) override {
        if (const auto shelf = shelf_.lock()) shelf->prepareShelfFromMultishelf(focusedProduct, shelfProducts, categoryID);
    }
    void setTitleText(const std::string& text) override {
        if (const auto shelf = shelf_.lock()) shelf->setTitleText(text);
    }

private:
    std::weak_ptr<ShelfViewController> shelf_;
};

std::int64_t multiShelfFirstIndex(const std::vector<std::string>& ids, const std::string& id, std::int64_t absent) {
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? absent : static_cast<std::int64_t>(found - ids.begin());
}

// The catalogue as the category's stacked row read the ids of `list` off the main thread, when
// they are that row's: the shelf then shows them without looking each up.
const Categories* multiShelfRow(const std::string& categoryId) {
    const auto& rows = MultiShelfHelper::platformCategories();
    const auto row = std::find_if(rows.begin(), rows.end(), [&categoryId](const Categories& candidate) {
        return !candidate.isInvalidated() && candidate.hasCachedIdsForMultiShelf() && candidate.categoryId() == categoryId;
    });
    return row == rows.end() ? nullptr : &*row;
}

std::optional<Manager::CatalogueStamp> multiShelfIdsReadAt(const std::string& categoryId, const std::vector<std::string>& list) {
    const auto* row = multiShelfRow(categoryId);
    return row ? MultiShelfHelper::rowIdsReadAt(*row, list) : std::nullopt;
}

}  // namespace

std::shared_ptr<MultiShelfDelegate> ShelfViewController::multiShelfDelegate() {
    if (!multiShelfDelegate_) multiShelfDelegate_ = std::make_shared<ShelfMultiShelfDelegate>(sharedSelf());
    return multiShelfDelegate_;
}

std::vector<std::string> ShelfViewController::multiShelfPaddedIds(const Categories& category, const std::string& focusedId) {
    // The category's stacked row holds these ids already, read off the main thread with the rows.
    std::vector<std::string> ids;
    const auto& rows = MultiShelfHelper::platformCategories();
    const auto id = category.categoryId();
    const auto row = std::find_if(rows.begin(), rows.end(), [&id](const Categories& candidate) {
        return !candidate.isInvalidated() && candidate.hasCachedIdsForMultiShelf() && candidate.categoryId() == id;
    });
    if (row != rows.end() && MultiShelfHelper::multiShelfType() == MultiShelfType::regularPromotions) {
        ids = row->getCachedIdsForMultiShelf(MultiShelfType::regularPromotions, PlatformMultiShelfPromotions());
    } else {
        ids = category.getAvailableProductsPromoFirstIds();
    }
    ids.emplace_back(emptyStringID);
    ids.insert(ids.begin(), std::string(emptyStringID));
    if (std::find(ids.begin(), ids.end(), focusedId) == ids.end()) {
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(ids.size() / 2), focusedId);
    }
    return ids;
}

void ShelfViewController::showMultiShelf() {
    view().setUserInteractionEnabled(false);
    if (!multiShelfVC) {
        multiShelfVC = ui::ScreenRegistry::shared().instantiate<MultiShelfViewController>("Shelf", "MultiShelfVC");
    }
    if (!multiShelfVC) {
        view().setUserInteractionEnabled(true);
        return;
    }
    multiShelfVC->delegate = multiShelfDelegate();
    const auto strip = shelfView.lock();
    if (strip && dataManager.itemsCount() < 2) strip->centerProductIndex = 0;
    const auto centre = strip ? strip->centerProductIndex : 0;
    const auto categoryId = Manager::DBGetRelatedCategoryForProductInShelf(centre);
    if (categoryId.empty() || categoryId == emptyStringID) {
        if (strip) strip->setUserInteractionEnabled(true);
        if (const auto gestures = shelfFakeGesturesView.lock()) gestures->setUserInteractionEnabled(true);
        view().setUserInteractionEnabled(true);
        showMessage(nullptr, ResourceManager::shared().LocalizedStringBy(keys::text::Categories::productHasNoCategory),
                    ui::MessageView::Theme::info, ui::BannerPresenter::Context::automatic(),
                    ui::BannerPresenter::Duration::automatic(), false);
        return;
    }
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId));
    if (!category) {
        view().setUserInteractionEnabled(true);
        return;
    }
    setCurrentTransitionState(ShelfViewControllerTransitionState::multiShelfTransition);
    multishelfCategory = categoryId;
    if (const auto events = KovaEventManager::current()) {
        events->openShelfsView(Json{{"category_id", categoryId}, {"category_name", category->categoryName()}});
    }
    multiShelfVC->shelfCategory = categoryId;
    multiShelfVC->focusedPRD = getCentralProductID();
    multiShelfVC->focusedCategory = multishelfCategory;
    multiShelfVC->walkThroughViewModel = walkThroughViewModel;

    const auto padded = multiShelfPaddedIds(*category, multiShelfVC->focusedPRD);
    const auto focusIndex = multiShelfFirstIndex(padded, multiShelfVC->focusedPRD, 0);

    MultiShelfHelper::catToProdTarget().clear();
    if (auto* navigation = navigationController()) {
        // One animation type both ways, so the pop mirrors the push.
        auto& settings = ui::sharedElementTransition(*navigation);
        settings.navigationAnimationType = ui::TransitionAnimationType::fade();
    }
    MultiShelfHelper::catToProdTarget()[categoryId] = hideDifferentProducts(padded, false);
    if (strip) strip->viewFor(strip->centerProductIndex)->prepareHeroAsCenter();
    const bool closedMode = returnToNormalState();
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    std::weak_ptr<MultiShelfViewController> weakMulti = multiShelfVC;
    // The stacked shelves are built a part per turn behind the shelf, then pushed.
    const double pushDelay = closedMode ? kMultiShelfPushAfterModeClosed : kMultiShelfPushDirect;
    multiShelfVC->prepareInParts(view().bounds(), [weakSelf, weakMulti, pushDelay] {
        const auto self = weakSelf.lock();
        const auto multi = weakMulti.lock();
        if (!self || !multi) return;
        self->pushAfter(pushDelay, multi, [weakSelf, weakMulti] {
            Utilities::delay(kMultiShelfAvatarDelay, [weakSelf, weakMulti] {
                const auto self = weakSelf.lock();
                const auto multi = weakMulti.lock();
                if (!self || !multi) return;
                multi->updateUserAvatarAtNavBar(self->userProfileImageView ? self->userProfileImageView->image() : nullptr, true);
            });
        });
    });
    const auto provider = createShelfProvider(ShelfProviderType::Category, padded, categoryId);
    // A commit since the row's ids were read: they are checked again off the main thread while
    // the stacked shelves come in, for the move behind them and the way back.
    if (const auto* row = multiShelfRow(categoryId)) MultiShelfHelper::refreshRowIdsReadAt(*row);
    // Without the row's ids as the catalogue now is, the list is looked up off the main thread
    // meanwhile too; the move behind takes what it found if it came by then.
    auto lookedUp = std::make_shared<std::optional<std::pair<std::vector<std::string>, Manager::CatalogueStamp>>>();
    const auto readAt = multiShelfIdsReadAt(categoryId, padded);
    const auto catalogue = db::Database::open();
    if (!readAt || !catalogue || *readAt != Manager::catalogueStamp(*catalogue)) {
        dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([lookedUp, padded] {
            const auto database = db::Database::open();
            if (!database) return;
            const auto at = Manager::catalogueStamp(*database);
            auto shown = ShelfDataType::detectType(ShelfProducts(padded)).shownIds();
            if (!shown) return;
            dispatch::DispatchQueue::main().async([lookedUp, shown = std::move(*shown), at]() mutable {
                lookedUp->emplace(std::move(shown), at);
            });
        });
    }
    Utilities::delay(kMultiShelfMoveBehind, [weakSelf, provider, focusIndex, categoryId, lookedUp] {
        const auto self = weakSelf.lock();
        if (!self) return;
        provider->idsReadAt = multiShelfIdsReadAt(categoryId, std::get<std::vector<std::string>>(provider->products));
        const auto database = db::Database::open();
        const auto now = database ? std::optional(Manager::catalogueStamp(*database)) : std::nullopt;
        if (*lookedUp && provider->idsReadAt != now) {
            provider->products = std::move((*lookedUp)->first);
            provider->productHash = ShelfProvider::productsHash(provider->products);
            provider->idsReadAt = (*lookedUp)->second;
        }
        if (const auto shelf = self->shelfView.lock()) {
            const int c = shelf->centerProductIndex;
            for (const int index : {c - 1, c + 1, c}) shelf->viewFor(index)->clearHeroIds();
            shelf->makeTransitionToProductsWithScrollIndex(provider, static_cast<int>(focusIndex),
                                                           ShelfScrollVector::fromLeftToRight, false, false);
        }
        if (const auto bubbles = self->bubblesView.lock()) bubbles->hideBubbles(true);
        self->view().setUserInteractionEnabled(true);
    });
}

MultiShelfHeroTargets ShelfViewController::hideDifferentProducts(const std::vector<std::string>& ids, bool /*animated*/) {
    MultiShelfHeroTargets answer{std::string(emptyStringID), std::string(emptyStringID), std::string(emptyStringID)};
    if (ids.empty()) return answer;
    const auto centreId = getCentralProductID();
    const auto strip = shelfView.lock();
    const std::int64_t c = strip ? strip->centerProductIndex : 0;
    const std::int64_t k = multiShelfFirstIndex(ids, centreId, 0);
    const std::int64_t n = static_cast<std::int64_t>(dataManager.products ? dataManager.products->size() : 0);
    const auto listSize = static_cast<std::int64_t>(ids.size());
    if (c + 1 < n && k + 1 < listSize && dataManager.getProductID(c + 1) == ids[static_cast<std::size_t>(k + 1)]) {
        if (strip) strip->viewFor(static_cast<int>(c + 1))->prepareHeroAsRight();
        answer.rightProduct = ids[static_cast<std::size_t>(k + 1)];
    }
    if (c - 1 >= 0 && k - 1 >= 0 && c - 1 < n && k - 1 < listSize &&
        dataManager.getProductID(c - 1) == ids[static_cast<std::size_t>(k - 1)]) {
        if (strip) strip->viewFor(static_cast<int>(c - 1))->prepareHeroAsLeft();
        answer.leftProduct = ids[static_cast<std::size_t>(k - 1)];
    }
    answer.centerProduct = centreId;
    return answer;
}

void ShelfViewController::prepareShelfFromMultishelf(const std::string& focusedProduct,
                                                     const std::vector<std::string>& shelfProducts,
                                                     const std::string& categoryID) {
    if (isProductNotFound) shelfNotFoundProducts(false);
    std::vector<std::string> products;
    if (shelfProducts.size() >= 2) products.assign(shelfProducts.begin() + 1, shelfProducts.end() - 1);
    const auto start = multiShelfFirstIndex(products, focusedProduct, 1);
    const auto provider = createShelfProvider(ShelfProviderType::MultiShelf, products, categoryID);
    provider->idsReadAt = multiShelfIdsReadAt(categoryID, products);
    const auto strip = shelfView.lock();
    if (strip) {
        strip->makeTransitionToProductsWithScrollIndex(provider, static_cast<int>(start), ShelfScrollVector::fromLeftToRight,
                                                       false, true);
    }
    multiShelfFocusedProduct = focusedProduct;
    showRootShelf();
    currentCategoryID = categoryID;
    if (strip) {
        const int c = strip->centerProductIndex;
        strip->viewFor(c - 1)->prepareHeroAsLeft();
        strip->viewFor(c + 1)->prepareHeroAsRight();
        strip->viewFor(c)->prepareHeroAsCenter();
    }
    if (const auto events = KovaEventManager::current()) events->closeShelfsView(Json{{"product_id", categoryID}});
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    Utilities::delay(kMultiShelfClearIdsAfterReturn, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (const auto shelf = self->shelfView.lock()) {
            const int c = shelf->centerProductIndex;
            for (const int index : {c - 1, c + 1, c}) shelf->viewFor(index)->clearHeroIds();
        }
        self->filterButtonStates();
    });
}

void ShelfViewController::longPressed(ProductView& on) {
    const std::string productId = on.prdID;
    if (productId != emptyStringID) {
        const auto product = Manager::DBGetProductByID(productId);
        if (product) {
            const auto variants = product->productVariants();
            if (variants.count() > 0 && variants[0].productVariantHas360()) {
                TapticEngine::impact().feedback(TapticEngine::Impact::ImpactStyle::medium);
                presentProductPanoramic(product->productId());
                return;
            }
        }
    }
    TapticEngine::selection().feedback();
}

void ShelfViewController::presentProductPanoramic(const std::string& productId) {
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    auto panorama = std::make_shared<ProductPanoramicViewController>(productId, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->apperanceLogic();
    });
    setCurrentTransitionState(ShelfViewControllerTransitionState::productPanoramaTransition);
    panorama->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    panorama->setTransitioningDelegate(panoramaTransitions());
    panorama->interactor = interactor;
    present(panorama, true);
}

rx::SignalProducer<rx::Unit, rx::NoError> ShelfViewController::parseSmartShelfProducts() {
    using Ids = std::vector<std::string>;
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto smartShelf = api ? api->smartShelfAPILayer() : nullptr;
    if (!smartShelf) return updateSmartShelfProducts({});
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    return smartShelf->getShelf(std::nullopt)
        .flatMapError([](const KovaError&) { return rx::SignalProducer<Ids, rx::NoError>::value(Ids{}); })
        .observeOn(rx::QueueScheduler::main())
        .flatMap(rx::FlattenStrategy::latest, [weakSelf](const Ids& ids) {
            if (const auto self = weakSelf.lock()) return self->updateSmartShelfProducts(ids);
            return rx::SignalProducer<rx::Unit, rx::NoError>::empty();
        });
}

rx::SignalProducer<rx::Unit, rx::NoError> ShelfViewController::updateSmartShelfProducts(const std::vector<std::string>& ids) {
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    return rx::SignalProducer<rx::Unit, rx::NoError>([weakSelf, ids](const auto& out, const auto&) {
        if (const auto self = weakSelf.lock()) {
            const bool anyId = std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return !id.empty(); });
            self->smartShelfProductIds = anyId ? std::optional(ids) : std::nullopt;
        }
        out.sendCompleted();
    });
}

}  // namespace kartova
