#include "kartova/media/imagepicker/ImagePickerSheetController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "media/Authorization.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/app/Application.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

std::shared_ptr<ImagePickerSheetController> ImagePickerSheetController::create(ImagePickerMediaType mediaType) {
    auto sheet = std::make_shared<ImagePickerSheetController>(mediaType);
    std::weak_ptr<ImagePickerSheetController> weak = sheet;
    // Runs before every button's handler: the sheet starts closing, then the handler runs.
    sheet->sheetController_->actionHandlingCallback = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->dismiss(true, [weak] {
            if (auto closed = weak.lock()) closed->sheetController_->removeAllActions();
        });
    };
    return sheet;
}

ImagePickerSheetController::ImagePickerSheetController(ImagePickerMediaType mediaType)
    : previewCollectionView_(std::make_shared<PreviewCollectionView>()),
      sheetController_(std::make_shared<SheetController>(previewCollectionView_)),
      backgroundView_(std::make_shared<ui::View>()),
      mediaType_(mediaType) {
    setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    setTransitioningDelegate(this);
    backgroundObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::Application::didEnterBackgroundNotification, nullptr, nullptr,
        [list = sheetController_](const foundation::Notification&) { list->handleCancelAction(); });

    auto& strip = *previewCollectionView_;
    if (!StoreLinks::isFromAppStore()) {
        strip.setAccessibilityElement(true);
        strip.setAccessibilityIdentifier(std::string(Constants::accessibility::imagePickerSheetPreview));
    }
    strip.setBackgroundColor(ui::Color::clear());
    strip.setAllowsMultipleSelection(true);
    strip.setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                         : ui::SemanticContentAttribute::forceLeftToRight);
    auto& layout = strip.imagePreviewLayout();
    layout.setSectionInset({previewInset, previewInset, previewInset, previewInset});
    layout.showsSupplementaryViews = false;
    layout.invalidateLayout();
    strip.setDataSource(this);
    strip.setDelegate(this);
    strip.setShowsHorizontalScrollIndicator(false);
    strip.setAlwaysBounceHorizontal(true);
    strip.registerClass<PreviewCollectionViewCell>("PreviewCollectionViewCell");
    strip.registerSupplementaryClass<PreviewSupplementaryView>(ui::kElementKindSectionHeader, "PreviewSupplementaryView");

    if (!StoreLinks::isFromAppStore()) {
        backgroundView_->setAccessibilityElement(true);
        backgroundView_->setAccessibilityIdentifier(std::string(Constants::accessibility::imagePickerSheetBackground));
    }
    backgroundView_->setBackgroundColor(ui::Color::white(0, 0.3961));
    backgroundView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [list = std::weak_ptr<SheetController>(sheetController_)](ui::GestureRecognizer& tap) {
            if (tap.state() != ui::GestureRecognizer::State::ended) return;
            if (auto sheetList = list.lock()) sheetList->handleCancelAction();
        }));
}

ImagePickerSheetController::~ImagePickerSheetController() {
    // The strip outlives the sheet inside the list's rows for a moment: it must not call back.
    previewCollectionView_->setDataSource(nullptr);
    previewCollectionView_->setDelegate(nullptr);
}

void ImagePickerSheetController::addAction(std::shared_ptr<ImagePickerAction> action) {
    sheetController_->addAction(std::move(action));
}

std::vector<media::Asset> ImagePickerSheetController::selectedAssets() const {
    std::vector<media::Asset> picked;
    for (long index : selectedAssetIndices_) picked.push_back(assets_.at(static_cast<std::size_t>(index)));
    return picked;
}

void ImagePickerSheetController::setSelectedAssetIndices(std::vector<long> indices) {
    selectedAssetIndices_ = std::move(indices);
    sheetController_->numberOfSelectedAssets = static_cast<long>(selectedAssetIndices_.size());
}

void ImagePickerSheetController::loadView() {
    ui::ViewController::loadView();
    // Only the dimming view and the list paint: the page below shows through.
    view().setBackgroundColor(ui::Color::clear());
    view().addSubview(backgroundView_);
    view().addSubview(sheetController_->sheetCollectionViewPtr());
}

void ImagePickerSheetController::viewWillAppear(bool) {
    setPreferredContentSize({400, view().frame().height()});
    if (media::PhotoLibrary::authorizationStatus() == media::AuthorizationStatus::authorized) {
        fetchAssets([this] { showFetchedAssets(true); });
    }
}

