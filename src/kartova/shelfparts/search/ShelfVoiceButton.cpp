#include "kartova/shelfparts/search/ShelfVoiceButton.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/StoreLinks.hpp"

#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

ui::Transform3D shelfVoiceScale(double scale) { return ui::Transform3D::scale(scale, scale, 1); }

}  // namespace

ShelfVoiceButtonLayers::ShelfVoiceButtonLayers(const ui::Rect& frame) : ui::Button(frame) {
    setupButtonUI();
    initVibratingLayer(firstLayer, 0.25);
    initVibratingLayer(secondLayer, 0.35);
}

void ShelfVoiceButtonLayers::applyElement(const char* key) {
    ElementCustomization::setCustomization(*this, key, ui::controlStateNormal);
    // The button is a circle whatever corner the element gives.
    ThemeBindings::set_cornerRadius(*this, std::nullopt);
    layer().setCornerRadius(bounds().size.width / 2);
    // Its size and corner change while it pulses: a bitmap kept from an earlier size would be
    // stale.
    layer().setShouldRasterize(false);
}

void ShelfVoiceButtonLayers::setupButtonUI() {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    applyElement(keys::theme::ShelfView::voiceButton);
    imageView().setContentMode(ui::ContentMode::scaleAspectFit);
    setImageEdgeInsets({});
}

void ShelfVoiceButtonLayers::initVibratingLayer(std::shared_ptr<ui::Layer>& disc, double alpha) {
    if (!disc) {
        disc = ui::Layer::create();
        disc->setFrame(frame());
        const auto colour = ResourceManager::shared().UIColorBy(keys::theme::ShelfView::voiceButtonIndicateColor);
        disc->setBackgroundColor(colour.withAlpha(alpha));
        disc->setCornerRadius(layer().cornerRadius());
        layer().setMasksToBounds(false);
        return;
    }
    disc->setFrame(frame());
    disc->setCornerRadius(frame().size.width / 2);
}

void ShelfVoiceButtonLayers::reloadLayers(bool isFramesNeedToReload) {
    if (isFramesNeedToReload) {
        initVibratingLayer(firstLayer, 0.25);
        initVibratingLayer(secondLayer, 0.35);
    }
    layer().setCornerRadius(bounds().size.width / 2);
}

void ShelfVoiceButtonLayers::layoutSubviews() {
    ui::Button::layoutSubviews();
    reloadLayers(false);
}

void ShelfVoiceButtonLayers::scaleVibratingLayers(double level) {
    const double target = level / 1.5 + maxScale;
    double first = maxScale;
    double second = maxScale;
    if (target > maxScale) {
        first = std::min(target, 1.7);
        second = target * 1.3;
    }
    if (firstLayer) firstLayer->setTransform(shelfVoiceScale(first));
    if (secondLayer) secondLayer->setTransform(shelfVoiceScale(second));
}

void ShelfVoiceButtonLayers::activateAnimation() {
    applyElement(keys::theme::ShelfView::voiceButtonFilled);
    const auto scale = maxScale;
    ui::View::animate(scaleAnimSpeed, [this, scale] {
        setTransform(ui::AffineTransform::scale(scale, scale));
        if (firstLayer) firstLayer->setTransform(shelfVoiceScale(scale));
        if (secondLayer) secondLayer->setTransform(shelfVoiceScale(scale));
    });
}

void ShelfVoiceButtonLayers::deactivateAnimation() {
    const auto scale = normalScale;
    ui::View::animate(scaleAnimSpeed, [this, scale] {
        if (firstLayer) firstLayer->setTransform(shelfVoiceScale(scale));
        if (secondLayer) secondLayer->setTransform(shelfVoiceScale(scale));
        setTransform(ui::AffineTransform::scale(scale, scale));
        applyElement(keys::theme::ShelfView::voiceButton);
    });
}

ShelfVoiceButton::ShelfVoiceButton(const ui::Rect& frame) : ui::View(frame) {
    setupLayers();
    initLayouts();
    setAccessibility();
}

void ShelfVoiceButton::setupLayers() {
    const auto size = bounds().size;
    layers_ = ui::View::make<ShelfVoiceButtonLayers>(ui::Rect{0, 0, size.width, size.height});
    layers_->setCenter({size.width / 2, size.height / 2});
    addSubview(layers_);
    layer().insertSublayer(layers_->firstLayer, 0);
    layer().insertSublayer(layers_->secondLayer, 1);
    layer().setCornerRadius(size.width / 2);
}

void ShelfVoiceButton::initLayouts() {
    ui::LayoutConstraint::activate({
        layers_->centerYAnchor().constraintEqualTo(centerYAnchor()),
        layers_->centerXAnchor().constraintEqualTo(centerXAnchor()),
        layers_->heightAnchor().constraintEqualTo(heightAnchor()),
        layers_->widthAnchor().constraintEqualTo(widthAnchor()),
    });
}

void ShelfVoiceButton::setAccessibility() {
    if (StoreLinks::isFromAppStore()) return;
    setAccessibilityIdentifier("voiceButton");
    setAccessibilityElement(true);
}

void ShelfVoiceButton::addTarget(std::function<void()> action) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>([action = std::move(action)](ui::GestureRecognizer&) {
        if (action) action();
    });
    layers_->addGestureRecognizer(tap);
}

void ShelfVoiceButton::volumeLevel(double level) { layers_->scaleVibratingLayers(level); }
void ShelfVoiceButton::activate() { layers_->activateAnimation(); }
void ShelfVoiceButton::deactivate() { layers_->deactivateAnimation(); }

void ShelfVoiceButton::layoutSubviews() {
    ui::View::layoutSubviews();
    layers_->reloadLayers(true);
    // The inner button fills this view: its circle follows this view's size even before its
    // own layout has run.
    const auto radius = bounds().size.width / 2;
    layers_->layer().setCornerRadius(radius);
    layer().setCornerRadius(radius);
    for (const auto& disc : {layers_->firstLayer, layers_->secondLayer}) {
        if (!disc) continue;
        disc->setBounds({0, 0, bounds().size.width, bounds().size.height});
        disc->setPosition({bounds().size.width / 2, bounds().size.height / 2});
        disc->setCornerRadius(radius);
    }
}

}  // namespace kartova
