#pragma once

#include "kartova/media/assetpicker/PPAssetManager.hpp"
#include "kartova/media/assetpicker/PPAssetsActionConfig.hpp"
#include "kartova/media/assetpicker/PPCollectionViewLayout.hpp"

#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <set>

namespace kartova::capture {
class CaptureSession;
class CaptureVideoPreviewLayer;
enum class DevicePosition;
class CaptureDevice;
}  // namespace kartova::capture
namespace kartova {

class PPAssetsCollectionController;

/// What the strip tells the sheet.
class PPAssetsViewControllerDelegate {
public:
    virtual ~PPAssetsViewControllerDelegate() = default;
    virtual void assetsViewControllerDidFailAuthorization(PPAssetsCollectionController& controller) = 0;
    virtual void assetsViewControllerDidTapCameraCell(PPAssetsCollectionController& controller) = 0;
    virtual void assetsViewControllerDidChangeSelectionCount(PPAssetsCollectionController& controller, long count) = 0;
};

/// The sheet's strip of the newest photos and videos, after a live front-camera cell. The
/// first tap on a medium selects it and grows the strip from its regular to its expanded
/// height; then check marks show the selection. More media come 20 at a time as the shopper
/// scrolls towards the end. With nothing to show (no access, no media) it folds to height 0.
class PPAssetsCollectionController final : public ui::ViewController,
                                           public ui::CollectionViewDataSource,
                                           public ui::CollectionViewDelegate,
                                           public PPCollectionViewLayoutItemsInfoProvider {
public:
    static constexpr int kPageSize = 20;
    static constexpr double kExpansionDuration = 0.5;

    static std::shared_ptr<PPAssetsCollectionController> create(const PPAssetsActionConfig& config);
    explicit PPAssetsCollectionController(const PPAssetsActionConfig& config);
    ~PPAssetsCollectionController() override;

    const char* typeName() const override { return "PPAssetsCollectionController"; }

    void setDelegate(std::weak_ptr<PPAssetsViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    ui::CollectionView& collectionView();

    /// The selected media, in no particular order; empty when nothing is selected.
    MediaList selectedMedia() const;

    // What the strip shows (tests read it).
    const MediaList& assets() const { return assets_; }
    const std::set<long>& selectedItemRows() const { return selectedItemRows_; }
    double height() const;
    bool isExpanded() const;
    bool showsCameraCell() const;
    const std::shared_ptr<capture::CaptureSession>& captureSession() const { return captureSession_; }

    void loadView() override;
    void viewDidLoad() override;

    // ui::CollectionViewDataSource
    long numberOfSections(ui::CollectionView&) override { return 1; }
    long numberOfItemsInSection(ui::CollectionView& cv, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    // ui::CollectionViewDelegate
    void didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::CollectionView& cv, ui::CollectionViewCell& cell, const ui::IndexPath& indexPath) override;
    void didEndDisplayingCell(ui::CollectionView& cv, ui::CollectionViewCell& cell, const ui::IndexPath& indexPath) override;
    // PPCollectionViewLayoutItemsInfoProvider
    long layoutNumberOfItems(long section) override;
    ui::Size layoutSizeForItem(const ui::IndexPath& indexPath) override;

    void setupCaptureSession();
    static std::shared_ptr<capture::CaptureDevice> getDevice(capture::DevicePosition position);

private:
    long cameraOffset() const { return showsCameraCell() ? 1 : 0; }
    void setHeight(double height);
    void loadFirstMedia();
    void fetchNextPage();
    void expand();
    std::shared_ptr<PPAssetsViewControllerDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<PPAssetsViewControllerDelegate> delegate_;
    std::shared_ptr<PPCollectionViewLayout> flowLayout_;
    std::shared_ptr<ui::LayoutConstraint> heightConstraint_;
    PPAssetManager assetManager_;
    MediaList assets_;
    std::set<long> selectedItemRows_;
    PPAssetsActionConfig config_;
    std::shared_ptr<capture::CaptureSession> captureSession_;
    std::shared_ptr<capture::CaptureVideoPreviewLayer> captureLayer_;
    const bool cameraIsAvailable_;
};

}  // namespace kartova
