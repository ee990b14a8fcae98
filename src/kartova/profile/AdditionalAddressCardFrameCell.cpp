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

AdditionalAddressCardFrameCell::AdditionalAddressCardFrameCell(const ui::Rect& frame) : KovaStoreCardCell(frame) {
    setupUI();
}

void AdditionalAddressCardFrameCell::setupUI() {
    KovaStoreCardCell::setupUI();
    initCardStyle();
    initSnapShotImageView();
    initNameLabel();
    initCheckMarkView();
    initThemes();
}

void AdditionalAddressCardFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaStoreCardCell::applyAttribute(attribute);
    initSnapShotImageView();
    initNameLabel();
    initCheckMarkView();
    initCardStyle();
}

void AdditionalAddressCardFrameCell::initCardStyle() {
    if (!containerView) return;
    ViewExtensions::setCardView(*containerView, containerViewFrame.height() / 15, 2, {0.5, 1}, 0.35f, ui::Color::black());
}

void AdditionalAddressCardFrameCell::initSnapShotImageView() {
    const auto size = containerViewFrame.size;
    const ui::Float p = padding;
    if (!snapShotImageView) {
        snapShotImageView = ui::View::make<ui::ImageView>();
        snapShotImageView->setAccessibilityIdentifier("AdditionalAddressCardFrameCell_snapShotImageView");
        snapShotImageView->setContentMode(ui::ContentMode::scaleAspectFill);
        snapShotImageView->setClipsToBounds(true);
        snapShotImageView->setBackgroundColor(ui::Color::clear());
        addSubview(snapShotImageView);
    }
    const ui::Float height = 0.75 * (size.height - p);
    snapShotImageView->setFrame({p, p, size.width - 2 * p, height});
    ProfileCards::maskTopCorners(*snapShotImageView, height / 15);
}

void AdditionalAddressCardFrameCell::initNameLabel() {
    const auto size = containerViewFrame.size;
    const ui::Float p = padding;
    if (!nameLabel) {
        nameLabel = ui::View::make<ui::Label>();
        nameLabel->setAccessibilityIdentifier("AdditionalAddressCardFrameCell_nameLabel");
        ThemeBindings::set_textColor(*nameLabel, std::string(Card::addressCardNameLabelTextColor));
        nameLabel->setBackgroundColor(ui::Color::clear());
        nameLabel->setTextAlignment(ui::TextAlignment::center);
        addSubview(nameLabel);
    }
    const auto& picture = snapShotImageView->frame();
    nameLabel->setFrame({p, picture.maxY(), size.width - 2 * p, size.height - picture.height() - p});
}

void AdditionalAddressCardFrameCell::initCheckMarkView() {
    const auto& c = containerViewFrame;
    const ui::Float h = c.height();
    if (!checkMarkView) {
        checkMarkView = ui::View::make<CheckMarkView>();
        checkMarkView->setAccessibilityIdentifier("AdditionalAddressCardFrameCell_checkMarkView");
        checkMarkView->setBackgroundColor(ui::Color::black());
        addSubview(checkMarkView);
    }
    checkMarkView->setFrame({c.maxX() - h / 4, -h / 12, h / 3, h / 3});
    // The check stays inside its round badge.
    checkMarkView->padding = h / 12;
    checkMarkView->lineWidth = 2;
}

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
    nameLabel->setText(name);
    ThemeBindings::set_image(*snapShotImageView, std::string(keys::theme::BottomCardViews::mapPlaceholderImage));
    if (image) {
        snapShotImageView->setImage(std::move(image));
    } else if (imageURL) {
        setImageWithURL(*imageURL);
    } else {
        setSnapShotImage();
    }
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
    ui::View::animate(kThemeAnimationSeconds, [this] { initThemes(); });
}

// --- The nib card ---------------------------------------------------------------------------

void AdditionalAddressCardCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        auto cell = std::make_shared<AdditionalAddressCardCell>(FromNib{});
        cell->setFrame({0, 0, 260, 240});
        cell->initContainerView();
        cell->mapSnapshotImageVIew = ui::View::make<ui::ImageView>(ui::Rect{8, 8, 244, 174});
        cell->mapSnapshotImageVIew->setClipsToBounds(true);
        cell->addSubview(cell->mapSnapshotImageVIew);
        cell->addressNameLabel = ui::View::make<ui::Label>(ui::Rect{8, 182, 244, 50});
        cell->addSubview(cell->addressNameLabel);
        cell->checkMarkView = ui::View::make<CheckMarkView>(ui::Rect{200, -20, 80, 80});
        cell->addSubview(cell->checkMarkView);
        return cell;
    });
}

void AdditionalAddressCardCell::style() {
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

void AdditionalAddressCardCell::awakeFromNib() {
    ReusebleCell::awakeFromNib();
    style();
}

void AdditionalAddressCardCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    ViewExtensions::setCardView(*this, cornerRadius, 2, {0.5, 1}, 0.35f, ui::Color::black());
    style();
}

void AdditionalAddressCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    ViewExtensions::setCardView(*this, cornerRadius, 2, {0.5, 1}, 0.35f, ui::Color::black());
    style();
}

}  // namespace kartova
