// The shelf's part in the hand hint: it drives the view model from its appearances and basket
// adds, and builds and removes the overlay when the hint is due.
#include "kartova/basket/BasketView.hpp"
#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "reactive/Scheduler.hpp"

namespace kartova {

namespace {

// The shelf as the view model sees it, held weakly: the view model outlives nothing.
class ShelfHandHintDelegate final : public HandWalkThroughShelfViewModelDelegate {
public:
    explicit ShelfHandHintDelegate(std::weak_ptr<ShelfViewController> shelf) : shelf_(std::move(shelf)) {}
    void showWalkThrough() override {
        if (const auto shelf = shelf_.lock()) shelf->showWalkThrough();
    }
    const ui::ViewController* walkThroughScreen() const override { return shelf_.lock().get(); }
    bool isInNormalState() const override {
        const auto shelf = shelf_.lock();
        return shelf && shelf->currentState() == ShelfViewControllerState::normalState;
    }

private:
    std::weak_ptr<ShelfViewController> shelf_;
};

}  // namespace

void ShelfViewController::startWalkThroughTimer() {
    if (!walkThroughViewModel) walkThroughViewModel = std::make_shared<HandWalkThroughShelfViewModel>();
    if (!walkThroughDelegate_) {
        walkThroughDelegate_ =
            std::make_shared<ShelfHandHintDelegate>(std::dynamic_pointer_cast<ShelfViewController>(weak_from_this().lock()));
    }
    walkThroughViewModel->delegate = walkThroughDelegate_;
    walkThroughViewModel->startCounting();
}

void ShelfViewController::stopWalkThroughTimer() {
    if (walkThroughViewModel) walkThroughViewModel->stopCounting();
}

void ShelfViewController::handHintProductAdded(bool fromButton) {
    if (!walkThroughViewModel) return;
    if (fromButton) {
        walkThroughViewModel->shouldShowWhenBackToNormal();
    } else {
        walkThroughViewModel->shouldNotShowAnymore();
    }
}

void ShelfViewController::showWalkThrough() {
    std::vector<std::shared_ptr<ui::View>> highlighted;
    if (const auto strip = shelfView.lock()) highlighted.push_back(strip->viewFor(strip->centerProductIndex));
    if (const auto basket = cartView.lock()) highlighted.push_back(basket);
    auto overlay = WalkThrough::make<HandWalkThrough>(*this, highlighted);
    overlay->expandToSide = true;
    overlay->handInCorner = ElementPositions::topLeft;
    overlay->animateTimes = 3;
    // No tap ends it before the first pass is over.
    overlay->canHide = false;
    // The report says why it came: the timer or an add by button.
    if (walkThroughViewModel) overlay->triger = walkThroughViewModel->trigger;
    overlay->setupUI();
    view().addSubview(overlay);
    // Held weakly: the overlay keeps this observer until it completes.
    overlay->startAnimation().observeOn(rx::QueueScheduler::main()).startWithCompleted(
        [weak = std::weak_ptr<HandWalkThrough>(overlay)] {
            if (const auto shown = weak.lock()) shown->removeFromSuperview();
        });
}

}  // namespace kartova
