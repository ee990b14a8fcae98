#include "kartova/elements/base/DefaultPreloaderView.hpp"

#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"

namespace kartova {

DefaultPreloaderView::DefaultPreloaderView() { setUp(); }

DefaultPreloaderView::DefaultPreloaderView(const ui::Rect& frame) : ui::View(frame) { setUp(); }

void DefaultPreloaderView::setUp() {
    configureUI();
    configureDotsView();
    startAnimation();
}

void DefaultPreloaderView::configureUI() {
    // Bound once the cover is placed (the binding needs its owner); applied now.
    setBackgroundColor(ResourceManager::shared().UIColorBy(keys::theme::PreloaderView::backgroundColor));
}

void DefaultPreloaderView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (backgroundBound_ || weak_from_this().expired()) return;
    backgroundBound_ = true;
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::PreloaderView::backgroundColor));
}

void DefaultPreloaderView::configureDotsView() {
    ThemeBindings::set_tintColor(*dotsView_, std::string(keys::theme::PreloaderView::dotsColor));
    dotsView_->padding = 0;
    addSubview(dotsView_);
}

void DefaultPreloaderView::startAnimation() { dotsView_->startAnimating(); }

void DefaultPreloaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutDotsView();
}

void DefaultPreloaderView::layoutDotsView() {
    constexpr ui::Float kSide = 30;
    const ui::Size size = bounds().size;
    const ui::Rect centred{size.width / 2 - kSide / 2, size.height / 2 - kSide / 2, kSide, kSide};
    dotsView_->setFrame(centred.integral());
    dotsView_->layoutIfNeeded();
}

}  // namespace kartova
