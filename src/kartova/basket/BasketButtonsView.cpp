#include "kartova/basket/BasketButtonsView.hpp"

#include "kartova/basket/CircleContactsView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/views/PropertyAnimator.hpp"

#include <string>

namespace kartova {

namespace {

using BasketKeys = ThemeManagerKeys::BasketView;

bool basketRowsHalvessa() { return ExtractedLogic::platformID() == PlatformId::halvessa; }

std::shared_ptr<ui::Button> basketRowButton(ui::StackView& stack, const char* image, const char* tint, bool share = false) {
    auto button = ui::View::make<ui::Button>();
    ThemeBindings::_setImage(*button, std::string(image), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*button, std::string(tint));
    button->imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    if (share) {
        button->setBackgroundColor(ui::Color::clear());
    } else {
        button->setImageEdgeInsets({0, 0, 0, 0});
    }
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    stack.addArrangedSubview(button);
    button->widthAnchor().constraintEqualTo(button->heightAnchor(), 1, 0)->setActive(true);
    return button;
}

std::shared_ptr<ui::StackView> basketRowStack(ui::View& row, double spacing) {
    auto stack = ui::View::make<ui::StackView>();
    stack->setAxis(ui::LayoutConstraintAxis::horizontal);
    stack->setAlignment(ui::StackViewAlignment::fill);
    stack->setSpacing(spacing);
    row.addSubview(stack);
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    stack->topAnchor().constraintEqualTo(row.topAnchor(), 0)->setActive(true);
    stack->bottomAnchor().constraintEqualTo(row.bottomAnchor(), 0)->setActive(true);
    stack->leadingAnchor().constraintEqualTo(row.leadingAnchor(), 0)->setActive(true);
    // A row given no width of its own is as wide as its visible buttons.
    auto trailing = stack->trailingAnchor().constraintEqualTo(row.trailingAnchor(), 0);
    trailing->setPriority(ui::LayoutPriority::defaultHigh);
    trailing->setActive(true);
    return stack;
}

void basketRowFadeIn(ui::View& row, ui::Button& button, bool enable) {
    const auto layer = CustomizationLayer::current();
    const auto shelf = std::dynamic_pointer_cast<ShelfCustomizationLayer>(layer ? layer->shelfCustomizationLayer() : nullptr);
    if (!shelf || !shelf->shouldShowLoadShelfButton()) return;
    ui::View::animate(0.25, 0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState, [&row, &button, enable] {
        button.setAlpha(1);
        if (enable) button.setEnabled(true);
        row.setNeedsLayout();
    });
}

}  // namespace

// ---- Left row -------------------------------------------------------------------------------------

std::shared_ptr<BasketLeftButtonsView> BasketLeftButtonsView::initView(BasketButtonsViewDelegate* delegate) {
    auto row = ui::View::make<BasketLeftButtonsView>();
    row->awakeFromNib();
    row->delegate = delegate;
    return row;
}

void BasketLeftButtonsView::awakeFromNib() {
    ui::View::awakeFromNib();
    mainStackView = basketRowStack(*this, spacing);
    addNewListOfProductsButtonLeftSide =
        basketRowButton(*mainStackView, BasketKeys::addNewListOfProductsImage, BasketKeys::showInShelfButtonColor);
    shareButton = basketRowButton(*mainStackView, BasketKeys::shareButtonImage, BasketKeys::shareButtonColor, true);
    contactsView = ui::View::make<CircleContactsView>();
    contactsView->setTranslatesAutoresizingMaskIntoConstraints(false);
    mainStackView->addArrangedSubview(contactsView);
    contactsView->widthAnchor().constraintEqualTo(contactsView->heightAnchor(), 1.75, 0)->setActive(true);
    closeButton = basketRowButton(*mainStackView, ThemeManagerKeys::BottomBar::arrowDownImage, BasketKeys::cartPickerButtonColor);
    addNewListOfProductsButtonLeftSide->setHidden(PlatformLoadToShelfButtonRightSide() || basketRowsHalvessa());
    shareButton->setHidden(!Manager::defaultsGetBool(Platform::Modules::K_Basket_Sharing_Support,
                                                     DataStorageIdentificators::platform, false));
    contactsView->setHidden(true);
    closeButton->setHidden(true);
    addNewListOfProductsButtonLeftSide->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->addNewListOfProducts(*addNewListOfProductsButtonLeftSide);
    }, ui::touchUpInside);
    closeButton->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->closeBasketView();
    }, ui::touchUpInside);
    if (!StoreLinks::isFromAppStore()) {
        addNewListOfProductsButtonLeftSide->setAccessibilityIdentifier("BasketLeftButtonsView_addNewListOfProductsButtonLeftSide");
        shareButton->setAccessibilityIdentifier("BasketLeftButtonsView_shareButton");
        contactsView->setAccessibilityIdentifier("BasketLeftButtonsView_contactsView");
        closeButton->setAccessibilityElement(true);
        closeButton->setAccessibilityIdentifier(std::string(Constants::accessibility::contentCloseButton));
    }
}

