#include "kartova/signin/KovaLoginScreen.hpp"

#include "kartova/signin/ContinueView.hpp"

namespace kartova {

KovaLoginScreen::KovaLoginScreen() = default;
KovaLoginScreen::~KovaLoginScreen() = default;

ContinueView& KovaLoginScreen::continueView() {
    if (!continueView_) {
        auto bar = ui::View::make<ContinueView>();
        // The bar lives as long as the screen; its action must not keep the screen alive.
        bar->initView([this] { continueViewDidTouch(); });
        continueView_ = bar;
        configure(*bar);
    }
    return *continueView_;
}

}  // namespace kartova