void ImagePickerSheetController::viewDidAppear(bool) {
    if (media::PhotoLibrary::authorizationStatus() != media::AuthorizationStatus::notDetermined) return;
    auto self = std::static_pointer_cast<ImagePickerSheetController>(shared_from_this());
    media::PhotoLibrary::requestAuthorization([self](media::AuthorizationStatus answer) {
        const bool granted = answer == media::AuthorizationStatus::authorized;
        KovaEventManager::current()->permissionRequest(
            Json{{"left_product_id", "photo_library"}, {"permission_result", granted ? "approved" : "denied"}});
        if (!granted) return;
        dispatch::MainQueue::shared().async([self] {
            self->fetchAssets([self] {
                self->showFetchedAssets(true);
                self->view().setNeedsLayout();
                // Strip and preview row appear at once, without animation.
                ui::Transaction::begin();
                ui::Transaction::setDisableActions(true);
                self->view().layoutIfNeeded();
                ui::Transaction::commit();
            });
        });
    });
}

void ImagePickerSheetController::showFetchedAssets(bool reload) {
    reloadMaximumPreviewHeight();
    reloadCurrentPreviewHeight(false);
    filterThinAssets();
    reloadCurrentPreviewHeight(false);
    if (reload) {
        previewCollectionView_->reloadData();
        sheetCollectionView().reloadData();
        view().setNeedsLayout();
    }
}

void ImagePickerSheetController::fetchAssets(std::function<void()> completion) {
    // A new fetch replaces what an earlier appearance showed.
    assets_.clear();
    setSelectedAssetIndices({});
    supplementaryViews_.clear();
    fetching_ = true;
    const int generation = ++fetchGeneration_;
    media::FetchOptions options;
    options.sortsByCreationDate = true;
    options.creationDateAscending = false;
    options.fetchLimit = 50;
    switch (mediaType_) {
        case ImagePickerMediaType::image: options.mediaTypes = {media::AssetMediaType::image}; break;
        case ImagePickerMediaType::video: options.mediaTypes = {media::AssetMediaType::video}; break;
        case ImagePickerMediaType::imageAndVideo:
            options.mediaTypes = {media::AssetMediaType::image, media::AssetMediaType::video};
            break;
    }
    std::weak_ptr<ImagePickerSheetController> weak = std::static_pointer_cast<ImagePickerSheetController>(shared_from_this());
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([weak, options, generation, completion] {
        auto result = media::PhotoAssets::fetchAssets(options);
        dispatch::MainQueue::shared().async([weak, result = std::move(result), generation, completion] {
            auto self = weak.lock();
            if (!self || self->fetchGeneration_ != generation) return;
            // Probes: an asset whose data is not on the device is left out.
            struct Probe {
                std::vector<std::optional<media::Asset>> found;
                std::size_t answers = 0;
            };
            auto probe = std::make_shared<Probe>();
            probe->found.resize(result.count());
            const auto done = [weak, probe, generation, completion] {
                if (++probe->answers != probe->found.size()) return;
                auto sheet = weak.lock();
                if (!sheet || sheet->fetchGeneration_ != generation) return;
                for (const auto& asset : probe->found) {
                    if (asset) sheet->assets_.push_back(*asset);
                    if (sheet->assets_.size() > 50) break;
                }
                sheet->fetching_ = false;
                completion();
            };
            if (result.count() == 0) {
                self->fetching_ = false;
                completion();
                return;
            }
            auto& manager = media::ImageManager::defaultManager();
            result.enumerateObjects([&](const media::Asset& asset, std::size_t index, bool&) {
                if (asset.mediaType == media::AssetMediaType::video) {
                    manager.requestAVAsset(asset, [probe, asset, index, done](std::shared_ptr<media::VideoAsset> video) {
                        if (video) probe->found[index] = asset;
                        done();
                    });
                } else {
                    manager.requestImageData(asset, [probe, asset, index, done](std::optional<std::vector<std::uint8_t>> data) {
                        if (data) probe->found[index] = asset;
                        done();
                    });
                }
            });
        });
    });
}

double ImagePickerSheetController::checkButtonWidth() {
    const auto image = PreviewSupplementaryView::checkmarkImage();
    return (image ? image->size().width : 0) + 25;
}

