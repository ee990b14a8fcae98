#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/keys/TextKeysProductInfo.hpp"
#include "kartova/keys/ThemeKeysProductInfo.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/ManagerFeedback.hpp"

#include "ui/views/Outlets.hpp"

namespace kartova {
namespace {

using BrenmoorActionsTheme = keys::theme::ActionsCell;

constexpr double kBrenmoorActionsSide = 44;
constexpr double kBrenmoorActionsGap = 8;

std::shared_ptr<ui::Button> brenmoorActionsIconButton() {
    auto button = ui::View::make<ui::Button>();
    button->setTitle(std::string(), ui::controlStateNormal);
    button->setTitle(std::string(), ui::controlStateSelected);
    button->setBackgroundColor(ui::Color::clear());
    return button;
}

}  // namespace

void BrenmoorActionsCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    addButton = ui::View::make<ui::Button>();
    ElementCustomization::setCustomization(*addButton, BrenmoorActionsTheme::addProductButtonEnabled, ui::controlStateNormal);
    ElementCustomization::setCustomization(*addButton, BrenmoorActionsTheme::addProductButtonDisabled, ui::controlStateDisabled);
    addButton->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                              : ui::SemanticContentAttribute::forceLeftToRight);
    ThemeBindings::_setTitle(*addButton, std::string(keys::text::ActionsCell::addToBasket), ui::controlStateNormal);
    const double s = Utilities::isRTL() ? -2 : 2;
    addButton->setImageEdgeInsets({0, -s, 0, s});
    addButton->setTitleEdgeInsets({0, s, 0, -s});

    shareButton = brenmoorActionsIconButton();
    ThemeBindings::_setImage(*shareButton, std::string(BrenmoorActionsTheme::shareButtonImage), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*shareButton, std::string(BrenmoorActionsTheme::shareButtonColor));

    favoriteButton = brenmoorActionsIconButton();
    ThemeBindings::_setImage(*favoriteButton, std::string(BrenmoorActionsTheme::addBookmark), ui::controlStateNormal);
    ThemeBindings::_setImage(*favoriteButton, std::string(BrenmoorActionsTheme::addedToBookmark), ui::controlStateSelected);
    ThemeBindings::set_tintColor(*favoriteButton, std::string(BrenmoorActionsTheme::bookmarkColor));

    panoramaButton = brenmoorActionsIconButton();
    ThemeBindings::_setImage(*panoramaButton, std::string(keys::theme::ProductPanoramicView::panoramaIconImage),
                             ui::controlStateNormal);
    ThemeBindings::_setImage(*panoramaButton, std::string(keys::theme::ProductPanoramicView::panoramaIconImage),
                             ui::controlStateSelected);
    ThemeBindings::set_tintColor(*panoramaButton, std::string(BrenmoorActionsTheme::bookmarkColor));

    for (const auto& button : {shareButton, favoriteButton, panoramaButton, addButton}) contentView()->addSubview(button);
    addButton->addTarget(this, [this](ui::Control&) { addTap(); }, ui::touchUpInside);
    favoriteButton->addTarget(this, [this](ui::Control&) { favoriteTap(); }, ui::touchUpInside);
    panoramaButton->addTarget(this, [this](ui::Control&) { panoramaTap(); }, ui::touchUpInside);

    auto& outlets = ui::outletsOf(*this);
    outlets.add(kNibName, "shareButton", shareButton);
    outlets.add(kNibName, "favoriteButton", favoriteButton);
    outlets.add(kNibName, "panoramaButton", panoramaButton);
    outlets.add(kNibName, "addButton", addButton);
    for (const auto& [button, name] : {std::pair{shareButton, "shareButton"}, {favoriteButton, "favoriteButton"},
                                       {panoramaButton, "panoramaButton"}, {addButton, "addButton"}}) {
        button->setAccessibilityIdentifier(std::string(kNibName) + "_" + name);
    }
}

void BrenmoorActionsCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double y = (bounds.size.height - kBrenmoorActionsSide) / 2;
    const bool rtl = Utilities::isRTL();
    // The icons sit at the leading edge, the add button fills the rest.
    double x = 0;
    for (const auto& button : {shareButton, favoriteButton, panoramaButton}) {
        const double left = rtl ? bounds.size.width - x - kBrenmoorActionsSide : x;
        button->setFrame({left, y, kBrenmoorActionsSide, kBrenmoorActionsSide});
        x += kBrenmoorActionsSide + kBrenmoorActionsGap;
    }
    const double addWidth = std::max(0.0, bounds.size.width - x);
    addButton->setFrame({rtl ? 0 : x, y, addWidth, kBrenmoorActionsSide});
}

