#pragma once

#include "kartova/media/imagepicker/ImagePickerAction.hpp"
#include "kartova/media/imagepicker/PreviewCollectionView.hpp"
#include "kartova/media/imagepicker/SheetController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "media/PhotoAssets.hpp"
#include "ui/controllers/Transitioning.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/FlowLayout.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class ImagePickerSheetController;

/// Which media the sheet offers.
enum class ImagePickerMediaType { image, video, imageAndVideo };

/// The inset around every preview of the strip.
inline constexpr double previewInset = 5;

/// What the image picker sheet reports; every operation is optional.
class ImagePickerSheetControllerDelegate {
public:
    virtual ~ImagePickerSheetControllerDelegate() = default;
    virtual void controllerWillEnlargePreview(ImagePickerSheetController& /*controller*/) {}
    virtual void controllerDidEnlargePreview(ImagePickerSheetController& /*controller*/) {}
    virtual void controllerWillSelectAsset(ImagePickerSheetController& /*controller*/, const media::Asset& /*asset*/) {}
    virtual void controllerDidSelectAsset(ImagePickerSheetController& /*controller*/, const media::Asset& /*asset*/) {}
    virtual void controllerWillDeselectAsset(ImagePickerSheetController& /*controller*/, const media::Asset& /*asset*/) {}
    virtual void controllerDidDeselectAsset(ImagePickerSheetController& /*controller*/, const media::Asset& /*asset*/) {}
};

/// A bottom sheet for picking recent photos and videos: over a dimmed background, a list whose
/// first row is a strip of the newest assets (at most 50) and whose further rows are the host's
/// buttons. The first selection enlarges the strip and brings up a check button on every
/// preview; while assets are selected the buttons show their secondary titles. A button closes
/// the sheet and then runs its handler; the background, or the application leaving the
/// foreground, works as the cancel button. The photo library is only ever asked
/// asynchronously.
class ImagePickerSheetController final : public ui::ViewController,
                                         public ui::CollectionViewDataSource,
                                         public ui::CollectionViewDelegateFlowLayout,
                                         public ui::ViewControllerTransitioningDelegate {
public:
    static constexpr double kMinimumPreviewHeight = 129;
    static constexpr double kEnlargeDuration = 0.2;

    static std::shared_ptr<ImagePickerSheetController> create(ImagePickerMediaType mediaType);
    explicit ImagePickerSheetController(ImagePickerMediaType mediaType);
    ~ImagePickerSheetController() override;
    const char* typeName() const override { return "ImagePickerSheetController"; }

    void addAction(std::shared_ptr<ImagePickerAction> action);
    const std::vector<std::shared_ptr<ImagePickerAction>>& actions() const { return sheetController_->actions(); }
    std::vector<media::Asset> selectedAssets() const;
    bool enlargedPreviews() const { return enlargedPreviews_; }

    /// Held strongly.
    std::shared_ptr<ImagePickerSheetControllerDelegate> delegate;
    /// The most assets that stay selected: none for no limit, 0 for no selection at all, a
    /// negative value for no limit.
    std::optional<long> maximumSelection;

    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    PreviewCollectionView& previewCollectionView() const { return *previewCollectionView_; }
    ui::CollectionView& sheetCollectionView() const { return sheetController_->sheetCollectionView(); }
    SheetController& sheetController() const { return *sheetController_; }
    const std::vector<media::Asset>& assets() const { return assets_; }
    double maximumPreviewHeight() const { return maximumPreviewHeight_; }
    /// True from a fetch's start until its assets are shown.
    bool isFetching() const { return fetching_; }

    /// Enlarges the previews, keeping `indexPath`'s preview centred when given.
    void enlargePreviewsByCenteringToIndexPath(std::optional<ui::IndexPath> indexPath, std::function<void()> completion);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The strip's data source and flow-layout delegate.
    long numberOfSections(ui::CollectionView&) override { return static_cast<long>(assets_.size()); }
    long numberOfItemsInSection(ui::CollectionView&, long) override { return 1; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& cv, const std::string& kind,
                                                                            const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void didDeselectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewLayout&, long section) override;

    // ui::ViewControllerTransitioningDelegate
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresented(
        ui::ViewController&, ui::ViewController&, ui::ViewController&) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(ui::ViewController&) override;

private:
    void fetchAssets(std::function<void()> completion);
    void showFetchedAssets(bool reload);
    void requestImageForAsset(const media::Asset& asset, std::function<void(std::shared_ptr<const ui::Image>)> completion);
    void reloadCurrentPreviewHeight(bool invalidateLayout);
    void reloadMaximumPreviewHeight();
    void filterThinAssets();
    void setSelectedAssetIndices(std::vector<long> indices);
    static double checkButtonWidth();

    std::shared_ptr<PreviewCollectionView> previewCollectionView_;
    std::shared_ptr<SheetController> sheetController_;
    std::map<long, std::shared_ptr<PreviewSupplementaryView>> supplementaryViews_;
    std::shared_ptr<ui::View> backgroundView_;
    std::vector<long> selectedAssetIndices_;
    const ImagePickerMediaType mediaType_;
    std::vector<media::Asset> assets_;
    bool enlargedPreviews_ = false;
    double maximumPreviewHeight_ = kMinimumPreviewHeight;
    bool fetching_ = false;
    int fetchGeneration_ = 0;
    foundation::NotificationObserver backgroundObservation_;
};

/// The sheet's slide up and down over its fading background.
class AnimationController final : public ui::ViewControllerAnimatedTransitioning {
public:
    AnimationController(std::shared_ptr<ImagePickerSheetController> imagePickerSheetController, bool presenting)
        : sheet_(std::move(imagePickerSheetController)), presenting_(presenting) {}
    double transitionDuration(const ui::TransitionContext*) override { return 0.25; }
    void animateTransition(ui::TransitionContext& context) override;

private:
    void animatePresentation(ui::TransitionContext& context);
    void animateDismissal(ui::TransitionContext& context);
    std::shared_ptr<ImagePickerSheetController> sheet_;
    bool presenting_;
};

}  // namespace kartova
