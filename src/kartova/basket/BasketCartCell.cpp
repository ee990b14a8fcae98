#include "kartova/basket/BasketCartCell.hpp"

#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/SharedBasketInvitation.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "reactive/Scheduler.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kartova {

namespace {

using BasketPageTheme = ThemeManagerKeys::BasketView;
constexpr const char* kBasketPageAddedCounter = "numberOfProductsAddedToShelf";
constexpr const char* kBasketPagePending = "pending";
// A swipe is a mostly horizontal move of at least this many points.
constexpr ui::Float kBasketPageSwipeDistance = 30;

bool basketPageValid(const std::optional<Cart>& cart) { return cart && !cart->isInvalidated(); }

}  // namespace

BasketCartCell::BasketCartCell() = default;

BasketCartCell::~BasketCartCell() {
    if (collectionView) {
        collectionView->setDataSource(nullptr);
        collectionView->setDelegate(nullptr);
    }
    if (cartNameLabel) cartNameLabel->setDelegate(nullptr);
}

// ---- Cart ------------------------------------------------------------------------------------------

void BasketCartCell::setBasket(const Cart& cart) {
    if (basketPageValid(basket_)) {
        // Baskets not yet on the server all have the server id -1: the local key tells them apart.
        needUpdate = cart.cartId() != basket_->cartId() || cart.uniqLocalId() != basket_->uniqLocalId();
        if (!needUpdate) {
            basket_ = cart;
            return;
        }
    } else {
        needUpdate = true;
    }
    cartCalulator = std::make_shared<BasicCartCalculatorEngine>(cart);
    basket_ = cart;
}

std::vector<CartProduct> BasketCartCell::products() const {
    auto carts = CartsManager::current();
    if (!basketPageValid(basket_) || !carts) return {};
    return carts->productsArray(*basket_);
}

bool BasketCartCell::isPending() const {
    return basketPageValid(basket_) && basket_->permissionId() == kBasketPagePending;
}

// ---- Builders ------------------------------------------------------------------------------------

void BasketCartCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    initCollectionView();
    initCartNameLabel();
    initPendingShareView();
    containerView->layer().setCornerRadius(cornerRadius);
    // The page stands on the carousel as a card: its shadow lies on the page, outside the
    // container that clips the tiles to its rounded corners.
    ViewExtensions::addPlatformCardShadow(*this);
    containerView->setClipsToBounds(true);
}

void BasketCartCell::initCartNameLabel() {
    const auto page = pageFrame().size;
    const ui::Rect frame{16, 6, page.width - 32, 0.1 * bounds().size.height};
    if (!cartNameLabel) {
        cartNameLabel = ui::View::make<ui::TextField>(frame);
        ThemeBindings::set_font(*cartNameLabel, std::string(BasketPageTheme::CartPickerView::basketNameLabelTextFont));
        cartNameLabel->setPlaceholder(
            ResourceManager::shared().LocalizedStringBy(LocalizeManagerKeys::SupportingViews::BasketView::cartNameLabel));
        cartNameLabel->setTextAlignment(ui::TextAlignment::center);
        cartNameLabel->setUserInteractionEnabled(true);
        cartNameLabel->setReturnKeyType(ui::ReturnKeyType::done);
        addSubview(cartNameLabel);
        cartNameLabel->setDelegate(this);
        // The name sits in a light box of its own, so the shopper sees it can be renamed; while
        // it is edited the box takes an outline, so that the shopper sees what the keyboard
        // writes into. Whoever is the field's delegate, the field itself says when editing begins
        // and ends. The box is drawn behind the field, whose ends reach into the card's rounded
        // corners.
        cartNameBox = ui::View::make<ui::View>();
        cartNameBox->setUserInteractionEnabled(false);
        cartNameBox->setBackgroundColor(ui::Color::white(0.94));
        cartNameBox->layer().setBorderColor(ui::Color::white(0.62));
        if (auto* holder = cartNameLabel->superview()) holder->insertSubviewBelow(cartNameBox, cartNameLabel.get());
        const auto look = [box = std::weak_ptr<ui::View>(cartNameBox)](ui::Control& control) {
            auto* field = dynamic_cast<ui::TextField*>(&control);
            const auto shown = box.lock();
            if (!field || !shown) return;
            const bool editing = field->isEditing();
            shown->layer().setBorderWidth(editing ? 1 : 0);
            shown->setBackgroundColor(editing ? ui::Color::white(0.97) : ui::Color::white(0.94));
        };
        cartNameLabel->addTarget(this, look, ui::editingDidBegin | ui::editingDidEnd);
    }
    cartNameLabel->setFrame(frame);
    cartNameLabel->setCenter({page.width / 2, cartNameLabel->center().y});
    placeCartNameBox();
    if (!StoreLinks::isFromAppStore()) {
        cartNameLabel->setAccessibilityElement(true);
        cartNameLabel->setAccessibilityIdentifier("cartName");
    }
}

