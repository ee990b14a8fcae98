#include "kartova/basket/DefaultBuyButtonView.hpp"

#include "kartova/basket/BuyButtonStateViews.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <vector>

namespace kartova {

const char* toString(BuyButtonViewState state) {
    switch (state) {
        case BuyButtonViewState::userIsAnonymous: return "userIsAnonymous";
        case BuyButtonViewState::allowToPurchase: return "allowToPurchase";
        case BuyButtonViewState::allowPartially: return "allowPartially";
        case BuyButtonViewState::notAllowToPurchase: return "notAllowToPurchase";
        case BuyButtonViewState::inProgress: return "inProgress";
        case BuyButtonViewState::maintenance: return "maintenance";
        case BuyButtonViewState::emptyCart: return "emptyCart";
    }
    return "";
}

std::optional<std::string> DefaultBuyButtonViewDataModel::withSymbol(const std::optional<std::string>& amount) {
    if (!amount) return std::nullopt;
    const auto layer = CustomizationLayer::current();
    const auto shelf =
        layer ? std::dynamic_pointer_cast<ShelfCustomizationLayer>(layer->shelfCustomizationLayer()) : nullptr;
    return shelf ? shelf->priceWithCurrencySymbol(*amount) : *amount;
}

// ---- State view base ----------------------------------------------------------------------------

DefaultBuyButtonStateView::DefaultBuyButtonStateView(const ui::Rect& frame)
    : ui::View(frame), containerView(ui::View::make<ui::View>()) {
    setupGestures();
    addSubview(containerView);
}

DefaultBuyButtonStateView::~DefaultBuyButtonStateView() {
    if (timer_) timer_->invalidate();
}

void DefaultBuyButtonStateView::setupGestures() {
    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { buyButtonDidTouch(); });
    addGestureRecognizer(tap);
}

void DefaultBuyButtonStateView::buyButtonDidTouch() {
    if (delegate) delegate->buyButtonDidTouch();
}

void DefaultBuyButtonStateView::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutcontainerView();
}

void DefaultBuyButtonStateView::layoutcontainerView() {
    const auto size = bounds().size;
    // On full-screen phones the content stays clear of the home indicator.
    const ui::Float bottom = Utilities::checkIphoneX() ? 20 : 0;
    containerView->setFrame({10, 0, size.width - 20, size.height - bottom});
}

void DefaultBuyButtonStateView::startAnimationWith(std::function<void()> tick) {
    if (isAnimating) return;
    if (timer_) timer_->invalidate();
    timer_ = dispatch::Timer::scheduled(timeIntervalInFadingAnimation, true,
                                        [tick = std::move(tick)](dispatch::Timer&) { tick(); });
    isAnimating = true;
}

void DefaultBuyButtonStateView::stopAnimation() {
    if (!isAnimating) return;
    if (timer_) timer_->invalidate();
    timer_.reset();
    isAnimating = false;
}

// ---- Button ---------------------------------------------------------------------------------------

DefaultBuyButtonView::DefaultBuyButtonView(const ui::Rect& frame) : ui::View(frame) {
    ThemeBindings::setT_backgroundColor(*this, std::string(ThemeManagerKeys::BasketView::buyButtonBackgroundColor));
    // Until the next theme update re-applies the bound colour.
    setBackgroundColor(ui::Color::rgb255(250, 250, 250));
    initStateViews();
    changeState(BuyButtonViewState::inProgress, nullptr, false);
    if (!StoreLinks::isFromAppStore()) {
        setAccessibilityElement(true);
        setAccessibilityIdentifier("buyButton");
    }
}

