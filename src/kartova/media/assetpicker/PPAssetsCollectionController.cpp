#include "kartova/media/assetpicker/PPAssetsCollectionController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/media/assetpicker/PPCheckedViewCell.hpp"
#include "kartova/util/Utilities.hpp"

#include "capture/CaptureDevice.hpp"
#include "capture/CaptureSession.hpp"
#include "dispatch/MainQueue.hpp"
#include "media/ImagePickerController.hpp"
#include "media/Player.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/LayoutConstraint.hpp"

namespace kartova {

std::shared_ptr<PPAssetsCollectionController> PPAssetsCollectionController::create(const PPAssetsActionConfig& config) {
    auto strip = std::make_shared<PPAssetsCollectionController>(config);
    strip->flowLayout_->itemsInfoProvider = std::static_pointer_cast<PPCollectionViewLayoutItemsInfoProvider>(strip);
    return strip;
}

PPAssetsCollectionController::PPAssetsCollectionController(const PPAssetsActionConfig& config)
    : flowLayout_(std::make_shared<PPCollectionViewLayout>()),
      config_(config),
      cameraIsAvailable_(media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerController::SourceType::camera)) {}

PPAssetsCollectionController::~PPAssetsCollectionController() {
    if (captureSession_) captureSession_->stopRunning();
    // The strip may outlive this controller inside the sheet's views: it must not call back.
    if (isViewLoaded()) {
        collectionView().setDataSource(nullptr);
        collectionView().setDelegate(nullptr);
    }
}

ui::CollectionView& PPAssetsCollectionController::collectionView() { return static_cast<ui::CollectionView&>(view()); }

bool PPAssetsCollectionController::showsCameraCell() const { return cameraIsAvailable_ && config_.showLiveCameraCell; }

double PPAssetsCollectionController::height() const { return heightConstraint_ ? heightConstraint_->constant() : 0; }

bool PPAssetsCollectionController::isExpanded() const { return height() == config_.assetsPreviewExpandedHeight; }

void PPAssetsCollectionController::setHeight(double height) {
    if (heightConstraint_) heightConstraint_->setConstant(height);
}

void PPAssetsCollectionController::loadView() {
    auto cv = std::make_shared<ui::CollectionView>(ui::Rect{}, flowLayout_);
    cv->setDataSource(this);
    cv->setDelegate(this);
    setView(cv);
}

void PPAssetsCollectionController::viewDidLoad() {
    auto& cv = collectionView();
    cv.setBackgroundColor(ui::Color::clear());
    cv.layer().setCornerRadius(PPAssetsActionConfig().cornerRadius);
    cv.setTranslatesAutoresizingMaskIntoConstraints(false);
    cv.registerClass<PPPhotoViewCell>(PPPhotoViewCell::reuseIdentifier());
    cv.registerClass<PPVideoViewCell>(PPVideoViewCell::reuseIdentifier());
    cv.registerClass<PPLiveCameraCell>(PPLiveCameraCell::reuseIdentifier());
    cv.setShowsVerticalScrollIndicator(false);
    cv.setShowsHorizontalScrollIndicator(false);
    cv.setAllowsMultipleSelection(!config_.onlyOneSelectable);
    cv.setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                      : ui::SemanticContentAttribute::forceLeftToRight);

    heightConstraint_ = ui::LayoutConstraint::make(&cv, ui::LayoutAttribute::height, ui::LayoutRelation::equal, nullptr,
                                                   ui::LayoutAttribute::notAnAttribute, 1, config_.assetsPreviewRegularHeight);
    cv.addConstraint(heightConstraint_);

    const auto status = media::PhotoLibrary::authorizationStatus();
    if (status == media::AuthorizationStatus::authorized || status == media::AuthorizationStatus::limited) {
        // A limited grant shows the media it allows.
        loadFirstMedia();
    } else if (!config_.askPhotoPermissions) {
        setHeight(0);
        if (auto d = delegate()) d->assetsViewControllerDidFailAuthorization(*this);
    } else {
        std::weak_ptr<PPAssetsCollectionController> weak =
            std::static_pointer_cast<PPAssetsCollectionController>(shared_from_this());
        assetManager_.requestAuthorization([weak](media::AuthorizationStatus answer) {
            auto self = weak.lock();
            if (!self) return;
            const bool granted =
                answer == media::AuthorizationStatus::authorized || answer == media::AuthorizationStatus::limited;
            KovaEventManager::current()->permissionRequest(
                Json{{"left_product_id", "asset_manager"}, {"permission_result", permissionResultText(answer)}});
            if (granted) {
                self->loadFirstMedia();
                return;
            }
            if (auto d = self->delegate()) d->assetsViewControllerDidFailAuthorization(*self);
            self->setHeight(0);
        });
    }
    if (cameraIsAvailable_) {
        std::weak_ptr<PPAssetsCollectionController> weak =
            std::static_pointer_cast<PPAssetsCollectionController>(shared_from_this());
        dispatch::MainQueue::shared().asyncAfter(0.1, [weak] {
            if (auto self = weak.lock()) self->setupCaptureSession();
        });
    }
}

