#include "kartova/profile/KovaAddressCardCell.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>

namespace kartova {

namespace {
using Card = keys::theme::BottomCardViews::AddressCard;
}

KovaAddressCardCell::KovaAddressCardCell() : roundedView(ui::View::make<ui::View>()) { KovaAddressCardCell::setupUI(); }

KovaAddressCardCell::KovaAddressCardCell(const ui::Rect& frame)
    : ReusebleCell(frame), roundedView(ui::View::make<ui::View>()) {
    KovaAddressCardCell::setupUI();
}

KovaAddressCardCell::KovaAddressCardCell(FromNib nib) : ReusebleCell(nib), roundedView(ui::View::make<ui::View>()) {}

KovaAddressCardCell::~KovaAddressCardCell() {
    if (errorAnimationDelay) errorAnimationDelay(true);
}

void KovaAddressCardCell::setupUI() {
    padding = ProfileCards::devicePadding();
    setupRoundedView();
}

void KovaAddressCardCell::setupCell(const CardCellParams& params, bool /*forceUpdate*/) {
    isSelectedMode = ProfileCards::param<bool>(params, Constants::K_IS_SELECTED_MODE).value_or(true);
    setupUI();
}

void KovaAddressCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupRoundedView();
}

void KovaAddressCardCell::setupRoundedView() {
    const auto size = containerViewFrame.size;
    roundedView->setBackgroundColor(ui::Color::clear());
    roundedView->setFrame({{0, 0}, size});
    roundedView->setClipsToBounds(true);
    const ui::Float radius = std::min(size.width, size.height) / 5;
    auto mask = ui::ShapeLayer::create();
    mask->setPath(ui::Path::roundedRect(roundedView->bounds(), ui::Path::allCorners, radius));
    roundedView->layer().setMask(mask);
    // Below whatever a concrete card adds to the container afterwards.
    if (!roundedView->superview() && containerView) containerView->addSubview(roundedView);
}

void KovaAddressCardCell::setupErrorView() {
    if (errorView) return;
    errorView = ui::View::make<ui::View>(ui::Rect{{0, 0}, containerViewFrame.size});
    errorView->setAccessibilityIdentifier("KovaAddressCardCell_errorView");
    errorView->setBackgroundColor(ResourceManager::shared().UIColorBy(Card::errorViewBackgroundColor).withAlpha(0.9));
    errorView->setHidden(true);
    roundedView->addSubview(errorView);
    setupErrorLabel();
}

void KovaAddressCardCell::setupErrorLabel() {
    const auto size = containerViewFrame.size;
    auto label = ui::View::make<TopAlignedLabel>(ui::Rect{26, 40, size.width - 52, size.height - 40});
    label->setAccessibilityIdentifier("KovaAddressCardCell_errorLabel");
    label->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*label, std::string(Card::errorLabelTextFont));
    ThemeBindings::set_textColor(*label, std::string(Card::errorLabelTextColor));
    ThemeBindings::set_text(*label, std::string(keys::text::Profile::Address::addressErrorText));
    label->setNumberOfLines(0);
    label->setAdjustsFontSizeToFitWidth(true);
    if (errorView) errorView->addSubview(label);
}

void KovaAddressCardCell::showErrorView() {
    if (!errorView) setupErrorView();
    if (!errorView) return;
    // The overlay lives in the rounded background, which lies under the card's content: the
    // background comes up while the overlay shows and goes back under it when it is removed.
    if (containerView) containerView->bringSubviewToFront(roundedView.get());
    errorView->setHidden(false);
    if (errorAnimationDelay) errorAnimationDelay(true);
    std::weak_ptr<ui::View> weak = shared_from_this();
    errorAnimationDelay = Utilities::delay(kErrorVisibleSeconds, [weak] {
        if (auto self = std::static_pointer_cast<KovaAddressCardCell>(weak.lock())) {
            self->errorAnimationDelay = nullptr;
            self->removeErrorView();
        }
    });
}

void KovaAddressCardCell::removeErrorView() {
    if (!errorView) return;
    if (errorAnimationDelay) {
        auto cancel = std::move(errorAnimationDelay);
        errorAnimationDelay = nullptr;
        cancel(true);
    }
    auto overlay = errorView;
    std::weak_ptr<ui::View> weak = shared_from_this();
    ui::View::animate(
        kErrorFadeSeconds, [overlay] { overlay->setAlpha(0); },
        [weak, overlay](bool) {
            overlay->removeFromSuperview();
            auto self = std::static_pointer_cast<KovaAddressCardCell>(weak.lock());
            if (!self || self->errorView != overlay) return;
            self->errorView = nullptr;
            if (self->containerView) self->containerView->sendSubviewToBack(self->roundedView.get());
        });
}

}  // namespace kartova
