#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/tile/DefaultShelfIndicatorViewCustomizationLayer.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/views/PropertyAnimator.hpp"

namespace kartova {

std::shared_ptr<ShelfCustomizationLayer> ShelfCustomizationLayer::current() {
    const auto layer = CustomizationLayer::current();
    if (!layer) return nullptr;
    return std::dynamic_pointer_cast<ShelfCustomizationLayer>(layer->shelfCustomizationLayer());
}

DefaultShelfCustomizationLayer::DefaultShelfCustomizationLayer()
    : indicatorViewCustomizationLayer(std::make_shared<DefaultShelfIndicatorViewCustomizationLayer>()) {}
DefaultShelfCustomizationLayer::~DefaultShelfCustomizationLayer() = default;

std::shared_ptr<ShelfViewController> DefaultShelfCustomizationLayer::shelf() const { return shelf_.lock(); }

void DefaultShelfCustomizationLayer::setShelf(const std::shared_ptr<ShelfViewController>& shelf) { shelf_ = shelf; }

std::shared_ptr<const ui::Image> DefaultShelfCustomizationLayer::placeholderForUserPic(
    const std::optional<std::string>& gender) const {
    if (!gender) return nullptr;
    const auto themed = [](const char* themeKey, const char* bundled) -> std::shared_ptr<const ui::Image> {
        if (auto image = ResourceManager::shared().UIImageBy(themeKey, true)) return image;
        return Utilities::getImage(bundled);
    };
    // Exact, case-sensitive: "Male" gets the generic picture.
    if (*gender == "male") return themed("MaleUserPlaceholderImage", "malePlaceHolder");
    if (*gender == "female") return themed("FemaleUserPlaceholderImage", "femalePlaceHolder");
    return Utilities::getImage("UserPicturePlaceholderImage");
}

bool DefaultShelfCustomizationLayer::isBubblesMagnitedToCart() const { return false; }
std::optional<int> DefaultShelfCustomizationLayer::getCustomNotificationTypeNumber() const { return std::nullopt; }
bool DefaultShelfCustomizationLayer::addPromoContainerToProductView() const { return true; }
bool DefaultShelfCustomizationLayer::addFavoriteContainerToProductView() const { return true; }
bool DefaultShelfCustomizationLayer::scaleDownPromoContainerOnFinishScroll() const { return false; }
bool DefaultShelfCustomizationLayer::addPromoBubbleToBubbleArray() const { return false; }
void DefaultShelfCustomizationLayer::cancelBasketCalculation() {}
bool DefaultShelfCustomizationLayer::shouldShowLoadShelfButton() const { return true; }
bool DefaultShelfCustomizationLayer::shouldRotateCategoryArrow() const { return true; }
bool DefaultShelfCustomizationLayer::shouldHideBottomBarWhenRichContentOpen() const { return false; }

namespace {

std::shared_ptr<ui::ViewPropertyAnimator> shelfLayerMakePlusMinusAnimator(double duration) {
    auto animator = std::make_shared<ui::ViewPropertyAnimator>(duration, ui::AnimationCurve::easeOut);
    animator->setUserInteractionEnabled(true);
    animator->setInterruptible(true);
    return animator;
}

}  // namespace

std::shared_ptr<ui::ViewPropertyAnimator> DefaultShelfCustomizationLayer::showPlusMinusPropertyAnimator() {
    if (!showPlusMinusPropertyAnimator_) showPlusMinusPropertyAnimator_ = shelfLayerMakePlusMinusAnimator(0.25);
    return showPlusMinusPropertyAnimator_;
}

std::shared_ptr<ui::ViewPropertyAnimator> DefaultShelfCustomizationLayer::hidePlusMinusPropertyAnimator() {
    if (!hidePlusMinusPropertyAnimator_) hidePlusMinusPropertyAnimator_ = shelfLayerMakePlusMinusAnimator(0.4);
    return hidePlusMinusPropertyAnimator_;
}

void DefaultShelfCustomizationLayer::setShowPlusMinusPropertyAnimator(
    std::shared_ptr<ui::ViewPropertyAnimator> animator) {
    showPlusMinusPropertyAnimator_ = std::move(animator);
}

void DefaultShelfCustomizationLayer::setHidePlusMinusPropertyAnimator(
    std::shared_ptr<ui::ViewPropertyAnimator> animator) {
    hidePlusMinusPropertyAnimator_ = std::move(animator);
}

std::shared_ptr<KovaPriceView> DefaultShelfCustomizationLayer::getPriceView(const ui::Rect& /*frame*/) {
    return nullptr;
}

CurrencySymbolType DefaultShelfCustomizationLayer::priceCurrencySymbolType() const {
    return CurrencySymbolType::after;
}

std::string DefaultShelfCustomizationLayer::priceWithCurrencySymbol(const std::string& price) const {
    const auto symbol = PlatformCurrencySymbol();
    switch (priceCurrencySymbolType()) {
        case CurrencySymbolType::before:
            return symbol + price;
        case CurrencySymbolType::after:
            return price + symbol;
        case CurrencySymbolType::hidden:
            break;
    }
    return price;
}

ui::Float DefaultShelfCustomizationLayer::shelfVisibleItemsForNormalState() const { return 2.33; }
ui::Float DefaultShelfCustomizationLayer::shelfVisibleItemsForShortState() const { return 2.33; }

}  // namespace kartova
