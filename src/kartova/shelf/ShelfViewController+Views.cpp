#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

// The screen's view tree and its named constraints. Heights of the name (48), the brand (20)
// and their spacing (4) add up to the 72 points the name gap leaves for them above the price.

namespace kartova {

namespace {

constexpr double kShelfViewsNameHeight = 48;
constexpr double kShelfViewsBrandHeight = 20;
constexpr double kShelfViewsPriceHeight = 60;
constexpr double kShelfViewsSideInset = 16;
/// Above the strip's middle and height while they yield to the rich content panel.
constexpr float kShelfViewsHoldsStrip = 999;

template <typename T>
std::shared_ptr<T> shelfViewsAdd(ui::View& parent, const char* name, ShelfViewController& owner) {
    auto view = ui::View::make<T>();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(view);
    ui::outletsOf(owner).add("ShelfViewController", name, view);
    return view;
}

ShelfViewController::Outlet shelfViewsActive(ShelfViewController::Outlet constraint, float priority = ui::LayoutPriority::required) {
    constraint->setPriority(priority);
    constraint->setActive(true);
    return constraint;
}

void shelfViewsPinSides(ui::View& view, ui::View& root, double inset) {
    shelfViewsActive(view.leadingAnchor().constraintEqualTo(root.leadingAnchor(), inset));
    shelfViewsActive(root.trailingAnchor().constraintEqualTo(view.trailingAnchor(), inset));
}

}  // namespace

void ShelfViewController::buildViews() {
    auto& root = view();

    // The strip's area: the strip lies under the view that catches its touches.
    auto gestures = shelfViewsAdd<ui::View>(root, "shelfFakeGesturesView", *this);
    shelfFakeGesturesView = gestures;
    shelfViewsPinSides(*gestures, root, 0);
    shelfHeightConstants = shelfViewsActive(gestures->heightAnchor().constraintEqualToConstant(240));
    shelfCenterPosition = shelfViewsActive(gestures->centerYAnchor().constraintEqualTo(root.centerYAnchor(), 0));
    auto strip = ui::View::make<ShelfScrollView>();
    strip->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.insertSubviewBelow(strip, gestures.get());
    ui::outletsOf(*this).add("ShelfViewController", "shelfView", strip);
    shelfView = strip;
    ui::LayoutConstraint::activate({strip->topAnchor().constraintEqualTo(gestures->topAnchor()),
                                    strip->bottomAnchor().constraintEqualTo(gestures->bottomAnchor()),
                                    strip->leadingAnchor().constraintEqualTo(gestures->leadingAnchor()),
                                    strip->trailingAnchor().constraintEqualTo(gestures->trailingAnchor())});
    // Drag copies of tiles go right above this view.
    auto dragAnchor = ui::View::make<ui::View>();
    dragAnchor->setTag(ShelfScrollView::kDragCopyAnchorTag);
    dragAnchor->setUserInteractionEnabled(false);
    root.insertSubviewAbove(dragAnchor, strip.get());

    auto name = shelfViewsAdd<TopAlignedLabel>(root, "productNameLabel", *this);
    name->setNumberOfLines(2);
    name->setTextAlignment(ui::TextAlignment::center);
    productNameLabel = name;
    shelfViewsPinSides(*name, root, kShelfViewsSideInset);
    // The name hangs below the navigation bar's area.
    auto navigationArea = ui::View::make<ui::View>();
    navigationArea->setTranslatesAutoresizingMaskIntoConstraints(false);
    navigationArea->setUserInteractionEnabled(false);
    root.addSubview(navigationArea);
    shelfViewsActive(navigationArea->topAnchor().constraintEqualTo(root.topAnchor()));
    shelfViewsActive(navigationArea->leadingAnchor().constraintEqualTo(root.leadingAnchor()));
    shelfViewsActive(navigationArea->widthAnchor().constraintEqualToConstant(0));
    shelfViewsActive(navigationArea->heightAnchor().constraintEqualToConstant(LayoutConstants::navigationBarHeight()));
    productNameToTop = shelfViewsActive(name->topAnchor().constraintEqualTo(navigationArea->bottomAnchor(), 0));
    productNameToTopMin = name->topAnchor().constraintGreaterThanOrEqualTo(navigationArea->bottomAnchor(), 0);
    shelfViewsActive(name->heightAnchor().constraintEqualToConstant(kShelfViewsNameHeight));

    auto brand = shelfViewsAdd<ui::Label>(root, "productBrandLabel", *this);
    brand->setTextAlignment(ui::TextAlignment::center);
    productBrandLabel = brand;
    shelfViewsPinSides(*brand, root, kShelfViewsSideInset);
    shelfViewsActive(brand->topAnchor().constraintEqualTo(name->bottomAnchor(), 0));
    shelfViewsActive(brand->heightAnchor().constraintEqualToConstant(kShelfViewsBrandHeight));

    auto price = shelfViewsAdd<ui::View>(root, "productPriceContainerView", *this);
    productPriceContainerView = price;
    shelfViewsPinSides(*price, root, kShelfViewsSideInset);
    productBrandToPriceConstraint = shelfViewsActive(price->topAnchor().constraintEqualTo(brand->bottomAnchor(), 4));
    priceViewHeightLayout = shelfViewsActive(price->heightAnchor().constraintEqualToConstant(kShelfViewsPriceHeight));
    // The name gap keeps these consistent with the name's place; they only yield if not.
    priceToShelfConstraint =
        shelfViewsActive(gestures->topAnchor().constraintEqualTo(price->bottomAnchor(), 0), ui::LayoutPriority::defaultLow);
    shelfToPriceLayout = gestures->topAnchor().constraintGreaterThanOrEqualTo(price->bottomAnchor(), 0);

    auto availability = shelfViewsAdd<LabelFontToHeightDependant>(root, "productAvailabilityLabel", *this);
    availability->setTextAlignment(ui::TextAlignment::center);
    availability->setAlpha(0);
    productAvailabilityLabel = availability;
    shelfViewsPinSides(*availability, root, kShelfViewsSideInset);
    shelfViewsActive(availability->topAnchor().constraintEqualTo(price->bottomAnchor(), 2));
    shelfViewsActive(availability->heightAnchor().constraintEqualToConstant(18));

    maximumQuantityLabel = shelfViewsAdd<ui::Label>(root, "maximumQuantityLabel", *this);
    maximumQuantityLabel->setTextAlignment(ui::TextAlignment::center);
    maximumQuantityLabel->setAlpha(0);
    shelfViewsPinSides(*maximumQuantityLabel, root, kShelfViewsSideInset);
    shelfViewsActive(maximumQuantityLabel->topAnchor().constraintEqualTo(price->bottomAnchor(), 2));
    shelfViewsActive(maximumQuantityLabel->heightAnchor().constraintEqualToConstant(18));

    auto minus = shelfViewsAdd<ui::ImageView>(root, "minusImageView", *this);
    auto plus = shelfViewsAdd<ui::ImageView>(root, "plusImageView", *this);
    minusImageView = minus;
    plusImageView = plus;
    minusButtonPositionFromCenter = shelfViewsActive(minus->centerXAnchor().constraintEqualTo(gestures->centerXAnchor(), 0));
    plusButtonPositionFromCenter = shelfViewsActive(plus->centerXAnchor().constraintEqualTo(gestures->centerXAnchor(), 0));
    minusPlusWidth = shelfViewsActive(plus->widthAnchor().constraintEqualToConstant(44));
    // Drawn over the middle tile, on the strip's vertical middle where the strip takes their taps.
    for (const auto& button : {minus, plus}) {
        shelfViewsActive(button->centerYAnchor().constraintEqualTo(gestures->centerYAnchor(), 0));
        shelfViewsActive(button->heightAnchor().constraintEqualTo(plus->widthAnchor()));
    }
    shelfViewsActive(minus->widthAnchor().constraintEqualTo(plus->widthAnchor()));
    // Over the tiles but under the view that catches the strip's touches, which tells a tap on
    // them from one on the tiles.
    root.insertSubviewBelow(minus, gestures.get());
    root.insertSubviewBelow(plus, gestures.get());

    auto bottom = shelfViewsAdd<ui::View>(root, "bottomBarContainer", *this);
    bottomBarContainer = bottom;
    shelfViewsPinSides(*bottom, root, 0);
    // The bar's visible height: its full height shows it, 0 puts it just below the screen.
    bottomBarPosition = shelfViewsActive(root.bottomAnchor().constraintEqualTo(bottom->topAnchor(), 60));
    bottomBarHeight = shelfViewsActive(bottom->heightAnchor().constraintEqualToConstant(60));

    auto basket = ui::View::make<BasketView>();
    // Loaded in parts, the panel sets itself up in later parts.
    if (loadsInParts_) basket->setUpInSteps();
    basket->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(basket);
    ui::outletsOf(*this).add("ShelfViewController", "cartView", basket);
    cartView = basket;
    shelfViewsActive(basket->centerXAnchor().constraintEqualTo(root.centerXAnchor()));
    cartViewToBottom = shelfViewsActive(root.bottomAnchor().constraintEqualTo(basket->bottomAnchor(), 60));
    cartHeight = shelfViewsActive(basket->heightAnchor().constraintEqualToConstant(44));
    cartWidth = shelfViewsActive(basket->widthAnchor().constraintEqualToConstant(220));
    cartToShelfLayout =
        shelfViewsActive(basket->topAnchor().constraintEqualTo(gestures->bottomAnchor(), 0), ui::LayoutPriority::fittingSizeLevel);
    cartToShelfMin = basket->topAnchor().constraintGreaterThanOrEqualTo(gestures->bottomAnchor(), 0);
    // The drawer's position wins: opened, the basket panel rises over the foot of the strip
    // instead of being held below it with its buy button under the screen's edge.
    cartToShelfMin->setPriority(ui::LayoutPriority::defaultHigh);

    auto bubbles = shelfViewsAdd<ui::View>(root, "bubblesViewContainer", *this);
    bubblesViewContainer = bubbles;
    shelfViewsPinSides(*bubbles, root, 0);
    bubblesToBottomDistance = shelfViewsActive(root.bottomAnchor().constraintEqualTo(bubbles->bottomAnchor(), 104),
                                               ui::LayoutPriority::defaultHigh);
    bubblesHeightConstraint = shelfViewsActive(bubbles->heightAnchor().constraintEqualToConstant(80));
    cartToBubblesConnection = basket->topAnchor().constraintEqualTo(bubbles->bottomAnchor(), 0);
    cartToBubblesConnection->setPriority(ui::LayoutPriority::defaultLow);
    cartToBubblesConnectionMinLimit = basket->topAnchor().constraintGreaterThanOrEqualTo(bubbles->bottomAnchor(), -8);
    cartToBubblesConnectionMinLimit->setPriority(ui::LayoutPriority::defaultLow);
    cartToBubblesConnectionMaxLimit = basket->topAnchor().constraintLessThanOrEqualTo(bubbles->bottomAnchor(), 8);
    cartToBubblesConnectionMaxLimit->setPriority(ui::LayoutPriority::defaultLow);
    bubblesToShelfConnection = bubbles->topAnchor().constraintGreaterThanOrEqualTo(gestures->bottomAnchor(), 0);
    bubblesToShelfConnection->setPriority(ui::LayoutPriority::defaultLow);

    multiShelfButton = shelfViewsAdd<ui::Button>(root, "multiShelfButton", *this);
    {
        // The multi-shelf button opens the stacked shelves.
        std::weak_ptr<ui::ViewController> weakShelf = weak_from_this();
        multiShelfButton->addTarget(
            this,
            [weakShelf](ui::Control&) {
                if (const auto self = std::static_pointer_cast<ShelfViewController>(weakShelf.lock())) self->showHideMultiShelf();
            },
            ui::touchUpInside);
    }
    voiceButton = shelfViewsAdd<ui::Button>(root, "voiceButton", *this);
    // Containers stay left to right whatever the language, so the two buttons swap sides here, as
    // the navigation bar's sides do; each constant stays an inset from its screen edge.
    if (Utilities::isRTL()) {
        multiShelfLeading = shelfViewsActive(root.rightAnchor().constraintEqualTo(multiShelfButton->rightAnchor(), 12));
        microphoneButtonTralling = shelfViewsActive(voiceButton->leftAnchor().constraintEqualTo(root.leftAnchor(), 12));
    } else {
        multiShelfLeading = shelfViewsActive(multiShelfButton->leftAnchor().constraintEqualTo(root.leftAnchor(), 12));
        microphoneButtonTralling = shelfViewsActive(root.rightAnchor().constraintEqualTo(voiceButton->rightAnchor(), 12));
    }
    multiShelfButtonsHeight = shelfViewsActive(multiShelfButton->heightAnchor().constraintEqualToConstant(60));
    multiShelfButtonConnectionToBottomBar =
        shelfViewsActive(bottom->topAnchor().constraintEqualTo(multiShelfButton->bottomAnchor(), 8));
    microphoneToMultishelf = shelfViewsActive(voiceButton->centerYAnchor().constraintEqualTo(multiShelfButton->centerYAnchor()));
    for (const auto& button : {multiShelfButton, voiceButton}) {
        shelfViewsActive(button->widthAnchor().constraintEqualTo(multiShelfButton->heightAnchor()));
    }
    shelfViewsActive(voiceButton->heightAnchor().constraintEqualTo(multiShelfButton->heightAnchor()));
    auto nameView = shelfViewsAdd<ui::View>(root, "multiShlefCategoryNameView", *this);
    nameView->setHidden(true);
    multiShlefCategoryNameView = nameView;
    auto nameLabel = shelfViewsAdd<ui::Label>(*nameView, "multiShlefCategoryNameLabel", *this);
    multiShlefCategoryNameLabel = nameLabel;

    // Panels over the strip; each opens with its own Part.
    auto categories = shelfViewsAdd<ui::View>(root, "categoriesView", *this);
    categories->setHidden(true);
    categoriesView = categories;
    shelfViewsPinSides(*categories, root, 0);
    // The panel hangs under the bar, which rises by the panel's height when it opens: closed it
    // lies below the screen's edge.
    categoriesToBottomPanel = shelfViewsActive(categories->topAnchor().constraintEqualTo(bottom->bottomAnchor(), 0));
    categoriesHeight = shelfViewsActive(categories->heightAnchor().constraintEqualToConstant(300));

    auto barcode = shelfViewsAdd<ui::View>(root, "barCodeViewContainer", *this);
    barcode->setHidden(true);
    barCodeViewContainer = barcode;
    shelfViewsPinSides(*barcode, root, 0);
    barcodeToBottomBar = shelfViewsActive(bottom->topAnchor().constraintEqualTo(barcode->bottomAnchor(), 0));
    barCodeHeight = shelfViewsActive(barcode->heightAnchor().constraintEqualToConstant(200));

    auto info = shelfViewsAdd<ui::View>(root, "productInfoViewContainer", *this);
    info->setHidden(true);
    productInfoViewContainer = info;
    shelfViewsPinSides(*info, root, 0);
    // The constant is the drawer's raise above the bottom edge: 0 closed.
    productInfoViewPosition = shelfViewsActive(root.bottomAnchor().constraintEqualTo(info->topAnchor(), 0));
    productInfoViewHeight = shelfViewsActive(info->heightAnchor().constraintEqualToConstant(400));
    // Like the rich content panel's below: an open drawer lifts and shortens the strip, whose
    // middle and height yield only while it makes room.
    productInfoToShelfConnection = info->topAnchor().constraintGreaterThanOrEqualTo(gestures->bottomAnchor(), 12);
    productInfoToShelfConnection->setPriority(kShelfViewsHoldsStrip);
    productInfoToShelfConnection->setActive(true);
    productInfoStripBelowBrand = gestures->topAnchor().constraintGreaterThanOrEqualTo(brand->bottomAnchor(), 0);

    auto rich = shelfViewsAdd<ui::View>(root, "richContentView", *this);
    rich->setHidden(true);
    richContentView = rich;
    shelfViewsPinSides(*rich, root, 0);
    // The panel's top edge stands `richContentPosition` above the screen's bottom (negative:
    // below it); the panel is as tall as its full size, so growing only moves its top.
    richContentPosition =
        shelfViewsActive(root.bottomAnchor().constraintEqualTo(rich->topAnchor(), ShelfViewController::richContentClosedPosition()));
    shelfViewsActive(rich->heightAnchor().constraintEqualToConstant(ShelfViewController::richContentFullPosition()));
    // The panel keeps the strip above its top edge, and the strip stays below the price: they win
    // over the strip's middle and height only while the strip makes room for the panel (its
    // middle and height are required otherwise), so an open panel lifts and shortens the strip.
    richContentToShelfConnection = rich->topAnchor().constraintGreaterThanOrEqualTo(gestures->bottomAnchor(), 12);
    richContentToShelfConnection->setPriority(kShelfViewsHoldsStrip);
    shelfToBottom = root.bottomAnchor().constraintEqualTo(gestures->bottomAnchor(), 0);
    shelfToBottom->setPriority(kShelfViewsHoldsStrip);
    richContentStripBelowPrice = gestures->topAnchor().constraintGreaterThanOrEqualTo(price->bottomAnchor(), 0);

    root.bringSubviewToFront(bottom.get());
}

}  // namespace kartova