void PPAssetsCollectionController::loadFirstMedia() {
    auto self = std::static_pointer_cast<PPAssetsCollectionController>(shared_from_this());
    assetManager_.getAssets(0, kPageSize, !config_.showVideos, [self](MediaList media) {
        if (media.empty()) {
            self->setHeight(0);
            return;
        }
        self->assets_ = std::move(media);
        self->collectionView().reloadData();
    });
}

void PPAssetsCollectionController::fetchNextPage() {
    auto self = std::static_pointer_cast<PPAssetsCollectionController>(shared_from_this());
    assetManager_.getAssets(static_cast<int>(assets_.size()), kPageSize, !config_.showVideos, [self](MediaList media) {
        // A page only ever lengthens the list.
        if (media.size() <= self->assets_.size()) return;
        self->assets_ = std::move(media);
        self->collectionView().reloadData();
    });
}

std::shared_ptr<capture::CaptureDevice> PPAssetsCollectionController::getDevice(capture::DevicePosition position) {
    auto device = capture::CaptureDevice::device(media::MediaType::video, position);
    return device && device->position() == position ? device : nullptr;
}

void PPAssetsCollectionController::setupCaptureSession() {
    auto device = getDevice(capture::DevicePosition::front);
    if (!device) return;
    auto input = capture::CaptureDeviceInput::create(device);
    if (!input) return;
    captureSession_ = capture::CaptureSession::create();
    captureSession_->addInput(input);
    captureLayer_ = capture::CaptureVideoPreviewLayer::create(captureSession_);
    captureLayer_->setVideoGravity(capture::VideoGravity::resizeAspectFill);
    captureSession_->startRunning();
    collectionView().reloadData();
}

MediaList PPAssetsCollectionController::selectedMedia() const {
    MediaList picked;
    for (long row : selectedItemRows_) {
        if (row >= 0 && static_cast<std::size_t>(row) < assets_.size()) picked.push_back(assets_[static_cast<std::size_t>(row)]);
    }
    return picked;
}

long PPAssetsCollectionController::numberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(assets_.size()) + cameraOffset();
}

long PPAssetsCollectionController::layoutNumberOfItems(long section) {
    return numberOfItemsInSection(collectionView(), section);
}

std::shared_ptr<ui::CollectionViewCell> PPAssetsCollectionController::cellForItemAt(ui::CollectionView& cv,
                                                                                    const ui::IndexPath& indexPath) {
    if (showsCameraCell() && indexPath.item == 0) {
        auto cell = cv.dequeueReusableCell(PPLiveCameraCell::reuseIdentifier(), indexPath);
        cell->setBackgroundColor(ui::Color::black());
        cell->setAccessibilityLabel(PPLiveCameraCell::reuseIdentifier());
        if (captureLayer_) static_cast<PPLiveCameraCell&>(*cell).set(captureLayer_);
        return cell;
    }
    const long position = indexPath.item - cameraOffset();
    const auto& medium = assets_.at(static_cast<std::size_t>(position));
    std::shared_ptr<ui::CollectionViewCell> cell;
    if (auto video = medium->video()) {
        cell = cv.dequeueReusableCell(PPVideoViewCell::reuseIdentifier(), indexPath);
        auto player = media::Player::create(media::PlayerItem::fromAsset(video));
        player->setVolume(0);
        static_cast<PPVideoViewCell&>(*cell).set(medium->image(), media::PlayerLayer::create(player));
    } else {
        cell = cv.dequeueReusableCell(PPPhotoViewCell::reuseIdentifier(), indexPath);
        static_cast<PPPhotoViewCell&>(*cell).set(medium->image());
    }
    auto& checkedCell = static_cast<PPCheckedViewCell&>(*cell);
    checkedCell.checked().setTintColor(config_.tintColor);
    if (isExpanded()) checkedCell.setSelectedMark(selectedItemRows_.contains(position));
    cell->setAccessibilityLabel("asset-" + std::to_string(position));
    return cell;
}

