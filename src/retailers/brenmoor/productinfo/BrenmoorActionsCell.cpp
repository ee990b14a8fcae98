#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/productinfo/ShareLinks.hpp"
#include "kartova/keys/TextKeysProductInfo.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysProductInfo.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/util/ManagerFeedback.hpp"

#include "dispatch/MainQueue.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/Outlets.hpp"

#include <charconv>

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

// The shortest decimal form that reads back exactly, with at least one fractional digit
// (ten is "10.0").
std::string brenmoorActionsPriceText(double price) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, price);
    std::string written(text, result.ptr);
    if (written.find_first_of(".eEn") == std::string::npos) written += ".0";
    return written;
}

// The share sheet over the screen the shopper sees in the SDK's window; nothing without one.
void brenmoorActionsPresentShareSheet(std::vector<ui::ActivityItem> items) {
    auto* window = ui::Application::shared().keyWindow();
    auto* visible = window ? topViewController(*window) : nullptr;
    if (!visible) return;
    visible->present(std::make_shared<ui::ActivityViewController>(std::move(items),
                                                                  std::vector<std::shared_ptr<ui::Activity>>{}),
                     true);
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
    shareButton->addTarget(this, [this](ui::Control&) { shareTap(); }, ui::touchUpInside);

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
        // Only over the shelf the shopper sees: another screen on top keeps the tap to itself.
        auto* window = ui::Application::shared().keyWindow();
        if (auto* shelf = dynamic_cast<ShelfViewController*>(window ? topViewController(*window) : nullptr)) {
            shelf->presentProductPanoramic(prdID);
        }
    });
}

void BrenmoorActionsCell::shareTap() {
    animateTap(*shareButton, [this] { shareProduct(); });
}

void BrenmoorActionsCell::shareProduct() {
    const auto product = Manager::DBGetProductByID(prdID);
    if (!product) {
        Utilities::print("Current product is nil");
        return;
    }
    auto& resources = ResourceManager::shared();
    std::vector<ui::ActivityItem> items;
    if (Manager::defaultsGetBool(Platform::Modules::K_SharedLink_Support, DataStorageIdentificators::platform, false)) {
        items.push_back(ui::ActivityItem::makeURL(ShareLinks::generateProductShareLink(prdID)));
    } else {
        const auto variant = product->productVariants().first();
        if (const auto price = variant ? variant->productVariantInventoryPrice() : std::nullopt) {
            items.push_back(ui::ActivityItem::makeText(
                resources.LocalizedStringBy(keys::text::ProductInfoView::RatingCell::activitiesItemsPrefix) +
                PlatformCurrencySymbol() + " " + brenmoorActionsPriceText(*price)));
        }
    }
    items.push_back(ui::ActivityItem::makeText(
        resources.LocalizedStringBy(keys::text::ProductInfoView::RatingCell::shareProducShareText) + "'" +
        product->productName() + "'"));
    if (const auto events = KovaEventManager::current()) events->productInfoShare(Json{{"product_id", prdID}});

    const auto urls = product->imageURL(1);
    const auto imageURL = urls ? urls->imageURL : std::nullopt;
    if (!imageURL || imageURL->empty()) {
        brenmoorActionsPresentShareSheet(std::move(items));
        return;
    }
    // The sheet waits for the picture; one that cannot be fetched leaves the texts to share.
    KVImageDownloader::downloadImage(*imageURL, std::nullopt, true)
        .observeOn(rx::QueueScheduler::main())
        .startWithResult([items](const auto& result) mutable {
            if (result.isSuccess()) {
                items.push_back(ui::ActivityItem::makeImage(std::const_pointer_cast<ui::Image>(result.value().image)));
            }
            brenmoorActionsPresentShareSheet(std::move(items));
        });
}

}  // namespace kartova