void ImagePickerSheetController::filterThinAssets() {
    const double w0 = checkButtonWidth();
    const double imageHeight = maximumPreviewHeight_ - 2 * previewInset;
    std::erase_if(assets_, [&](const media::Asset& asset) {
        const double width = std::floor(static_cast<double>(asset.pixelWidth) / asset.pixelHeight * imageHeight);
        return !(w0 <= width);  // a width that is not a number never passes
    });
}

void ImagePickerSheetController::reloadMaximumPreviewHeight() {
    const double available = view().bounds().width() - 2 * sheetInset - 2 * previewInset;
    double largest = 0;
    for (const auto& asset : assets_) {
        const double longSide = std::max(asset.pixelWidth, asset.pixelHeight);
        const double shortSide = std::min(asset.pixelWidth, asset.pixelHeight);
        const double candidate = available * (shortSide / longSide);
        if (candidate < available && candidate < 400 && candidate > largest) largest = candidate;
    }
    maximumPreviewHeight_ = std::min(largest, 400.0) + 2 * previewInset;
}

void ImagePickerSheetController::reloadCurrentPreviewHeight(bool invalidateLayout) {
    const double height = assets_.empty() ? 0 : (enlargedPreviews_ ? maximumPreviewHeight_ : kMinimumPreviewHeight);
    sheetController_->setPreviewHeight(height, invalidateLayout);
}

void ImagePickerSheetController::viewDidLayoutSubviews() {
    const auto screen = ui::Screen::main().bounds();
    const double statusBar = ui::Application::shared().statusBarFrame().height();
    backgroundView_->setFrame({screen.minX(), -statusBar, screen.width(), screen.height() + statusBar});
    reloadMaximumPreviewHeight();
    reloadCurrentPreviewHeight(true);
    const double h = sheetController_->preferredSheetHeight();
    const auto bounds = view().bounds();
    setPreferredContentSize({bounds.width(), h});
    sheetCollectionView().setFrame({bounds.minX(), bounds.maxY() - view().frame().minY() - h, bounds.width(), h});
}

void ImagePickerSheetController::requestImageForAsset(const media::Asset& asset,
                                                      std::function<void(std::shared_ptr<const ui::Image>)> completion) {
    const double scale = ui::Screen::main().scale();
    const double hi = maximumPreviewHeight_ - 2 * previewInset;
    const ui::Size target{std::floor(static_cast<double>(asset.pixelWidth) / asset.pixelHeight * hi) * scale, hi * scale};
    auto& manager = media::ImageManager::defaultManager();
    if (asset.representsBurst) {
        manager.requestImageData(asset, [completion](std::optional<std::vector<std::uint8_t>> data) {
            completion(data ? ui::Image::decode(*data) : nullptr);
        });
        return;
    }
    if (asset.mediaType == media::AssetMediaType::video) {
        // A video's preview is its first frame.
        manager.requestAVAsset(asset, [completion, target](std::shared_ptr<media::VideoAsset> video) {
            std::shared_ptr<const ui::Image> still = video ? video->frameAt({0, 600}, nullptr, nullptr) : nullptr;
            completion(still ? still->scaled({target.width, target.height}, 1) : nullptr);
        });
        return;
    }
    manager.requestImage(asset, target, media::ImageManager::ContentMode::aspectFill,
                         [completion](std::shared_ptr<ui::Image> image) { completion(image); });
}

