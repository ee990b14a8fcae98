#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {
using Card = keys::theme::BottomCardViews::AddressCard;
}

AdditionalAddressCardFrameCell::AdditionalAddressCardFrameCell() { setupUI(); }

AdditionalAddressCardFrameCell::AdditionalAddressCardFrameCell(const ui::Rect& frame) : MapCardCell(frame) {
    setupUI();
}

void AdditionalAddressCardFrameCell::initCardStyle() {
    if (!containerView) return;
    ViewExtensions::setCardView(*containerView, containerViewFrame.height() / 15, 2, {0.5, 1}, 0.35f, ui::Color::black());
}

ui::Float AdditionalAddressCardFrameCell::snapShotCornerRadius(ui::Float height) const { return height / 15; }

void AdditionalAddressCardFrameCell::initThemes() {
    setBackgroundColor(ui::Color::clear());
    if (containerView) {
        ThemeBindings::setT_backgroundColor(*containerView, std::string(Card::addressCardBackgroundColor));
        checkMarkView->setBackgroundColor(containerView->backgroundColor());
    }
    ThemeBindings::set_tintColor(*checkMarkView, std::string(keys::theme::CheckMarkView::checkMarkColor));
    // Active or not, the name keeps one colour: only the mark tells the active store.
    nameLabel->setTextColor(ResourceManager::shared().UIColorBy(Card::activeAddressCardNameLabelTextColor));
    ThemeBindings::set_font(*nameLabel, std::string(Card::addressCardNameLabelTextFont));
}

void AdditionalAddressCardFrameCell::showMark(bool active) {
    checkMarkView->set(active ? CheckMarkState::success : CheckMarkState::empty, false);
    checkMarkView->layoutIfNeeded();
    // Only the favourite wears its badge: an empty round badge on the other stores reads as a
    // picture that failed to load.
    checkMarkView->setAlpha(active ? 1 : 0);
}

void AdditionalAddressCardFrameCell::setupCell(const CardCellParams& params) {
    KovaStoreCardCell::setupCell(params);
    setupUI();
    const auto data = ProfileCards::param<FavoriteStore>(params, Constants::K_DATA);
    if (!data || data->isNull()) {
        Utilities::print("Store is nil");
        return;
    }
    if (favoriteStore && favoriteStore->isSameObject(*data)) {
        showMark(isActive);
        initThemes();
        return;
    }
    favoriteStore = *data;
    store.reset();
    if (const auto catalogue = db::Database::open()) {
        store = catalogue->object<Store>(db::Value(favoriteStore->favoriteStoreID()));
    } else {
        Utilities::print("Failed to connect to DB");
    }
    fillWithData(store ? store->storeName() : std::string(),
                 ProfileCards::param<std::shared_ptr<const ui::Image>>(params, Constants::K_IMAGE).value_or(nullptr),
                 ProfileCards::param<std::string>(params, Constants::K_IMAGE_URL));
    showMark(isActive);
    initThemes();
}

void AdditionalAddressCardFrameCell::fillWithData(const std::string& name, std::shared_ptr<const ui::Image> image,
                                                  const std::optional<std::string>& imageURL) {
    showNameAndPicture(name, std::move(image), imageURL);
}

void AdditionalAddressCardFrameCell::setImageWithURL(const std::string& url) {
    ProfileCards::showGivenPicture(snapShotImageView, nullptr, url, false);
}

void AdditionalAddressCardFrameCell::setSnapShotImage() {
    // Without its store (a catalogue that cannot be opened, a store no longer in it) the card
    // has no place to show: a map of 0, 0 would be some other place's.
    if (!store) return;
    const auto coordinates = getAddressCoordinates();
    const auto blank = coordinates ? coordinates->find(' ') : std::string::npos;
    if (blank == std::string::npos) {
        Utilities::print("Can't parse location");
        return;
    }
    const std::string latitude = coordinates->substr(0, blank);
    const std::string longitude = coordinates->substr(blank + 1);
    std::weak_ptr<ui::View> weak = shared_from_this();
    Utilities::getMapSnapShotForAddress(
        true, longitude, latitude, kSnapshotDistance, kSnapshotSize, 0, nullptr,
        [weak, coordinates](Utilities::ImagePtr image) {
            auto self = std::static_pointer_cast<AdditionalAddressCardFrameCell>(weak.lock());
            // A reused card may show another store by the time a map arrives.
            if (!self || !image || !self->store || self->getAddressCoordinates() != coordinates) return;
            self->snapShotImageView->setImage(std::move(image));
        });
}

void AdditionalAddressCardFrameCell::setActive() {
    isActive = true;
    checkMarkView->setAlpha(1);
    if (checkMarkView->state() != CheckMarkState::success) {
        checkMarkView->set(CheckMarkState::success, true);
        checkMarkView->layoutIfNeeded();
    }
    ui::View::animate(kThemeAnimationSeconds, [this] { initThemes(); });
}

void AdditionalAddressCardFrameCell::setInactive() {
    if (!isActive) return;
    isActive = false;
    if (checkMarkView->state() != CheckMarkState::empty) {
        checkMarkView->set(CheckMarkState::empty, true);
        checkMarkView->layoutIfNeeded();
    }
    ui::View::animate(kThemeAnimationSeconds, [this] {
        initThemes();
        checkMarkView->setAlpha(0);
    });
}

// --- The nib card ---------------------------------------------------------------------------

void AdditionalAddressCardCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = std::make_shared<AdditionalAddressCardCell>(FromNib{});
        build(*cell);
        cell->checkMarkView = ui::View::make<CheckMarkView>(ui::Rect{200, -20, 80, 80});
        cell->addSubview(cell->checkMarkView);
        return cell;
    });
}

void AdditionalAddressCardCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    shadeCard();
    style();
}

void AdditionalAddressCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    shadeCard();
    style();
}

}  // namespace kartova
