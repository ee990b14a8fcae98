#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <cmath>

namespace kartova {

std::shared_ptr<ShelfProvider> ShelfViewController::personalShelfProvider(const std::string& rootCategoryId) {
    auto shelf = Manager::DBGetPersonalShelf(false, smartShelfProductIds);
    ShelfProducts products = std::vector<std::string>{};
    if (shelf) products = *shelf;
    return createShelfProvider(ShelfProviderType::Category, std::move(products), rootCategoryId);
}

void ShelfViewController::updateData() {
    using S = ShelfViewControllerState;
    if (previousState_ == S::richContentViewState || previousState_ == S::richContentFullViewState) return;
    showRootShelf();
    updateCityNameAtTitle();
    if (!isFromProfile) updateUserAvatarAtNavBar(nullptr, false);
    if (auto basket = cartView.lock()) basket->reloadData(true, true);
    const std::int64_t centerIndex = stripCenterIndex();
    const auto root = Manager::DBGetRootCategory();
    const auto rootId = root.categoryId();
    if (!isFirstLaunch && !shelfSearchResults) {
        auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(currentCategoryID));
        std::shared_ptr<ShelfProvider> provider;
        if (category && currentCategoryID != rootId) {
            provider = createShelfProvider(ShelfProviderType::Category, category->getAvailableProducts(false),
                                           currentCategoryID);
        } else {
            provider = personalShelfProvider(rootId);
        }
        dataManager.setProducts(provider, true);
        setShouldReloadShelfData(false);
        reloadStripAndScroll(centerIndex, true);
    }
    if (shouldReloadShelfData()) {
        const std::string text = searchField ? searchField->text() : std::string();
        if (text.empty()) {
            dataManager.setProducts(personalShelfProvider(rootId), true);
            reloadStripAndScroll(centerIndex, false);
        } else {
            detectWord(text, false, false, {}, true, true, true, nullptr);
        }
        setShouldReloadShelfData(false);
    }
    refreshStrip();
    if (dataManager.itemsCount() > 0) {
        const auto product = dataManager.getProduct(centerIndex);
        setStripCanEditItem(true);
        const auto user = Manager::DBGetCurrentUser(false);
        if (!user || user->ageLimitations(product.productAgeRestriction())) setStripCanEditItem(false);
    }
}

void ShelfViewController::didReciveDeltaUpdate() {
    auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    dispatch::MainQueue::shared().async([self] {
        self->refreshCategoryBrowser();
        ContentManager::main().resetIfNeeded();
        self->resetBackButtonManager();
        // The strip first: it takes in the update, so the labels below name the product now in
        // the centre.
        self->refreshStrip();
        self->checkRefreshProductInfo();
        if (auto product = self->getCentralProduct()) {
            self->showProductTitleLabel(product);
            self->showProductPriceLabelBy(product->productId(), product);
            self->canEditProduct(product);
        }
        // A catalogue written while the application was inactive posts the notice once more;
        // that run finds the flag cleared.
        auto layer = CustomizationLayer::current();
        if (auto manager = layer ? layer->dataBaseManager() : nullptr) manager->setDatabaseWasUpdated(false);
    });
}

double ShelfViewController::productNameGap(double screenHeight, double tileHeight, double magnification,
                                           double priceHeight, double navigationBottom, DeviceTypes layoutClass) {
    const double g = layoutClass == DeviceTypes::iphone5 ? 50 : 72;
    return std::round(((screenHeight * 0.5 - tileHeight * magnification * 0.5) - navigationBottom - (priceHeight + g)) * 0.5);
}

void ShelfViewController::updateConstraints() {
    auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    dispatch::MainQueue::shared().async([self] {
        const double navigationBottom = self->fakeNavigationBar ? self->fakeNavigationBar->frame().maxY() : 0;
        const double price = self->priceViewHeightLayout ? self->priceViewHeightLayout->constant() : 0;
        const auto tile = self->stripTileSize();
        const double gap = productNameGap(self->view().bounds().size.height, tile.first, tile.second, price,
                                          navigationBottom, ShelfConstants::layoutClass());
        for (const auto& constraint :
             {self->productNameToTop, self->priceToShelfConstraint, self->cartToShelfLayout}) {
            if (constraint) constraint->setConstant(gap);
        }
        self->view().layoutIfNeeded();
    });
}

void ShelfViewController::showAllWithAnimation() {
    auto basket = cartView.lock();
    auto multiShelf = multiShelfButton;
    auto voice = voiceButton;
    ui::View::animate(0.25, [basket, multiShelf, voice] {
        if (basket) basket->setAlpha(1);
        if (multiShelf) multiShelf->setAlpha(1);
        if (voice) voice->setAlpha(1);
    });
    const auto product = getCentralProduct();
    showPlusMinusButtons(true, true);
    checkMinusButtonState(false);
    showProductPriceLabelBy(product ? product->productId() : std::string(), product);
    showProductTitleLabel(product);
    showNavigationTitleLabel();
    view().setUserInteractionEnabled(true);
    showBubbles(product, false);
    hideStripPromoContainer();
    checkShowPromoSignView(false, product);
}

void ShelfViewController::hideButtonsLabelsAndBubbles() {
    hidePlusMinusButtons(false, true);
    if (auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true, nullptr);
    // The price view itself: its next price fades it back in (the no-products state owns the
    // container's alpha).
    if (productPriceView) productPriceView->setAlpha(0);
    if (titleLabel) titleLabel->setAlpha(0);
    if (promotionSignView) {
        auto sign = promotionSignView;
        ui::View::animate(0.15, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseIn, [sign] {
            sign->setAlpha(0);
            sign->setTransform(ui::AffineTransform::identity());
        });
    }
}

}  // namespace kartova