void BasketCartCell::placeCartNameBox() {
    if (!cartNameBox || !cartNameLabel) return;
    const ui::Rect field = cartNameLabel->frame();
    const ui::Float r = field.height() / 2;
    // The card's rounded outline, where the field lies (in the card's container).
    const ui::Rect card = containerView ? containerView->bounds() : bounds();
    const ui::Float corner = cornerRadius;
    // The box's ends keep as far from the card's rounded corners as its top keeps from the
    // card's top: the centre of each rounded end lies at least r + that gap inside the corner's
    // curve, or beside the curve when it cannot.
    const ui::Float gap = std::max<ui::Float>(0, field.minY() - card.minY());
    const ui::Float reach = corner - r - gap;
    const ui::Float below = corner - (field.minY() - card.minY() + r);
    ui::Float start = field.minX();
    if (below > 0) {
        const ui::Float across = reach > below ? std::sqrt(reach * reach - below * below) : 0;
        start = std::max(start, card.minX() + corner - across - r);
    }
    const ui::Float inset = std::min(start - field.minX(), std::max<ui::Float>(0, field.width() / 2 - r));
    cartNameBox->setFrame({field.minX() + inset, field.minY(), field.width() - 2 * inset, field.height()});
    cartNameBox->layer().setCornerRadius(r);
    // The name is written between the box's rounded ends, not out over them onto the card.
    const ui::Float margin = inset + r / 2;
    for (const bool left : {true, false}) {
        const auto& side = left ? cartNameLabel->leftView() : cartNameLabel->rightView();
        auto spacer = side ? side : ui::View::make<ui::View>();
        spacer->setUserInteractionEnabled(false);
        spacer->setFrame({0, 0, margin, field.height()});
        if (side) continue;
        if (left) {
            cartNameLabel->setLeftView(spacer);
            cartNameLabel->setLeftViewMode(ui::TextFieldViewMode::always);
        } else {
            cartNameLabel->setRightView(spacer);
            cartNameLabel->setRightViewMode(ui::TextFieldViewMode::always);
        }
    }
}

void BasketCartCell::initCartStatusLabel() {
    if (!cartNameLabel) return;
    const auto page = pageFrame().size;
    ui::Rect frame = cartNameLabel->frame();
    frame.origin.y += cartNameLabel->frame().maxY() + 2;
    if (!cartStatusLabel) {
        cartStatusLabel = ui::View::make<ui::Label>(frame);
        ThemeBindings::set_font(*cartStatusLabel,
                                std::string(BasketPageTheme::CartPickerView::basketStatusLabelTextFont));
        cartStatusLabel->setTextAlignment(ui::TextAlignment::center);
        addSubview(cartStatusLabel);
    }
    cartStatusLabel->setFrame(frame);
    cartStatusLabel->setCenter({page.width / 2, cartStatusLabel->center().y});
    if (!StoreLinks::isFromAppStore()) cartStatusLabel->setAccessibilityIdentifier("cartStatus");
}

void BasketCartCell::initEmptyBasketView() {
    if (emptyBasketView) return;
    const ui::Rect rect = containerView->bounds();
    emptyBasketView = ui::View::make<ui::View>(rect);
    emptyBasketView->setBackgroundColor(ui::Color::clear());
    emptyBasketView->setHidden(true);
    containerView->addSubview(emptyBasketView);
    containerView->sendSubviewToBack(emptyBasketView.get());
    initEmptyBasketContent(rect);
}

