#include "kartova/launch/HandWalkThrough.hpp"

#include "foundation/Date.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/keys/ThemeKeysLaunch.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/ImageView.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

namespace {

// The store's answer for a missing number.
constexpr std::int64_t kHandHintNoValue = -999;
// The launch count the start-up keeps in the "Data" store.
constexpr const char* kHandHintLaunchesKey = "numberOfLaunches";

double handHintNow() { return foundation::Date::now().secondsSince1970; }

}  // namespace

std::string_view toString(HandWalkTroughTriggers trigger) {
    return trigger == HandWalkTroughTriggers::addToCartAction ? "addtocart_action" : "timer";
}

// --- When -----------------------------------------------------------------------------------

HandWalkThroughShelfViewModel::~HandWalkThroughShelfViewModel() {
    if (countingTimer_) countingTimer_->invalidate();
}

std::int64_t HandWalkThroughShelfViewModel::counter() {
    return Manager::defaultsGetInt(kCounterKey, DataStorageIdentificators::data);
}

void HandWalkThroughShelfViewModel::startCounting() {
    const auto shown = counter();
    shouldShow = shown < maximumShowinTimes && !showedInThisSession;
    if (!shouldShow) return;
    const std::weak_ptr<HandWalkThroughShelfViewModel> weak = weak_from_this();
    if (timerCompleted) {
        Utilities::delay(kArmedDelay, [weak] {
            if (const auto model = weak.lock()) model->showWalkThrough();
        });
        return;
    }
    // Coming on screen again without having left (the panorama closing) must not leave a
    // second timer running.
    if (countingTimer_) countingTimer_->invalidate();
    startTime_ = handHintNow() - elapsed_;
    countingTimer_ = dispatch::Timer::scheduled(1.0, true, [weak](dispatch::Timer& timer) {
        if (const auto model = weak.lock()) {
            model->updateTimer();
        } else {
            timer.invalidate();
        }
    });
}

void HandWalkThroughShelfViewModel::stopCounting() {
    if (!shouldShow || !isCounting()) return;
    elapsed_ = handHintNow() - startTime_;
    countingTimer_->invalidate();
}

void HandWalkThroughShelfViewModel::updateTimer() {
    if (!shouldShow || timerCompleted) return;
    if (handHintNow() - startTime_ < seccondsBeforeShowing) return;
    timerCompleted = true;
    stopCounting();
    showWalkThrough();
}

void HandWalkThroughShelfViewModel::showWalkThrough() {
    const auto shelf = delegate.lock();
    if (!shelf) return;
    const auto* window = ui::Application::shared().keyWindow();
    auto* top = window ? getTopViewController(ui::rootViewController(*window)) : nullptr;
    // Only over the shelf itself with nothing open on it; otherwise it waits, armed, for the
    // shelf's next appearance.
    if (!top || top != shelf->walkThroughScreen() || !shelf->isInNormalState()) return;
    const auto shownSoFar = counter();
    Manager::defaultsSave(Json(shownSoFar == kHandHintNoValue ? 1 : shownSoFar + 1), kCounterKey,
                          DataStorageIdentificators::data);
    shelf->showWalkThrough();
    showedInThisSession = true;
}

void HandWalkThroughShelfViewModel::shouldNotShowAnymore() {
    Manager::defaultsSave(Json(maximumShowinTimes), kCounterKey, DataStorageIdentificators::data);
    shouldShow = false;
    timerCompleted = false;
    if (countingTimer_) countingTimer_->invalidate();
}

void HandWalkThroughShelfViewModel::shouldShowWhenBackToNormal() {
    trigger = HandWalkTroughTriggers::addToCartAction;
    shouldShow = !showedInThisSession;
    timerCompleted = true;
}

// --- The hand --------------------------------------------------------------------------------

void HandWalkThrough::setupUI() {
    const auto image = ResourceManager::shared().UIImageBy(keys::theme::HandWalkTrough::image, true);
    if (!image) return;
    ui::Size size = image->size();
    if (expandToSide && !elements.empty() && handInCorner != ElementPositions::center && size.width > 0) {
        // Wide enough to reach from the tile's centre to the right edge, same proportions.
        const ui::Float gap = bounds().width() - elements.front()->frame().midX() - size.width;
        if (gap > 0) size = {size.width + gap, size.height / size.width * (size.width + gap)};
    }
    const ui::Point origin = elements.empty() ? ui::Point{0, 0} : originTo(*elements.front(), size);
    handSize = size;
    handImageView = ui::View::make<ui::ImageView>(ui::Rect{origin, size});
    handImageView->setImage(image);
    handImageView->setAlpha(0);
    addSubview(handImageView);
}

