#pragma once

#include "dispatch/Timer.hpp"
#include "ui/views/View.hpp"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// What the buy button shows. The first three are the states in which a tap leads to buying.
enum class BuyButtonViewState { userIsAnonymous, allowToPurchase, allowPartially, notAllowToPurchase, inProgress,
                                maintenance, emptyCart };
const char* toString(BuyButtonViewState state);

/// Hears taps on the buy button.
class BuyButtonViewDelegate {
public:
    virtual ~BuyButtonViewDelegate() = default;
    virtual void buyButtonDidTouch() = 0;
};

/// The amounts a state shows, as "%.2f" texts; each derived text carries the currency symbol.
class DefaultBuyButtonViewDataModel {
public:
    DefaultBuyButtonViewDataModel(std::optional<std::string> sum, std::optional<std::string> diffrence,
                                  std::optional<std::string> minPriceValue)
        : sum(std::move(sum)), diffrence(std::move(diffrence)), minPriceValue(std::move(minPriceValue)) {}

    std::optional<std::string> sum;
    std::optional<std::string> diffrence;
    std::optional<std::string> minPriceValue;

    std::optional<std::string> sumWithSymbol() const { return withSymbol(sum); }
    std::optional<std::string> diffrenceWithSymbol() const { return withSymbol(diffrence); }
    std::optional<std::string> minPriceValueWithSymbol() const { return withSymbol(minPriceValue); }

private:
    static std::optional<std::string> withSymbol(const std::optional<std::string>& amount);
};

/// Base of the views that draw one state of the buy button: an inner container for the content,
/// a tap that reaches the button, and a repeating 4 s timer for the state's own text animation.
class DefaultBuyButtonStateView : public ui::View, public BuyButtonViewDelegate {
public:
    static constexpr double timeIntervalInFadingAnimation = 4.0;

    explicit DefaultBuyButtonStateView(const ui::Rect& frame);
    ~DefaultBuyButtonStateView() override;
    const char* typeName() const override { return "DefaultBuyButtonStateView"; }

    double animationDuration = 0.5;
    bool isAnimating = false;
    const std::shared_ptr<ui::View> containerView;
    /// The owning button; not owned.
    BuyButtonViewDelegate* delegate = nullptr;

    virtual void layoutcontainerView();
    /// Starts the periodic animation sending `tick` every 4 s (the first tick 4 s from now).
    virtual void startAnimationWith(std::function<void()> tick);
    virtual void startAnimation() {}
    virtual void stopAnimation();
    virtual void loadData(const std::shared_ptr<DefaultBuyButtonViewDataModel>& /*data*/) {}
    virtual void setupGestures();
    void buyButtonDidTouch() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<dispatch::Timer> timer_;
};

/// The strip at the foot of the basket: one of seven state views shown at a time, cross-faded
/// on a change, every tap handed to the delegate (which decides by `state`).
class DefaultBuyButtonView : public ui::View, public BuyButtonViewDelegate {
public:
    static constexpr double animationDuration = 0.2;

    explicit DefaultBuyButtonView(const ui::Rect& frame);
    const char* typeName() const override { return "DefaultBuyButtonView"; }

    /// The carts carousel; not owned (it owns the button).
    BuyButtonViewDelegate* delegate = nullptr;
    BuyButtonViewState state = BuyButtonViewState::notAllowToPurchase;

    std::shared_ptr<DefaultBuyButtonStateView> viewForUserIsAnonymous;
    std::shared_ptr<DefaultBuyButtonStateView> viewForAllowToPurchase;
    std::shared_ptr<DefaultBuyButtonStateView> viewForAllowPartially;
    std::shared_ptr<DefaultBuyButtonStateView> viewForNotAllowToPurchase;
    std::shared_ptr<DefaultBuyButtonStateView> viewForInProccess;
    std::shared_ptr<DefaultBuyButtonStateView> viewForMaintenanceState;
    std::shared_ptr<DefaultBuyButtonStateView> viewForEmptyCart;
    std::shared_ptr<DefaultBuyButtonStateView> currentView;

    virtual void initStateViews();
    virtual void layoutStateViews();
    virtual void changeState(BuyButtonViewState to, const std::shared_ptr<DefaultBuyButtonViewDataModel>& with,
                             bool animated);
    virtual void update(const std::shared_ptr<DefaultBuyButtonViewDataModel>& /*with*/) {}
    virtual void startAnimation();
    virtual void stopAnimation();
    void buyButtonDidTouch() override;
    void layoutSubviews() override;

    /// The state view that draws `state`.
    std::shared_ptr<DefaultBuyButtonStateView> viewFor(BuyButtonViewState state) const;

private:
    void show(const std::shared_ptr<DefaultBuyButtonStateView>& view,
              const std::shared_ptr<DefaultBuyButtonViewDataModel>& data, bool animated);
    void removeOtherStateViews();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