std::shared_ptr<ui::CollectionViewCell> ImagePickerSheetController::cellForItemAt(ui::CollectionView& cv,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<PreviewCollectionViewCell>(cv.dequeueReusableCell("PreviewCollectionViewCell", indexPath));
    const auto& asset = assets_.at(static_cast<std::size_t>(indexPath.section));
    cell->videoIndicatorView().setHidden(asset.mediaType != media::AssetMediaType::video);
    cell->setTag(indexPath.section);
    const auto identifier = asset.localIdentifier;
    std::weak_ptr<PreviewCollectionViewCell> weakCell = cell;
    std::weak_ptr<ImagePickerSheetController> weak = std::static_pointer_cast<ImagePickerSheetController>(shared_from_this());
    requestImageForAsset(asset, [weakCell, weak, identifier, section = indexPath.section](std::shared_ptr<const ui::Image> image) {
        auto shown = weakCell.lock();
        auto self = weak.lock();
        // Only when the cell still shows that asset.
        if (!image || !shown || !self || shown->tag() != section) return;
        if (static_cast<std::size_t>(section) >= self->assets_.size() || self->assets_[section].localIdentifier != identifier) return;
        shown->imageView().setImage(image);
    });
    cell->setSelected(std::find(selectedAssetIndices_.begin(), selectedAssetIndices_.end(), indexPath.section) !=
                      selectedAssetIndices_.end());
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> ImagePickerSheetController::viewForSupplementaryElement(
    ui::CollectionView& cv, const std::string&, const ui::IndexPath& indexPath) {
    auto button = std::static_pointer_cast<PreviewSupplementaryView>(
        cv.dequeueReusableSupplementaryView(ui::kElementKindSectionHeader, "PreviewSupplementaryView", indexPath));
    button->setUserInteractionEnabled(false);
    button->buttonInset = {0, 12.5, 12.5, 0};
    button->setSelected(std::find(selectedAssetIndices_.begin(), selectedAssetIndices_.end(), indexPath.section) !=
                        selectedAssetIndices_.end());
    button->setNeedsLayout();
    supplementaryViews_[indexPath.section] = button;
    return button;
}

std::optional<ui::Size> ImagePickerSheetController::sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                  const ui::IndexPath& indexPath) {
    if (static_cast<std::size_t>(indexPath.section) >= assets_.size()) return ui::Size{};
    const auto& asset = assets_[static_cast<std::size_t>(indexPath.section)];
    const double hmax = maximumPreviewHeight_ - 2 * previewInset;
    const double hcur = sheetController_->previewHeight() - 2 * previewInset;
    if (hmax <= 0 || hcur <= 0) return ui::Size{};
    const double wmax = std::floor(static_cast<double>(asset.pixelWidth) / asset.pixelHeight * hmax);
    return ui::Size{wmax * hcur / hmax, hcur};
}

std::optional<ui::Size> ImagePickerSheetController::referenceSizeForHeaderInSection(ui::CollectionView&,
                                                                                    ui::CollectionViewLayout&, long) {
    return ui::Size{checkButtonWidth(), std::max(0.0, sheetController_->previewHeight() - 2 * previewInset)};
}

void ImagePickerSheetController::didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) {
    const long s = indexPath.section;
    if (static_cast<std::size_t>(s) >= assets_.size()) return;
    // No selection at all with a limit of 0; a negative limit is none.
    if (maximumSelection && *maximumSelection == 0) {
        cv.deselectItem(indexPath, false);
        return;
    }
    const bool limited = maximumSelection && *maximumSelection > 0;
    if (limited && static_cast<long>(selectedAssetIndices_.size()) >= *maximumSelection && !selectedAssetIndices_.empty()) {
        const long oldest = selectedAssetIndices_.front();
        const auto evicted = assets_[static_cast<std::size_t>(oldest)];
        if (delegate) delegate->controllerWillDeselectAsset(*this, evicted);
        if (auto it = supplementaryViews_.find(oldest); it != supplementaryViews_.end()) it->second->setSelected(false);
        auto rest = selectedAssetIndices_;
        rest.erase(rest.begin());
        setSelectedAssetIndices(std::move(rest));
        // The strip forgets it too, so the next tap on it selects it again.
        if (oldest != s) cv.deselectItem(ui::IndexPath::forItem(0, oldest), false);
        if (delegate) delegate->controllerDidDeselectAsset(*this, evicted);
    }
    const auto asset = assets_[static_cast<std::size_t>(s)];
    if (delegate) delegate->controllerWillSelectAsset(*this, asset);
    auto indices = selectedAssetIndices_;
    std::erase(indices, s);
    indices.push_back(s);
    setSelectedAssetIndices(std::move(indices));

    if (!enlargedPreviews_) {
        std::weak_ptr<ImagePickerSheetController> weak = std::static_pointer_cast<ImagePickerSheetController>(shared_from_this());
        enlargePreviewsByCenteringToIndexPath(indexPath, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->sheetController_->reloadActionItems();
            self->previewCollectionView_->imagePreviewLayout().showsSupplementaryViews = true;
            self->previewCollectionView_->imagePreviewLayout().invalidateLayout();
        });
    } else {
        if (auto* cell = cv.cellForItem(indexPath)) {
            double x = cell->frame().midX() - 0.5 * cv.frame().width();
            x = std::max(x, -cv.contentInset().left);
            x = std::min(x, cv.contentSize().width - cv.frame().width() + cv.contentInset().right);
            cv.setContentOffset({x, 0}, true);
        }
        sheetController_->reloadActionItems();
    }
    if (auto it = supplementaryViews_.find(s); it != supplementaryViews_.end()) it->second->setSelected(true);
    if (delegate) delegate->controllerDidSelectAsset(*this, asset);
}

