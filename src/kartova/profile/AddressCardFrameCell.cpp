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

AddressCardFrameCell::AddressCardFrameCell(const ui::Rect& frame) : MapCardCell(frame) { setupUI(); }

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

void AddressCardFrameCell::initCardStyle() {
    if (containerView) ViewExtensions::setCardView(*containerView, cornerRadius, 2, {0.5, 1}, 0.35f, ui::Color::black());
}

ui::Float AddressCardFrameCell::snapShotCornerRadius(ui::Float /*height*/) const {
    return ProfileCards::addressCardCornerRadius - padding;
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
    showNameAndPicture(name.value_or(""), std::move(image), imageURL);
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
        build(*cell);
        return cell;
    });
}

void AddressCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    shadeCard();
}

}  // namespace kartova
