#pragma once

#include "dispatch/Timer.hpp"
#include "kartova/launch/WalkThrough.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string_view>

namespace kartova {

/// Why a hand hint became due.
enum class HandWalkTroughTriggers { timer, addToCartAction };
std::string_view toString(HandWalkTroughTriggers trigger);

/// Which corner of the hand picture lies on the centre of a highlighted picture.
enum class ElementPositions { topLeft, topRight, bottomLeft, bottomRight, center };

/// What the view model asks of the shelf it serves.
class HandWalkThroughShelfViewModelDelegate {
public:
    virtual ~HandWalkThroughShelfViewModelDelegate() = default;
    /// Show the hint now.
    virtual void showWalkThrough() = 0;
    /// The shelf screen the hint goes over.
    virtual const ui::ViewController* walkThroughScreen() const = 0;
    /// Nothing (category browser, product info, basket, keyboard, ...) is open over the shelf.
    virtual bool isInNormalState() const = 0;
};

/// Decides when the shelf's hand hint is due: after ten seconds of shelf time (summed over
/// visits, the multi-shelf's included) without a drag into the basket, at most once per view
/// model and twice per installation ("handWalkThroughShowedCounter" in the "Data" store); a drag
/// retires it for good, a button add arms it for the next time the shelf comes on screen.
/// One counting timer at a time: starting again replaces (and stops) the previous one. Main
/// thread only.
class HandWalkThroughShelfViewModel : public std::enable_shared_from_this<HandWalkThroughShelfViewModel> {
public:
    static constexpr const char* kCounterKey = "handWalkThroughShowedCounter";
    static constexpr std::int64_t maximumShowinTimes = 2;
    static constexpr double seccondsBeforeShowing = 10.0;
    static constexpr double kArmedDelay = 0.5;

    virtual ~HandWalkThroughShelfViewModel();

    /// The shopper dragged a product onto the basket: never again.
    virtual void shouldNotShowAnymore();
    /// The shopper added a product with a button: show when the shelf next comes on screen.
    virtual void shouldShowWhenBackToNormal();
    /// A shelf screen is on screen: count on, or show an armed hint.
    virtual void startCounting();
    /// A shelf screen left the screen: pause counting.
    virtual void stopCounting();

    std::weak_ptr<HandWalkThroughShelfViewModelDelegate> delegate;
    HandWalkTroughTriggers trigger = HandWalkTroughTriggers::timer;
    bool shouldShow = true;
    bool timerCompleted = false;
    bool showedInThisSession = false;

    bool isCounting() const { return countingTimer_ && countingTimer_->isValid(); }

private:
    void showWalkThrough();
    void updateTimer();
    static std::int64_t counter();

    std::shared_ptr<dispatch::Timer> countingTimer_;
    double startTime_ = 0;
    double elapsed_ = 0;
};

/// The walk-through overlay with a hand that moves from the first highlighted picture (the
/// shelf's centre tile) to the others (the basket), `animateTimes` passes. Taps may end it once
/// `minimumSeeingTimes` passes were watched. Reports "hand_animation_shown" once with its
/// trigger, how long it was up and the launch count.
class HandWalkThrough : public WalkThrough {
public:
    static constexpr double kHandFadeSeconds = 0.5;
    static constexpr double kHandSlideSeconds = 1.5;

    const char* typeName() const override { return "HandWalkThrough"; }

    /// Makes the hand picture; call after setting `expandToSide` and `handInCorner`.
    virtual void setupUI();
    Producer startWalkThrought() override;
    void didFinish() override;

    std::shared_ptr<ui::ImageView> handImageView;
    bool expandToSide = true;
    ElementPositions handInCorner = ElementPositions::topLeft;
    ui::Size handSize;
    int animateTimes = 3;
    int minimumSeeingTimes = 1;
    HandWalkTroughTriggers triger = HandWalkTroughTriggers::timer;

private:
    ui::Point originTo(const ui::ImageView& element, ui::Size size) const;
    Producer handBegining();
    Producer showHand();
    Producer slideHandAnimation(int times);
};

}  // namespace kartova
