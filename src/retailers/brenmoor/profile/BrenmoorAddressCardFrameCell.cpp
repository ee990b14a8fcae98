#include "retailers/brenmoor/profile/BrenmoorAddressCardFrameCell.hpp"

#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <vector>

namespace kartova {

namespace {

using BrenmoorCard = keys::theme::BottomCardViews::AddressCard;

void eraseEvery(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

CheckMarkState markFor(AddressCardState state) {
    switch (state) {
        case AddressCardState::active: return CheckMarkState::success;
        case AddressCardState::noDelivery: return CheckMarkState::warning;
        case AddressCardState::inactive: break;
    }
    return CheckMarkState::empty;
}

}  // namespace

BrenmoorAddressCardFrameCell::BrenmoorAddressCardFrameCell() { setupUI(); }

BrenmoorAddressCardFrameCell::BrenmoorAddressCardFrameCell(const ui::Rect& frame) : KovaAddressCardCell(frame) {
    setupUI();
}

std::optional<std::pair<std::string, std::string>> BrenmoorAddressCardFrameCell::locationTexts(
    const std::optional<std::string>& location) {
    if (!location) return std::nullopt;
    std::string text = *location;
    eraseEvery(text, "POINT(");
    eraseEvery(text, ")");
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto blank = text.find(' ', start);
        const auto end = blank == std::string::npos ? text.size() : blank;
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    return std::pair{parts.front(), parts.back()};
}

// --- Building ----------------------------------------------------------------------------------

void BrenmoorAddressCardFrameCell::build() {
    initSnapShotImageView();
    initNameContainer();
    setupAddressLabel();
    initCheckMarkView();
}

void BrenmoorAddressCardFrameCell::setupUI() {
    KovaAddressCardCell::setupUI();
    initCardStyle();
    build();
    if (!StoreLinks::isFromAppStore()) {
        const std::string type = typeName();
        snapShotImageView->setAccessibilityIdentifier(type + "_snapShotImageView");
        addressLabel->setAccessibilityIdentifier(type + "_addressLabel");
        checkMarkView->setAccessibilityIdentifier(type + "_checkMarkView");
    }
    updateBackgroundColor();
}

void BrenmoorAddressCardFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaAddressCardCell::applyAttribute(attribute);
    initSnapShotImageView();
    initNameContainer();
    setupAddressLabel();
    initCardStyle();
    initCheckMarkView();
    updateBackgroundColor();
}

void BrenmoorAddressCardFrameCell::initCardStyle() {
    if (containerView) ViewExtensions::addPlatformCardShadow(*containerView);
    setBackgroundColor(ui::Color::clear());
}

void BrenmoorAddressCardFrameCell::initSnapShotImageView() {
    const auto frame = roundedView->frame();
    if (!snapShotImageView) {
        snapShotImageView = ui::View::make<ui::ImageView>();
        snapShotImageView->setContentMode(ui::ContentMode::scaleAspectFill);
        snapShotImageView->setClipsToBounds(true);
        snapShotImageView->setBackgroundColor(ui::Color::clear());
        roundedView->addSubview(snapShotImageView);
    }
    snapShotImageView->setFrame({0, 0, frame.width(), frame.height() * 2.75 * 0.25});
}

void BrenmoorAddressCardFrameCell::initNameContainer() {
    if (!snapShotImageView) return;
    const auto frame = roundedView->frame();
    const ui::Float snapshotHeight = snapShotImageView->frame().height();
    const ui::Float below = frame.height() - snapshotHeight;
    if (!nameContainer) {
        nameContainer = ui::View::make<ui::View>();
        ThemeBindings::setT_backgroundColor(*nameContainer, std::string(BrenmoorCard::addressCardBackgroundColor));
        nameContainer->setClipsToBounds(true);
        roundedView->addSubview(nameContainer);
        // The map covers the strip's upper half.
        roundedView->bringSubviewToFront(snapShotImageView.get());
    }
    nameContainer->setFrame({0.1, snapShotImageView->frame().maxY() - below, frame.width() - 0.2, 2 * below});
    ViewExtensions::dropShadow(*nameContainer, ui::Color::black(), 0.5f, {0, 0}, 5, true, true);
}

void BrenmoorAddressCardFrameCell::setupAddressLabel() {
    if (!nameContainer || !snapShotImageView) return;
    const ui::Float stripWidth = nameContainer->frame().width();
    const ui::Float snapshotHeight = snapShotImageView->frame().height();
    const ui::Float width = stripWidth * 3 * 0.25 - padding;
    if (!addressLabel) {
        addressLabel = ui::View::make<ui::Label>();
        ThemeBindings::set_textColor(*addressLabel, std::string(BrenmoorCard::activeAddressCardNameLabelTextColor));
        ThemeBindings::set_font(*addressLabel, std::string(BrenmoorCard::addressCardNameLabelTextFont));
        addressLabel->setTextAlignment(ui::TextAlignment::center);
        addressLabel->setAdjustsFontSizeToFitWidth(true);
        addressLabel->setNumberOfLines(0);
        addressLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        nameContainer->addSubview(addressLabel);
    }
    addressLabel->setFrame({(stripWidth - width) * 0.5, snapshotHeight * 0.5 - padding, width, snapshotHeight * 0.5 - padding});
}

void BrenmoorAddressCardFrameCell::initCheckMarkView() {
    const auto frame = roundedView->frame();
    const ui::Float mark = frame.height() / 6;
    if (!checkMarkView) {
        checkMarkView = ui::View::make<CheckMarkView>();
        roundedView->addSubview(checkMarkView);
    }
    // The carousel mirrors its cards' order right to left, and the mark its corner with it.
    const ui::Float x = Utilities::isRTL() ? 0.5 * mark : frame.width() - 1.5 * mark;
    checkMarkView->setFrame({x, 0.5 * mark, mark, mark});
    checkMarkView->padding = 0.3 * checkMarkView->bounds().width();
    checkMarkView->lineWidth = 2;
}

// --- Data --------------------------------------------------------------------------------------

void BrenmoorAddressCardFrameCell::setupCell(const CardCellParams& params, bool forceUpdate) {
    isSelectedMode = ProfileCards::param<bool>(params, Constants::K_IS_SELECTED_MODE).value_or(true);
    setupUI();
    const auto data = ProfileCards::param<UserAddress>(params, Constants::K_DATA);
    if (!data || data->isNull()) return;
    if (address && address->isSameObject(*data) && !forceUpdate) {
        updateStateAccordingAddressData(true);
        return;
    }
    address = *data;
    fillWithData(ProfileCards::param<std::shared_ptr<const ui::Image>>(params, Constants::K_IMAGE).value_or(nullptr),
                 ProfileCards::param<std::string>(params, Constants::K_IMAGE_URL));
    updateStateAccordingAddressData(false);
}

void BrenmoorAddressCardFrameCell::fillWithData(std::shared_ptr<const ui::Image> image,
                                                const std::optional<std::string>& imageURL) {
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    addressLabel->setText(data && address ? data->getCustomNameFromAddress(*address) : "");
    ThemeBindings::set_image(*snapShotImageView, std::string(keys::theme::BottomCardViews::mapPlaceholderImage));
    if (image) {
        ThemeBindings::set_image(*snapShotImageView, std::nullopt);
        snapShotImageView->setImage(std::move(image));
    } else if (imageURL) {
        setImageWithURL(*imageURL);
    } else {
        setSnapShotImage();
    }
}

void BrenmoorAddressCardFrameCell::setImageWithURL(const std::string& url) {
    ProfileCards::showGivenPicture(snapShotImageView, nullptr, url, true);
}

void BrenmoorAddressCardFrameCell::setSnapShotImage() {
    if (!address) return;
    const auto location = address->location();
    const auto texts = locationTexts(location);
    if (!texts) return;
    std::weak_ptr<ui::View> weak = shared_from_this();
    // Drawn at the picture's own size (the centred card's), so it is never blown up; the map's
    // default size before the card has one.
    const auto frameSize = snapShotImageView->frame().size;
    const std::optional<ui::Size> size =
        frameSize.width > 0 && frameSize.height > 0 ? std::optional<ui::Size>(frameSize) : std::nullopt;
    // The shared helper answers at once for a place any card drew before.
    Utilities::getMapSnapShotForAddress(
        false, texts->second, texts->first, kSnapshotDistance, size, 0, nullptr,
        [weak, location](Utilities::ImagePtr image) {
            auto self = std::static_pointer_cast<BrenmoorAddressCardFrameCell>(weak.lock());
            // A reused card may show another address by the time a map arrives.
            if (!self || !image || !self->address || self->address->location() != location) return;
            ThemeBindings::set_image(*self->snapShotImageView, std::nullopt);
            self->snapShotImageView->setImage(std::move(image));
        });
}

// --- State -------------------------------------------------------------------------------------

void BrenmoorAddressCardFrameCell::updateStateAccordingAddressData(bool animated) {
    checkMarkWithAnimation = animated;
    if (!address) return;
    if (address->isDeliveryAvailable().value_or(false)) {
        const auto service = ActivationService::current();
        setState(service && service->isActive(*address) ? AddressCardState::active : AddressCardState::inactive);
    } else {
        setState(AddressCardState::noDelivery);
    }
}

void BrenmoorAddressCardFrameCell::setState(AddressCardState state) {
    if (state == state_) return;
    state_ = state;
    changeVisualState(checkMarkWithAnimation);
    if (delegate) delegate->addressCardDidChangeState();
}

void BrenmoorAddressCardFrameCell::changeVisualState(bool animated) {
    if (checkMarkView) {
        const auto target = markFor(state_);
        if (checkMarkView->state() != target) {
            checkMarkView->set(target, animated);
            checkMarkView->layoutIfNeeded();
        }
    }
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(kStripFadeSeconds, [weak] {
        if (auto self = std::static_pointer_cast<BrenmoorAddressCardFrameCell>(weak.lock())) self->updateBackgroundColor();
    });
}

void BrenmoorAddressCardFrameCell::updateBackgroundColor() {
    if (!address || !nameContainer) return;
    ThemeBindings::setT_backgroundColor(*nameContainer, std::string(state_ == AddressCardState::inactive
                                                                        ? BrenmoorCard::addressCardBackgroundColor
                                                                        : BrenmoorCard::activeAddressCardBackgroundColor));
}

}  // namespace kartova
