#pragma once

#include "kartova/elements/base/DotsIndicatorView.hpp"

#include <memory>

namespace kartova {

/// A full-size cover over something that loads: the themed background with a 30-point dots
/// indicator centred on it, pulsing from creation until the owner removes the cover.
class DefaultPreloaderView : public ui::View {
public:
    DefaultPreloaderView();
    explicit DefaultPreloaderView(const ui::Rect& frame);

    const char* typeName() const override { return "DefaultPreloaderView"; }

    const std::shared_ptr<DotsIndicatorView>& dotsView() const { return dotsView_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

protected:
    virtual void configureUI();
    virtual void configureDotsView();
    virtual void startAnimation();
    virtual void layoutDotsView();

private:
    void setUp();
    bool backgroundBound_ = false;
    std::shared_ptr<DotsIndicatorView> dotsView_ = std::make_shared<DotsIndicatorView>(ui::Rect{});
};

}  // namespace kartova
