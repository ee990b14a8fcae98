#include "kartova/profile/AddressCardFrameCell.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <vector>

namespace kartova {

namespace {

using Card = keys::theme::BottomCardViews::AddressCard;

void eraseAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

AddressCardFrameCell::AddressCardFrameCell() { setupUI(); }

AddressCardFrameCell::AddressCardFrameCell(const ui::Rect& frame) : KovaAddressCardCell(frame) { setupUI(); }

std::optional<std::pair<std::string, std::string>> AddressCardFrameCell::locationTexts(
    const std::optional<std::string>& location) {
    if (!location) return std::nullopt;
    std::string text = *location;
    eraseAll(text, "POINT(");
    eraseAll(text, ")");
    // Each single blank splits: "a  b" has an empty middle part.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', start)) {
        parts.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    parts.push_back(text.substr(start));
    if (parts.size() < 2) return std::nullopt;
    return std::pair{parts[0], parts[1]};
}

void AddressCardFrameCell::setupUI() {
    KovaAddressCardCell::setupUI();
    initCardStyle();
    initSnapShotImageView();
    initNameLabel();
    initCheckMarkView();
    initThemes();
}

void AddressCardFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaAddressCardCell::applyAttribute(attribute);
    initSnapShotImageView();
    initNameLabel();
    initCheckMarkView();
    initCardStyle();
}

void AddressCardFrameCell::initCardStyle() {
    if (containerView) ViewExtensions::setCardView(*containerView, cornerRadius, 2, {0.5, 1}, 0.35f, ui::Color::black());
}

void AddressCardFrameCell::initSnapShotImageView() {
    const auto size = containerViewFrame.size;
    const ui::Float p = padding;
    if (!snapShotImageView) {
        snapShotImageView = ui::View::make<ui::ImageView>();
        snapShotImageView->setAccessibilityIdentifier("AddressCardFrameCell_snapShotImageView");
        snapShotImageView->setContentMode(ui::ContentMode::scaleAspectFill);
        snapShotImageView->setClipsToBounds(true);
        snapShotImageView->setBackgroundColor(ui::Color::clear());
        addSubview(snapShotImageView);
    }
    snapShotImageView->setFrame({p, p, size.width - 2 * p, 0.75 * (size.height - p)});
    ProfileCards::maskTopCorners(*snapShotImageView, ProfileCards::addressCardCornerRadius - p);
}

void AddressCardFrameCell::initNameLabel() {
    const auto size = containerViewFrame.size;
    const ui::Float p = padding;
    const ui::Float top = snapShotImageView->frame().maxY();
    if (!nameLabel) {
        nameLabel = ui::View::make<ui::Label>();
        nameLabel->setAccessibilityIdentifier("AddressCardFrameCell_nameLabel");
        ThemeBindings::set_textColor(*nameLabel, std::string(Card::addressCardNameLabelTextColor));
        nameLabel->setBackgroundColor(ui::Color::clear());
        nameLabel->setTextAlignment(ui::TextAlignment::center);
        addSubview(nameLabel);
    }
    nameLabel->setFrame({p, top, size.width - 2 * p, size.height - snapShotImageView->frame().height() - p});
}

void AddressCardFrameCell::initCheckMarkView() {
    const auto& c = containerViewFrame;
    const ui::Float h = c.height();
    if (!checkMarkView) {
        checkMarkView = ui::View::make<CheckMarkView>();
        checkMarkView->setAccessibilityIdentifier("AddressCardFrameCell_checkMarkView");
        checkMarkView->setBackgroundColor(ui::Color::black());
        addSubview(checkMarkView);
    }
    checkMarkView->setFrame({c.maxX() - h / 4, -h / 12, h / 3, h / 3});
    // The check stays inside its round badge.
    checkMarkView->padding = h / 12;
    checkMarkView->lineWidth = 2;
}

void AddressCardFrameCell::initThemes() {
    setBackgroundColor(ui::Color::clear());
    if (containerView) ThemeBindings::setT_backgroundColor(*containerView, std::string(Card::addressCardBackgroundColor));
    if (containerView) checkMarkView->setBackgroundColor(containerView->backgroundColor());
    ThemeBindings::set_tintColor(*checkMarkView, std::string(keys::theme::CheckMarkView::checkMarkColor));
    ThemeBindings::set_textColor(*nameLabel, std::string(Card::activeAddressCardNameLabelTextColor));
    ThemeBindings::set_font(*nameLabel, std::string(Card::addressCardNameLabelTextFont));
}

void AddressCardFrameCell::setupCell(const CardCellParams& params, bool forceUpdate) {
    isSelectedMode = ProfileCards::param<bool>(params, Constants::K_IS_SELECTED_MODE).value_or(true);
    setupUI();
    const auto data = ProfileCards::param<UserAddress>(params, Constants::K_DATA);
    if (!data || data->isNull()) {
        Utilities::print("Address is nil");
        return;
    }
    if (address && address->isSameObject(*data) && !forceUpdate) {
        handleActivationState(isSelectedMode);
        return;
    }
    address = *data;
    std::optional<std::string> name = address->name();
    if (name && name->empty()) name = address->city();
    fillWithData(name, ProfileCards::param<std::shared_ptr<const ui::Image>>(params, Constants::K_IMAGE).value_or(nullptr),
                 ProfileCards::param<std::string>(params, Constants::K_IMAGE_URL));
    handleActivationState(isSelectedMode);
}

void AddressCardFrameCell::fillWithData(const std::optional<std::string>& name, std::shared_ptr<const ui::Image> image,
                                        const std::optional<std::string>& imageURL) {
    nameLabel->setText(name.value_or(""));
    ThemeBindings::set_image(*snapShotImageView, std::string(keys::theme::BottomCardViews::mapPlaceholderImage));
    if (image) {
        snapShotImageView->setImage(std::move(image));
    } else if (imageURL) {
        setImageWithURL(*imageURL);
    } else {
        setSnapShotImage();
    }
}

void AddressCardFrameCell::setImageWithURL(const std::string& url) {
    ProfileCards::showGivenPicture(snapShotImageView, nullptr, url, true);
}

void AddressCardFrameCell::setSnapShotImage() {
    if (!address) return;
    const auto location = address->location();
    const auto texts = locationTexts(location);
    if (!texts) return;
    std::weak_ptr<ui::View> weak = shared_from_this();
    Utilities::getMapSnapShotForAddress(
        false, texts->second, texts->first, kSnapshotDistance, std::nullopt, 0, nullptr,
        [weak, location](Utilities::ImagePtr image) {
            auto self = std::static_pointer_cast<AddressCardFrameCell>(weak.lock());
            // A reused card may show another address by the time a map arrives.
            if (!self || !image || !self->address || self->address->location() != location) return;
            self->snapShotImageView->setImage(std::move(image));
        });
}

void AddressCardFrameCell::handleActivationState(bool forseValue) {
    if (!checkMarkView) return;
    const auto wanted = forseValue ? CheckMarkState::empty : CheckMarkState::success;
    if (checkMarkView->state() == wanted) return;
    checkMarkView->set(wanted, false);
    checkMarkView->layoutIfNeeded();
}

// --- The nib card ---------------------------------------------------------------------------

void AddressCardCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = std::make_shared<AddressCardCell>(FromNib{});
        cell->setFrame({0, 0, 260, 240});
        cell->initContainerView();
        cell->mapSnapshotImageVIew = ui::View::make<ui::ImageView>(ui::Rect{8, 8, 244, 174});
        cell->mapSnapshotImageVIew->setClipsToBounds(true);
        cell->addSubview(cell->mapSnapshotImageVIew);
        cell->addressNameLabel = ui::View::make<ui::Label>(ui::Rect{8, 182, 244, 50});
        cell->addSubview(cell->addressNameLabel);
        return cell;
    });
}

void AddressCardCell::awakeFromNib() {
    ReusebleCell::awakeFromNib();
    ThemeBindings::setT_backgroundColor(*this, std::string(Card::addressCardBackgroundColor));
    if (mapSnapshotImageVIew) {
        mapSnapshotImageVIew->setContentMode(ui::ContentMode::scaleAspectFill);
        ProfileCards::maskTopCorners(*mapSnapshotImageVIew, ProfileCards::addressCardCornerRadius - padding);
    }
    if (addressNameLabel) {
        ThemeBindings::set_textColor(*addressNameLabel, std::string(Card::addressCardNameLabelTextColor));
        addressNameLabel->setBackgroundColor(ui::Color::clear());
        addressNameLabel->setTextAlignment(ui::TextAlignment::center);
    }
}

void AddressCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    ViewExtensions::setCardView(*this, cornerRadius, 2, {0.5, 1}, 0.35f, ui::Color::black());
}

}  // namespace kartova