std::shared_ptr<ProductInfoAddButtonProtocol> BrenmoorActionsCell::addButtonDelegate() {
    return std::shared_ptr<ProductInfoAddButtonProtocol>(shared_from_this(), static_cast<ProductInfoAddButtonProtocol*>(this));
}

void BrenmoorActionsCell::set(const std::string& productID) {
    if (productID == "-999") {
        favoriteButton->setEnabled(false);
        favoriteButton->setSelected(false);
        addButton->setEnabled(false);
        updatePanoramaButtonState(productID);
        setAccessibility();
        refreshFavoriteTint();
        return;
    }
    prdID = productID;
    const auto info = Manager::getUserRelatedInfo(prdID);
    const auto favorite = info ? info->favorite() : std::nullopt;
    favoriteButton->setSelected(favorite && favorite->isFavorite());
    favoriteButton->setEnabled(true);
    addButton->setEnabled(canAddProduct());
    updatePanoramaButtonState(prdID);
    setAccessibility();
    refreshFavoriteTint();
}

bool BrenmoorActionsCell::canAddProduct() const {
    const auto product = Manager::DBGetProductByID(prdID);
    return product && product->productInventoryAvailable() && product->productIsActive() && shouldChangeAddButtonState();
}

bool BrenmoorActionsCell::shouldChangeAddButtonState() const {
    std::int64_t quantity = 0;
    if (const auto cart = ActivationService::current()->findActive()) {
        for (const auto& line : cart->products()) {
            if (line.productId() == prdID) quantity = line.quantity();
        }
    }
    const auto product = Manager::DBGetProductByID(prdID);
    if (!product) return true;
    const auto maximum = product->productMaxQuantity();
    if (!maximum) return true;
    return quantity < *maximum;
}

void BrenmoorActionsCell::refreshAddButton() {
    // The whole test: the quantity alone would enable the button for an unavailable product.
    addButton->setEnabled(canAddProduct());
    setAccessibility();
}

void BrenmoorActionsCell::updatePanoramaButtonState(const std::string& productId) {
    const auto product = Manager::DBGetProductByID(productId);
    const auto variant = product ? product->productVariants().first() : std::nullopt;
    panoramaButton->setHidden(!(variant && variant->productVariantHas360()));
}

void BrenmoorActionsCell::setAccessibility() {
    favoriteButton->setAccessibilityElement(true);
    addButton->setAccessibilityElement(true);
    favoriteButton->setAccessibilityValue(favoriteButton->isSelected() ? "enabled" : "disabled");
    addButton->setAccessibilityValue(addButton->isEnabled() ? "enabled" : "disabled");
}

void BrenmoorActionsCell::refreshFavoriteTint() {
    ThemeBindings::set_tintColor(*favoriteButton, std::string(favoriteButton->isSelected() ? BrenmoorActionsTheme::bookmarkFilledColor
                                                                                          : BrenmoorActionsTheme::bookmarkColor));
}

void BrenmoorActionsCell::animateTap(ui::Button& button, std::function<void()> action) {
    Manager::generateFeedback(FeedbackType::medium);
    button.setTransform(ui::AffineTransform::identity());
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    ui::View::animate(0.1, 0, ui::animationAutoreverse, [&button] { button.setTransform(ui::AffineTransform::scale(0.8, 0.8)); },
                      [weakSelf, &button, action = std::move(action)](bool) {
                          if (!weakSelf.lock()) return;
                          button.setTransform(ui::AffineTransform::identity());
                          action();
                      });
}

void BrenmoorActionsCell::addTap() {
    animateTap(*addButton, [this] {
        if (const auto target = delegate.lock()) target->addProduct(CartEvent::Gesture::tapButton);
    });
}

void BrenmoorActionsCell::favoriteTap() {
    animateTap(*favoriteButton, [this] {
        if (prdID != "-999") {
            const bool isFavorite = !favoriteButton->isSelected();
            Manager::setFavorite(isFavorite, prdID, true);
            favoriteButton->setSelected(isFavorite);
            if (const auto target = delegate.lock()) target->favorite(isFavorite);
        }
        refreshFavoriteTint();
        setAccessibility();
    });
}

void BrenmoorActionsCell::panoramaTap() {
    animateTap(*panoramaButton, [this] {
        const auto layer = ShelfCustomizationLayer::current();
        if (const auto shelf = layer ? layer->shelf() : nullptr) shelf->presentProductPanoramic(prdID);
    });
}

}  // namespace kartova