ui::Size PPAssetsCollectionController::layoutSizeForItem(const ui::IndexPath& indexPath) {
    const double h = height();
    if (showsCameraCell() && indexPath.item == 0) return {h, h};
    const long position = indexPath.item - cameraOffset();
    if (position < 0 || static_cast<std::size_t>(position) >= assets_.size()) return {h, h};
    const auto image = assets_[static_cast<std::size_t>(position)]->image();
    // A medium without a picture (or an empty one) takes a square.
    if (!image || image->size().height <= 0) return {h, h};
    return {h / image->size().height * image->size().width, h};
}

void PPAssetsCollectionController::didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    if (showsCameraCell() && indexPath.item == 0) {
        if (auto d = delegate()) d->assetsViewControllerDidTapCameraCell(*this);
        return;
    }
    const long position = indexPath.item - cameraOffset();
    if (!config_.onlyOneSelectable) {
        if (!selectedItemRows_.erase(position)) selectedItemRows_.insert(position);
    } else {
        selectedItemRows_ = {position};
    }
    if (auto d = delegate()) d->assetsViewControllerDidChangeSelectionCount(*this, static_cast<long>(selectedItemRows_.size()));

    if (height() >= config_.assetsPreviewExpandedHeight) {
        cv.scrollToItem(indexPath, ui::scrollPositionCenteredHorizontally, true);
        const auto mark = [&](const ui::IndexPath& item) {
            auto* cell = dynamic_cast<PPCheckedViewCell*>(cv.cellForItem(item));
            if (!cell) return;
            cell->setSelectedMark(selectedItemRows_.contains(item.item - cameraOffset()));
        };
        if (config_.onlyOneSelectable) {
            for (const auto& item : cv.indexPathsForVisibleItems()) {
                if (auto* cell = dynamic_cast<PPCheckedViewCell*>(cv.cellForItem(item))) cell->setSelectedMark(false);
            }
        }
        mark(indexPath);
        return;
    }
    expand();
}

void PPAssetsCollectionController::expand() {
    auto& cv = collectionView();
    setHeight(config_.assetsPreviewExpandedHeight);
    cv.setNeedsLayout();
    auto grown = std::make_shared<PPCollectionViewLayout>();
    grown->itemsInfoProvider = std::static_pointer_cast<PPCollectionViewLayoutItemsInfoProvider>(
        std::static_pointer_cast<PPAssetsCollectionController>(shared_from_this()));
    auto self = std::static_pointer_cast<PPAssetsCollectionController>(shared_from_this());
    ui::View::animateWithSpring(
        kExpansionDuration, 0, 1.0, 1.0, ui::animationCurveEaseIn,
        [self, grown] {
            auto& strip = self->collectionView();
            // The sheet's view grows with the strip, container and all.
            if (auto* container = strip.superview()) {
                if (auto* sheet = container->superview()) sheet->layoutIfNeeded();
            }
            self->flowLayout_ = grown;
            strip.setCollectionViewLayout(grown);
        },
        [self](bool) { self->collectionView().reloadData(); });
}

void PPAssetsCollectionController::willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell,
                                                   const ui::IndexPath& indexPath) {
    if (indexPath.item == static_cast<long>(assets_.size()) - 2) fetchNextPage();
    if (auto* video = dynamic_cast<PPVideoViewCell*>(&cell)) video->startVideo();
}

void PPAssetsCollectionController::didEndDisplayingCell(ui::CollectionView&, ui::CollectionViewCell& cell,
                                                        const ui::IndexPath&) {
    if (auto* video = dynamic_cast<PPVideoViewCell*>(&cell)) video->stopVideo();
}

}  // namespace kartova