void BasketCartCell::initEmptyBasketContent(const ui::Rect& r) {
    if (!emptyBasketView || !emptyBasketView->subviews().empty()) return;
    emptyBasketStackView = ui::View::make<ui::StackView>(ui::Rect{16, r.size.height / 4, r.size.width - 16, r.size.height / 2});
    emptyBasketStackView->setAxis(ui::LayoutConstraintAxis::vertical);
    emptyBasketStackView->setDistribution(ui::StackViewDistribution::fill);
    emptyBasketStackView->setAlignment(ui::StackViewAlignment::center);
    emptyBasketStackView->setSpacing(8);
    emptyBasketStackView->setBackgroundColor(ui::Color::clear());
    emptyBasketView->addSubview(emptyBasketStackView);

    auto image = ui::View::make<ui::ImageView>();
    ThemeBindings::set_image(*image, std::string(BasketPageTheme::CartPickerView::emptyBasketImage));
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    image->heightAnchor().constraintLessThanOrEqualToConstant(r.size.height / 2)->setActive(true);
    emptyBasketStackView->addArrangedSubview(image);

    // The hint only until the shopper has ever added a product.
    if (!emptyBasketLabel && Manager::defaultsGetInt(kBasketPageAddedCounter, DataStorageIdentificators::data) <= 0) {
        emptyBasketLabel = ui::View::make<ui::Label>();
        ThemeBindings::set_text(*emptyBasketLabel, std::string(LocalizeManagerKeys::BasketView::emptyBasket));
        ThemeBindings::set_font(*emptyBasketLabel, std::string(BasketPageTheme::CartPickerView::emptyBasketTextFont));
        ThemeBindings::set_textColor(*emptyBasketLabel,
                                     std::string(BasketPageTheme::CartPickerView::emptyBasketTextColor));
        emptyBasketLabel->setContentCompressionResistancePriority(1000, ui::LayoutConstraintAxis::vertical);
        emptyBasketLabel->setTextAlignment(ui::TextAlignment::center);
        emptyBasketLabel->setNumberOfLines(0);
        emptyBasketStackView->addArrangedSubview(emptyBasketLabel);
    }
}

void BasketCartCell::showHideEmptyBasket(bool show) {
    if (!emptyBasketView) return;
    if (show && emptyBasketLabel &&
        Manager::defaultsGetInt(kBasketPageAddedCounter, DataStorageIdentificators::data) >= 1) {
        emptyBasketLabel->removeFromSuperview();
        emptyBasketLabel.reset();
    }
    emptyBasketView->setAlpha(show ? 1 : 0);
    emptyBasketView->setHidden(!show);
}

void BasketCartCell::initTapGesure() {
    if (tapGesure) return;
    tapGesure = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { didTap(); });
    tapGesure->setCancelsTouchesInView(false);
    addGestureRecognizer(tapGesure);
}

void BasketCartCell::initSwipeGesure() {
    if (swipeGesture) return;
    swipeGesture = std::make_shared<ui::PanGestureRecognizer>([this](ui::GestureRecognizer& gesture) {
        if (gesture.state() == ui::GestureRecognizer::State::ended) swipeEnded(static_cast<ui::PanGestureRecognizer&>(gesture));
    });
    swipeGesture->setCancelsTouchesInView(false);
    // A quick swipe is a swipe; a held tile is a drag the grid's layout follows.
    if (const auto layout = std::dynamic_pointer_cast<RAReorderableLayout>(flowLayout); layout && layout->panGesture) {
        swipeGesture->requireToFail(layout->longPress);
        swipeGesture->requireToFail(layout->panGesture);
    }
    addGestureRecognizer(swipeGesture);
}

