#include "kartova/profile/PreferencesCardView.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layers/Path.hpp"

namespace kartova {

PreferencesCardView::PreferencesCardView() : PreferencesCardView(ui::Rect{}) {}

PreferencesCardView::PreferencesCardView(const ui::Rect& frame) : ui::View(frame) {
    initCardStyle();
    initCardImageView();
}

void PreferencesCardView::layoutSubviews() {
    ui::View::layoutSubviews();
    initCardStyle();
    initCardImageView();
}

void PreferencesCardView::initCardStyle() {
    setBackgroundColor(cardColor);
    auto& card = layer();
    card.setCornerRadius(18);
    card.setShadowColor(ui::Color::black());
    card.setShadowOpacity(0.2);
    card.setShadowOffset({1.1, 1.1});
    // The shadow's outline sits 2 points lower than the card.
    const ui::Rect outline{bounds().origin.x, bounds().origin.y + 2, frame().width(), frame().height()};
    card.setShadowPath(ui::Path::roundedRect(outline, card.cornerRadius()));
    card.setMasksToBounds(false);
}

void PreferencesCardView::initCardImageView() {
    const ui::Size size{bounds().width() / kImageShrink, bounds().height() / kImageShrink};
    if (!cardImage) {
        cardImage = ui::View::make<ui::ImageView>(ui::Rect{{0, 0}, size});
        addSubview(cardImage);
    } else {
        cardImage->setFrame({cardImage->frame().origin, size});
    }
    cardImage->setCenter({frame().width() / 2, frame().height() / 2});
    cardImage->setContentMode(ui::ContentMode::scaleAspectFit);
}

}  // namespace kartova