void BasketLeftButtonsView::showAddNewListOfProductsButton() {
    basketRowFadeIn(*this, *addNewListOfProductsButtonLeftSide, false);
}

void BasketLeftButtonsView::updateShareButton() {
    if (!delegate) return;
    const auto state = delegate->checkShareButtonEnabledHidden();
    const std::weak_ptr<ui::View> weak = shared_from_this();
    dispatch::MainQueue::shared().async([weak, this, state] {
        if (!weak.lock()) return;
        const double shareAlpha = state.hidden || state.shared ? 0 : (state.enabled ? 1 : 0.5);
        const double circlesAlpha = state.shared ? (state.enabled ? 1 : 0.5) : 0;
        const auto apply = [this, state, shareAlpha, circlesAlpha] {
            shareButton->setAlpha(shareAlpha);
            shareButton->setHidden(state.hidden || state.shared);
            contactsView->setHidden(!state.shared);
            contactsView->setAlpha(circlesAlpha);
        };
        ui::ViewPropertyAnimator::runningPropertyAnimator(
            0.3, 0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState,
            [this, state, apply] {
                apply();
                shareButton->setEnabled(state.enabled);
                contactsView->setEnabled(state.enabled);
                mainStackView->layoutIfNeeded();
            },
            [weak, apply](ui::ViewPropertyAnimator::Position) {
                if (weak.lock()) apply();
            });
    });
}

// ---- Right row ------------------------------------------------------------------------------------

std::shared_ptr<BasketRightButtonsView> BasketRightButtonsView::initView(BasketButtonsViewDelegate* delegate) {
    auto row = ui::View::make<BasketRightButtonsView>();
    row->awakeFromNib();
    row->delegate = delegate;
    return row;
}

void BasketRightButtonsView::awakeFromNib() {
    ui::View::awakeFromNib();
    mainStackView = basketRowStack(*this, spacing);
    addNewListOfProductsButton =
        basketRowButton(*mainStackView, BasketKeys::addNewListOfProductsImage, BasketKeys::showInShelfButtonColor);
    // Its picture and visibility belong to the row's layout, not to the code.
    loadToShelfButton = basketRowButton(*mainStackView, BasketKeys::replaceUnavaliableProductInBasketImage,
                                        BasketKeys::showInShelfButtonColor);
    loadToShelfButton->setHidden(true);
    cartPickerButton = basketRowButton(*mainStackView, BasketKeys::cartPickerButtonImage, BasketKeys::cartPickerButtonColor);
    closeButton = basketRowButton(*mainStackView, ThemeManagerKeys::BottomBar::arrowDownImage, BasketKeys::cartPickerButtonColor);
    const bool right = PlatformLoadToShelfButtonRightSide();
    addNewListOfProductsButton->setHidden(!right || basketRowsHalvessa());
    cartPickerButton->setHidden(basketRowsHalvessa());
    closeButton->setHidden(right || basketRowsHalvessa());
    addNewListOfProductsButton->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->addNewListOfProducts(*addNewListOfProductsButton);
    }, ui::touchUpInside);
    loadToShelfButton->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->loadBasketToShelf();
    }, ui::touchUpInside);
    cartPickerButton->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->showCartPicker(false, std::nullopt, true);
    }, ui::touchUpInside);
    closeButton->addTarget(this, [this](ui::Control&) {
        if (delegate) delegate->closeBasketView();
    }, ui::touchUpInside);
    if (!StoreLinks::isFromAppStore()) {
        addNewListOfProductsButton->setAccessibilityIdentifier("BasketRightButtonsView_addNewListOfProductsButton");
        cartPickerButton->setAccessibilityElement(true);
        cartPickerButton->setAccessibilityIdentifier(std::string(Constants::accessibility::cartPickerButton));
        closeButton->setAccessibilityElement(true);
        closeButton->setAccessibilityIdentifier(std::string(Constants::accessibility::closeButton));
    }
}

void BasketRightButtonsView::showAddNewListOfProductsButton() {
    basketRowFadeIn(*this, *addNewListOfProductsButton, true);
}

}  // namespace kartova
