#include "kartova/launch/WalkThrough.hpp"

#include "foundation/Date.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "render/Renderer.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {

void WalkThrough::setUp(ui::ViewController& context, const std::vector<std::shared_ptr<ui::View>>& views) {
    setFrame({{0, 0}, context.view().bounds().size});
    setAlpha(0);
    setBackgroundColor(ui::Color{1, 1, 1, 0.8});
    for (const auto& shown : views) {
        if (!shown) continue;
        std::optional<ui::Rect> converted;
        if (const auto* parent = shown->superview()) converted = parent->convertRectTo(shown->frame(), &context.view());
        addSnapshot(*shown, converted);
    }
}

void WalkThrough::addSnapshot(ui::View& view, std::optional<ui::Rect> convertedFrame) {
    // The picture is drawn without the view's own transform; a view flipped for a right-to-left
    // layout is flipped again here unless its parent is flipped too.
    const auto size = view.bounds().size;
    std::shared_ptr<ui::Image> image;
    if (size.width > 0 && size.height > 0) image = render::snapshot(view);
    auto picture = ui::View::make<ui::ImageView>(convertedFrame.value_or(view.frame()));
    picture->setImage(image);
    const bool viewFlipped = view.transform().a == -1;
    const bool parentFlipped = view.superview() && view.superview()->transform().a == -1;
    if (viewFlipped != parentFlipped) {
        auto flipped = picture->transform();
        flipped.a = -1;
        picture->setTransform(flipped);
    }
    elements.push_back(picture);
    addSubview(picture);
}

// The closures below hold the overlay weakly: its running animations keep them on its own
// layer, and its signal observer keeps the caller's closures, so a strong hold would keep an
// overlay that left the screen mid-play alive for good.
WalkThrough::Producer WalkThrough::startAnimation() {
    const std::weak_ptr<WalkThrough> weak = std::static_pointer_cast<WalkThrough>(shared_from_this());
    return Producer([weak](const LifeObserver& observer, const rx::Lifetime&) {
        const auto self = weak.lock();
        if (!self || !self->superview()) {
            observer.sendCompleted();
            return;
        }
        self->signalObserver = observer;
        self->startTime = foundation::Date::now().secondsSince1970;
        // The veil takes touches while it fades, so a tap then neither falls through to the
        // screen below nor is lost.
        ui::View::animate(kFadeSeconds, 0, ui::animationAllowUserInteraction, [&self] { self->setAlpha(1); }, [weak](bool) {
            const auto self = weak.lock();
            if (!self || self->finishing_) return;  // gone, or dismissed during the fade-in
            self->scriptRun_ = self->startWalkThrought().observeOn(rx::QueueScheduler::main()).startWithCompleted([weak] {
                if (const auto self = weak.lock()) self->finish();
            });
        });
    });
}

WalkThrough::~WalkThrough() {
    // Going away mid-play: its runs and the caller's end here.
    if (scriptRun_) scriptRun_->dispose();
    if (hideRun_) hideRun_->dispose();
    if (signalObserver) signalObserver->sendInterrupted();
}

WalkThrough::Producer WalkThrough::startWalkThrought() {
    return Producer([](const LifeObserver& observer, const rx::Lifetime&) {
        Utilities::delay(kScriptSeconds, [observer] { observer.sendCompleted(); });
    });
}

WalkThrough::Producer WalkThrough::hideAnimation() {
    const std::weak_ptr<WalkThrough> weak = std::static_pointer_cast<WalkThrough>(shared_from_this());
    return Producer([weak](const LifeObserver& observer, const rx::Lifetime&) {
        const auto self = weak.lock();
        if (!self) return observer.sendInterrupted();
        ui::View::animate(kFadeSeconds, 0, ui::animationAllowUserInteraction, [&self] { self->setAlpha(0); },
                          [weak, observer](bool) {
            const auto self = weak.lock();
            if (!self) return observer.sendInterrupted();
            self->didFinish();
            observer.sendCompleted();
        });
    });
}

void WalkThrough::finish() {
    if (finishing_ || !signalObserver) return;
    finishing_ = true;
    const std::weak_ptr<WalkThrough> weak = std::static_pointer_cast<WalkThrough>(shared_from_this());
    hideRun_ = hideAnimation().observeOn(rx::QueueScheduler::main()).startWithCompleted([weak] {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto observer = std::exchange(self->signalObserver, std::nullopt)) observer->sendCompleted();
    });
}

void WalkThrough::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (superview() || !signalObserver) return;
    finishing_ = true;
    // The animations' completions hold the script's observers: ending them now lets the
    // script's chains go with the overlay.
    layer().removeAllAnimations();
    for (const auto& sub : subviews()) sub->layer().removeAllAnimations();
    if (const auto observer = std::exchange(signalObserver, std::nullopt)) observer->sendCompleted();
}

void WalkThrough::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    if (canHide && signalObserver) finish();
}

}  // namespace kartova
