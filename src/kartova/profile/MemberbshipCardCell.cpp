#include "kartova/profile/MemberbshipCardCell.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/layers/Layer.hpp"

#include <any>

namespace kartova {

namespace {

// The nib's design size: a card's proportions, the picture 8 points in from each edge.
constexpr ui::Rect kNibFrame{0, 0, 260, 164};
constexpr ui::Float kPictureMargin = 8;

}  // namespace

void MemberbshipCardCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = ui::View::make<MemberbshipCardCell>(ReusebleCell::FromNib{});
        cell->setFrame(kNibFrame);
        cell->initContainerView();
        cell->containerView->setBackgroundColor(ui::Color::white());
        cell->backgroundImageView = ui::View::make<ui::ImageView>(kNibFrame.inset(
            {kPictureMargin, kPictureMargin, kPictureMargin, kPictureMargin}));
        cell->backgroundImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        cell->backgroundImageView->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        cell->backgroundImageView->setAccessibilityIdentifier("MemberbshipCardCell_backgroundImageView");
        cell->addSubview(cell->backgroundImageView);
        return cell;
    });
}

void MemberbshipCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    // The shadow goes on the cell, not on its container, which only rounds its corners.
    ViewExtensions::setCardView(*this, cornerRadius, 2, {0.5, 1.0}, 0.35f, ui::Color::black());
    if (containerView) containerView->layer().setCornerRadius(cornerRadius);
}

}  // namespace kartova