void BasketCartCell::swipeEnded(ui::PanGestureRecognizer& pan) {
    const ui::Point move = pan.translationIn(this);
    if (std::abs(move.x) < kBasketPageSwipeDistance || std::abs(move.x) < 2 * std::abs(move.y)) return;
    const ui::Point end = pan.locationIn(this);
    // The swipe is judged where it started.
    didSwipe({end.x - move.x, end.y - move.y}, move.x > 0 ? 1 : -1);
}

// ---- Gestures -------------------------------------------------------------------------------------

void BasketCartCell::didTap() {
    if (!basketPageValid(basket_) || isPending()) return;
    if (!delegate) return;
    if (const auto panel = BasketView::of(*this); panel && panel->basketEngineView &&
                                                  panel->basketEngineView->isCartPickerOpen) {
        delegate->basketNeedHidePicker();
    }
}

void BasketCartCell::didSwipe(const ui::Point& location, int direction) {
    // An invitation not yet accepted is not the shopper's to edit.
    if (isPending() || !collectionView) return;
    // The grid's bounds origin is its scroll offset, so this is a content point.
    const ui::Point inContent = collectionView->convertPointFrom(location, this);
    const auto indexPath = collectionView->indexPathForItem(inContent);
    if (!indexPath) return;
    auto* tile = dynamic_cast<BasketItemCollectionCell*>(collectionView->cellForItem(*indexPath));
    if (!tile) return;
    const std::string productID = tile->prdID;
    const ui::Float offset = direction * LayoutConstants::mainScreenWidth();
    auto weakTile = std::weak_ptr<ui::View>(tile->shared_from_this());
    removeProduct(productID, true);
    if (delegate) delegate->basketDidRemoveProduct(productID);
    ui::View::animate(
        0.5,
        [weakTile, offset] {
            if (auto view = weakTile.lock()) view->setTransform(ui::AffineTransform::translation(offset, 0));
        },
        [weakTile](bool) {
            if (auto view = weakTile.lock()) view->setAlpha(0);
        });
}

bool BasketCartCell::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void BasketCartCell::reloadData() { loadDataFromDB(false); }

}  // namespace kartova

namespace kartova {

// ---- Invitation ---------------------------------------------------------------------------------------

void BasketCartCell::initPendingShareView() {
    // It lives in the card, so it takes the card's size.
    const auto page = containerView ? containerView->bounds().size : bounds().size;
    const ui::Rect frame{0, topSpacer - 5, page.width, page.height - topSpacer - 15};
    if (pendingShareView) {
        pendingShareView->setFrame(frame);
        return;
    }
    pendingShareView = ui::View::make<BasketPendingShareView>(frame);
    pendingShareView->setAccessibilityIdentifier("BasketCartCell_pendingShareView");
    pendingShareView->delegate = this;
    // Above the grid and the name field; made transparent for carts that are the shopper's own.
    if (containerView) containerView->addSubview(pendingShareView);
}

void BasketCartCell::acceptInvite(LoadingButton& button) {
    if (!basketPageValid(basket_) || !isPending()) return;
    const std::weak_ptr<bool> alive = alive_;
    const Cart cart = *basket_;
    // One answer at a time: the button comes back only if the accept fails.
    button.setEnabled(false);
    const std::weak_ptr<ui::View> weakButton = button.weak_from_this();
    SharedBasketInvitation::accept(cart.cartId())
        .start(rx::Observer<rx::Unit, KovaError>({
            .failed =
                [weakButton](const KovaError&) {
                    if (const auto view = std::dynamic_pointer_cast<ui::Control>(weakButton.lock())) view->setEnabled(true);
                },
            .completed =
                [this, alive, cart, weakButton] {
                    if (const auto view = std::dynamic_pointer_cast<ui::Control>(weakButton.lock())) view->setEnabled(true);
                    if (!alive.lock()) return;
                    if (const auto activation = ActivationService::current()) activation->setActive(cart);
                    loadDataFromDB(true);
                },
        }));
}

void BasketCartCell::declineInvite(LoadingButton& /*button*/) {
    if (!delegate) return;
    auto* panel = BasketView::of(*this);
    if (!panel || !panel->basketEngineView) return;
    panel->basketEngineView->removeBasket(true, std::nullopt);
}

}  // namespace kartova