void ImagePickerSheetController::didDeselectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const long s = indexPath.section;
    if (auto it = std::find(selectedAssetIndices_.begin(), selectedAssetIndices_.end(), s); it != selectedAssetIndices_.end()) {
        const auto asset = assets_.at(static_cast<std::size_t>(s));
        if (delegate) delegate->controllerWillDeselectAsset(*this, asset);
        auto rest = selectedAssetIndices_;
        rest.erase(rest.begin() + (it - selectedAssetIndices_.begin()));
        setSelectedAssetIndices(std::move(rest));
        sheetController_->reloadActionItems();
        if (delegate) delegate->controllerDidDeselectAsset(*this, asset);
    }
    if (auto found = supplementaryViews_.find(s); found != supplementaryViews_.end()) found->second->setSelected(false);
}

void ImagePickerSheetController::enlargePreviewsByCenteringToIndexPath(std::optional<ui::IndexPath> indexPath,
                                                                      std::function<void()> completion) {
    enlargedPreviews_ = true;
    previewCollectionView_->imagePreviewLayout().invalidationCenteredIndexPath = indexPath;
    reloadCurrentPreviewHeight(false);
    view().setNeedsLayout();
    if (delegate) delegate->controllerWillEnlargePreview(*this);
    auto self = std::static_pointer_cast<ImagePickerSheetController>(shared_from_this());
    ui::View::animate(
        kEnlargeDuration,
        [self] {
            self->view().layoutIfNeeded();
            self->sheetCollectionView().collectionViewLayout()->invalidateLayout();
            self->sheetCollectionView().layoutIfNeeded();
            auto& strip = *self->previewCollectionView_;
            strip.layoutIfNeeded();
            strip.setContentOffset(strip.centredContentOffset());
        },
        [self, completion](bool) {
            if (self->delegate) self->delegate->controllerDidEnlargePreview(*self);
            if (completion) completion();
        });
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> ImagePickerSheetController::animationControllerForPresented(
    ui::ViewController&, ui::ViewController&, ui::ViewController&) {
    return std::make_shared<AnimationController>(std::static_pointer_cast<ImagePickerSheetController>(shared_from_this()), true);
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> ImagePickerSheetController::animationControllerForDismissed(
    ui::ViewController&) {
    return std::make_shared<AnimationController>(std::static_pointer_cast<ImagePickerSheetController>(shared_from_this()), false);
}

void AnimationController::animateTransition(ui::TransitionContext& context) {
    if (presenting_) animatePresentation(context);
    else animateDismissal(context);
}

void AnimationController::animatePresentation(ui::TransitionContext& context) {
    auto& container = context.containerView();
    container.addSubview(sheet_->viewPtr());
    sheet_->view().setFrame(container.bounds());
    sheet_->view().layoutIfNeeded();
    auto& list = sheet_->sheetCollectionView();
    auto frame = list.frame();
    const double y0 = frame.minY();
    frame.origin.y = container.bounds().maxY();
    list.setFrame(frame);
    sheet_->backgroundView()->setAlpha(0);
    auto transition = context.shared_from_this();
    auto sheet = sheet_;
    ui::View::animate(
        transitionDuration(&context), 0, ui::animationCurveEaseOut,
        [sheet, y0] {
            auto& rows = sheet->sheetCollectionView();
            auto moved = rows.frame();
            moved.origin.y = y0;
            rows.setFrame(moved);
            sheet->backgroundView()->setAlpha(1);
        },
        [transition](bool) { transition->completeTransition(true); });
}

void AnimationController::animateDismissal(ui::TransitionContext& context) {
    auto transition = context.shared_from_this();
    auto sheet = sheet_;
    const double bottom = context.containerView().bounds().maxY();
    ui::View::animate(
        transitionDuration(&context), 0, ui::animationCurveEaseIn,
        [sheet, bottom] {
            auto& rows = sheet->sheetCollectionView();
            auto moved = rows.frame();
            moved.origin.y = bottom;
            rows.setFrame(moved);
            sheet->backgroundView()->setAlpha(0);
        },
        [transition, sheet](bool) {
            sheet->view().removeFromSuperview();
            transition->completeTransition(true);
        });
}

}  // namespace kartova