ui::Point HandWalkThrough::originTo(const ui::ImageView& element, ui::Size size) const {
    const ui::Float mx = element.frame().midX();
    const ui::Float my = element.frame().midY();
    switch (handInCorner) {
        case ElementPositions::topLeft: return {mx, my};
        case ElementPositions::topRight: return {mx - size.width, my};
        case ElementPositions::bottomLeft: return {mx - size.width, my - size.height};
        case ElementPositions::bottomRight: return {mx, my - size.height};
        case ElementPositions::center: break;
    }
    return {mx - size.width / 2, my - size.height / 2};
}

WalkThrough::Producer HandWalkThrough::startWalkThrought() {
    if (!handImageView || handImageView->superview() != this) {
        return Producer([](const LifeObserver& observer, const rx::Lifetime&) { observer.sendCompleted(); });
    }
    return slideHandAnimation(animateTimes).observeOn(rx::QueueScheduler::main());
}

// The script's closures hold the overlay weakly: the running animations keep them (on the
// overlay's own layers), so a strong hold would keep an overlay that left the screen alive for
// good. An overlay that is gone ends the script where it stands, interrupting it: a run that is
// only let go of is never ended and keeps its chain.
WalkThrough::Producer HandWalkThrough::handBegining() {
    const std::weak_ptr<HandWalkThrough> weak = std::static_pointer_cast<HandWalkThrough>(shared_from_this());
    return Producer([weak](const LifeObserver& observer, const rx::Lifetime&) {
        const auto self = weak.lock();
        if (!self || self->elements.empty()) {
            observer.sendCompleted();
            return;
        }
        const double fade = self->handImageView->alpha() != 0 ? kHandFadeSeconds : 0;
        ui::View::animate(fade, [&self] { self->handImageView->setAlpha(0); }, [weak, observer](bool) {
            const auto self = weak.lock();
            if (!self) return observer.sendInterrupted();
            if (self->isFinishing()) {
                observer.sendCompleted();
                return;
            }
            auto frame = self->handImageView->frame();
            frame.origin = self->originTo(*self->elements.front(), self->handSize);
            self->handImageView->setFrame(frame);
            self->showHand().startWithCompleted([observer] { observer.sendCompleted(); });
        });
    });
}

WalkThrough::Producer HandWalkThrough::showHand() {
    const std::weak_ptr<HandWalkThrough> weak = std::static_pointer_cast<HandWalkThrough>(shared_from_this());
    return Producer([weak](const LifeObserver& observer, const rx::Lifetime&) {
        const auto self = weak.lock();
        if (!self) return observer.sendInterrupted();
        ui::View::animate(kHandFadeSeconds, [&self] { self->handImageView->setAlpha(1); },
                          [observer](bool) { observer.sendCompleted(); });
    });
}

WalkThrough::Producer HandWalkThrough::slideHandAnimation(int times) {
    const std::weak_ptr<HandWalkThrough> weak = std::static_pointer_cast<HandWalkThrough>(shared_from_this());
    return Producer([weak, times](const LifeObserver& observer, const rx::Lifetime&) {
        const auto self = weak.lock();
        if (!self) return observer.sendInterrupted();
        // A permitted tap has started the fade-out: the script stops where it is.
        if (self->isFinishing()) {
            observer.sendCompleted();
            return;
        }
        self->handBegining().startWithCompleted([weak, times, observer] {
            const auto endOfPass = [weak, times, observer] {
                const auto self = weak.lock();
                if (!self) return observer.sendInterrupted();
                if (times <= 1 || self->isFinishing()) {
                    observer.sendCompleted();
                    return;
                }
                self->canHide = (self->animateTimes - (times - 1)) >= self->minimumSeeingTimes;
                self->slideHandAnimation(times - 1).startWithCompleted([observer] { observer.sendCompleted(); });
            };
            const auto self = weak.lock();
            if (!self) return observer.sendInterrupted();
            if (self->elements.size() < 2) {
                endOfPass();
                return;
            }
            // Every later picture is a target; the pass goes on once, after the last move.
            for (std::size_t i = 1; i < self->elements.size(); ++i) {
                const auto target = self->originTo(*self->elements[i], self->handSize);
                const bool last = i + 1 == self->elements.size();
                ui::View::animate(
                    kHandSlideSeconds,
                    [&self, target] {
                        auto frame = self->handImageView->frame();
                        frame.origin = target;
                        self->handImageView->setFrame(frame);
                    },
                    [endOfPass, last](bool) {
                        if (last) endOfPass();
                    });
            }
        });
    });
}

void HandWalkThrough::didFinish() {
    const auto launches = Manager::defaultsGetInt(kHandHintLaunchesKey, DataStorageIdentificators::data);
    const Json params{{"back_type", std::string(toString(triger))},
                      {"duration", handHintNow() - startTime},
                      {"session_numer", launches == kHandHintNoValue ? 0 : launches}};
    if (const auto events = KovaEventManager::current()) events->handAnimationShown(params);
}

}  // namespace kartova