void DefaultBuyButtonView::initStateViews() {
    const ui::Rect frame = bounds();
    const auto prepare = [&](std::shared_ptr<DefaultBuyButtonStateView> view) {
        view->delegate = this;
        view->setAlpha(0);
        return view;
    };
    viewForUserIsAnonymous = prepare(ui::View::make<BuyButtonViewForUserIsAnonymousState>(frame));
    viewForAllowToPurchase = prepare(ui::View::make<BuyButtonViewForAllowToPurchaseState>(frame));
    viewForAllowPartially = prepare(ui::View::make<BuyButtonViewForAllowPartiallyState>(frame));
    viewForNotAllowToPurchase = prepare(ui::View::make<BuyButtonViewForNotAllowToPurchaseState>(frame));
    viewForInProccess = prepare(ui::View::make<BuyButtonViewForInProgressState>(frame));
    viewForMaintenanceState = prepare(ui::View::make<BuyButtonViewForMaintenanceState>(frame));
    viewForEmptyCart = prepare(ui::View::make<BuyButtonViewForEmptyCart>(frame));
}

std::shared_ptr<DefaultBuyButtonStateView> DefaultBuyButtonView::viewFor(BuyButtonViewState which) const {
    switch (which) {
        case BuyButtonViewState::userIsAnonymous: return viewForUserIsAnonymous;
        case BuyButtonViewState::allowToPurchase: return viewForAllowToPurchase;
        case BuyButtonViewState::allowPartially: return viewForAllowPartially;
        case BuyButtonViewState::notAllowToPurchase: return viewForNotAllowToPurchase;
        case BuyButtonViewState::inProgress: return viewForInProccess;
        case BuyButtonViewState::maintenance: return viewForMaintenanceState;
        case BuyButtonViewState::emptyCart: return viewForEmptyCart;
    }
    return nullptr;
}

void DefaultBuyButtonView::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutStateViews();
}

void DefaultBuyButtonView::layoutStateViews() {
    for (const auto& view : {viewForUserIsAnonymous, viewForAllowToPurchase, viewForAllowPartially,
                             viewForNotAllowToPurchase, viewForInProccess, viewForMaintenanceState, viewForEmptyCart}) {
        if (view) view->setFrame(bounds());
    }
}

void DefaultBuyButtonView::changeState(BuyButtonViewState to, const std::shared_ptr<DefaultBuyButtonViewDataModel>& with,
                                       bool animated) {
    if (to == state) {
        if (with && currentView) currentView->loadData(with);
        return;
    }
    state = to;
    show(viewFor(to), with, animated);
    // The last change wins: each removal looks at the children as they are when it runs.
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(animationDuration, [this, alive] {
        if (alive.lock()) removeOtherStateViews();
    });
}

void DefaultBuyButtonView::show(const std::shared_ptr<DefaultBuyButtonStateView>& view,
                                const std::shared_ptr<DefaultBuyButtonViewDataModel>& data, bool animated) {
    if (!view) return;
    view->loadData(data);
    view->setAlpha(0);
    addSubview(view);
    const auto previous = currentView;
    currentView = view;
    if (!animated) {
        view->setAlpha(1);
        view->startAnimation();
        return;
    }
    std::weak_ptr<DefaultBuyButtonStateView> weakView = view;
    ui::View::animate(animationDuration, [previous, view, weakView] {
        if (previous && previous != view) previous->setAlpha(0);
        ui::View::animate(
            animationDuration, [view] { view->setAlpha(1); },
            [weakView](bool) {
                if (const auto shown = weakView.lock()) shown->startAnimation();
            });
    });
}

void DefaultBuyButtonView::removeOtherStateViews() {
    std::vector<std::shared_ptr<DefaultBuyButtonStateView>> leaving;
    for (const auto& child : subviews()) {
        auto stateView = std::dynamic_pointer_cast<DefaultBuyButtonStateView>(child);
        if (stateView && stateView != currentView) leaving.push_back(stateView);
    }
    for (const auto& view : leaving) {
        view->stopAnimation();
        view->setAlpha(0);
        view->removeFromSuperview();
    }
}

void DefaultBuyButtonView::startAnimation() {
    if (currentView) currentView->startAnimation();
}

void DefaultBuyButtonView::stopAnimation() {
    if (currentView) currentView->stopAnimation();
}

void DefaultBuyButtonView::buyButtonDidTouch() {
    if (delegate) delegate->buyButtonDidTouch();
}

}  // namespace kartova
