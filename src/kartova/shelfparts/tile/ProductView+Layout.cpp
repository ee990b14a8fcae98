#include "kartova/shelfparts/tile/ProductView.hpp"

#include "kartova/util/Utilities.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controls/AnimatedImageView.hpp"
#include "ui/text/Label.hpp"

#include <cmath>

namespace kartova {
namespace {

constexpr double kProductViewLayoutHeroDuration = 0.6;

// Halves away from zero, four decimals.
double productViewLayoutRoundedScale(double value) { return std::round(value * 10000.0) / 10000.0; }

}  // namespace

void ProductView::recalculateContainerFrame(ui::Size newValue) {
    const double w = newValue.width;
    const double h = newValue.height;
    const bool rtl = Utilities::isRTL();
    const ui::Size promo{w / promoProportionToHeight, h / promoProportionToHeight};
    promoContainer->setFrame(ui::Rect{rtl ? w - promo.width : 0, 0, promo.width, promo.height});
    const ui::Size favorite{w / favoriteProportionToHeight, h / favoriteProportionToHeight};
    favoriteContainer->setFrame(ui::Rect{rtl ? 0 : w - favorite.width, 0, favorite.width, favorite.height});
    countLabel->setFrame(ui::Rect{w / 2 - 50, h / 2 - 50, 100, 100});
    averageWeightLabel_->setFrame(ui::Rect{0, countLabel->frame().maxY() - 3, w, 20});
    for (const auto* badge : {promoContainer.get(), favoriteContainer.get()}) {
        for (const auto& subview : badge->subviews()) subview->setFrame(ui::Rect{{0, 0}, badge->frame().size});
    }
    imageView->setFrame(ui::Rect{0, 0, w, h});
}

void ProductView::setFrame(const ui::Rect& modifyFrame, const ui::Rect& originalFrame) {
    const double base = originalFrame.size.width;
    const double mirror = Utilities::isRTL() ? -1 : 1;
    const ui::Point middle{modifyFrame.size.width / 2, modifyFrame.size.height / 2};
    ui::View::setFrame(modifyFrame);
    if (containerOriginalFrame.size.width == base) {
        const double s = productViewLayoutRoundedScale(modifyFrame.size.width / containerOriginalFrame.size.width);
        containerView_->setTransform(ui::AffineTransform::scale(mirror * s, s));
        containerView_->setCenter(middle);
        return;
    }
    if (containerView_->transform() == ui::AffineTransform::identity()) {
        recalculateContainerFrame(ui::Size{base, base});
        containerView_->setBounds(ui::Rect{containerView_->bounds().origin, {base, base}});
        containerView_->setCenter(middle);
        containerOriginalFrame = containerView_->bounds();
        return;
    }
    containerView_->setTransform(ui::AffineTransform::scale(mirror, 1));
    containerView_->setBounds(ui::Rect{containerView_->bounds().origin, {base, base}});
    containerView_->setCenter(middle);
    containerOriginalFrame = containerView_->bounds();
    recalculateContainerFrame(ui::Size{base, base});
    const double s = base == 0 ? 1 : productViewLayoutRoundedScale(modifyFrame.size.width / base);
    containerView_->setTransform(ui::AffineTransform::scale(mirror * s, s));
    containerView_->setCenter(middle);
}

void ProductView::setFrameForMultishelf(const ui::Rect& modifyFrame, const ui::Rect& originalFrame) {
    ui::View::setFrame(modifyFrame);
    containerView_->setFrame(ui::Rect{containerView_->frame().origin, originalFrame.size});
    const ui::Point middle{modifyFrame.size.width / 2, modifyFrame.size.height / 2};
    containerView_->setCenter(middle);
    containerOriginalFrame = containerView_->frame();
    recalculateContainerFrame(containerView_->frame().size);
    containerView_->setCenter(middle);
}

void ProductView::prepareHero(const char* position) {
    // "Central" in two centre ids, and a Cyrillic Es (U+0421) opening "Сontainer": the partners on
    // the other screens are spelled so.
    const std::string p(position);
    const bool centre = p == "Center";
    const std::vector<ui::TransitionModifier> modifiers{ui::TransitionModifier::forceNonFade(),
                                                        ui::TransitionModifier::duration(kProductViewLayoutHeroDuration),
                                                        ui::TransitionModifier::easeOut()};
    const std::pair<ui::View*, std::string> ids[] = {
        {imageView.get(), "Shelf" + p + "Image"},
        {countLabel.get(), "Shelf" + (centre ? std::string("Central") : p) + "Count"},
        {promoContainer.get(), "Shelf" + (centre ? std::string("Central") : p) + "Promo"},
        {favoriteContainer.get(), "Shelf" + p + "Favorite"},
        {this, "Shelf" + p + "View"},
        {containerView_.get(), "Shelf" + p + "\u0421ontainerView"},
    };
    for (const auto& [view, id] : ids) {
        if (!view) continue;
        ui::setSharedElementId(*view, id);
        ui::setTransitionModifiers(*view, modifiers);
    }
}

void ProductView::prepareHeroAsCenter() { prepareHero("Center"); }
void ProductView::prepareHeroAsLeft() { prepareHero("Left"); }
void ProductView::prepareHeroAsRight() { prepareHero("Right"); }

void ProductView::clearHeroIds() {
    for (ui::View* view : {static_cast<ui::View*>(imageView.get()), static_cast<ui::View*>(countLabel.get()),
                           promoContainer.get(), favoriteContainer.get(), static_cast<ui::View*>(this),
                           containerView_.get()}) {
        if (!view) continue;
        ui::setSharedElementId(*view, "");
        ui::setTransitionModifiers(*view, {});
    }
}

}  // namespace kartova
