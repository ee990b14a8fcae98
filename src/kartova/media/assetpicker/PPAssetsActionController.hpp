#pragma once

#include "kartova/media/assetpicker/PPAssetsActionConfig.hpp"
#include "kartova/media/assetpicker/PPAssetsCollectionController.hpp"
#include "kartova/media/assetpicker/PPOptionsViewController.hpp"

#include "media/ImagePickerController.hpp"
#include "ui/controllers/Transitioning.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class PPAssetsActionController;

/// What the sheet reports to its owner, on the main thread.
class PPAssetsActionControllerDelegate {
public:
    virtual ~PPAssetsActionControllerDelegate() = default;
    /// Cancelled (cancel row, background tap), or photo-library access was not granted.
    virtual void assetsPickerDidCancel(PPAssetsActionController& picker) = 0;
    virtual void assetsPickerDidSnapImage(PPAssetsActionController& picker, std::shared_ptr<const ui::Image> image) = 0;
    virtual void assetsPickerDidSnapVideo(PPAssetsActionController& picker, const std::string& videoURL) = 0;
    /// The media selected in the strip, confirmed with the first row.
    virtual void assetsPickerDidFinishPicking(PPAssetsActionController& picker, const MediaList& media) = 0;
};

/// The bottom sheet through which the shopper picks a picture: a strip of the newest photos and
/// videos (after a live camera cell) in a white rounded container above the option rows, over
/// a dimmed background, sliding up and down with its own animation. It never dismisses itself
/// after a result: the owner does.
class PPAssetsActionController final : public ui::ViewController,
                                       public ui::GestureRecognizerDelegate,
                                       public ui::ViewControllerTransitioningDelegate,
                                       public ui::ViewControllerAnimatedTransitioning,
                                       public media::ImagePickerControllerDelegate,
                                       public PPOptionsViewControllerDelegate,
                                       public PPAssetsViewControllerDelegate {
public:
    /// The option rows in display order; the default configuration when none is given.
    static std::shared_ptr<PPAssetsActionController> create(std::vector<PPOption> options,
                                                            std::optional<PPAssetsActionConfig> config = std::nullopt);
    PPAssetsActionController();
    const char* typeName() const override { return "PPAssetsActionController"; }

    void setDelegate(std::weak_ptr<PPAssetsActionControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PPAssetsActionControllerDelegate> delegate() const { return delegate_.lock(); }

    /// The system picker on the photo library (nothing when the device has none).
    void openGallery();
    /// The system picker on the front camera (nothing when the device has none).
    void openImagePicker();

    const PPAssetsActionConfig& config() const { return config_; }
    PPOptionsViewController& optionsController() const { return *optionsController_; }
    PPAssetsCollectionController& assetsController() const { return *assetsController_; }
    ui::View& assetsContainer() const { return *assetsContainer_; }
    /// True while the sheet stands on screen (not folded below it).
    bool isShown() const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // ui::ViewControllerTransitioningDelegate
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresented(
        ui::ViewController& presented, ui::ViewController& presenting, ui::ViewController& source) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        ui::ViewController& dismissed) override;
    // ui::ViewControllerAnimatedTransitioning
    double transitionDuration(const ui::TransitionContext*) override { return config_.animationDuration; }
    void animateTransition(ui::TransitionContext& context) override;
    // ui::GestureRecognizerDelegate
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    // media::ImagePickerControllerDelegate
    void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                    const media::PickedMediaInfo& info) override;
    /// The platform's own: the system picker closes, nothing is reported.
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
    // PPOptionsViewControllerDelegate
    void optionsViewControllerShouldBeDismissed(PPOptionsViewController& controller) override;
    void optionsViewControllerDidSelectFirstRow(PPOptionsViewController& controller) override;
    // PPAssetsViewControllerDelegate
    void assetsViewControllerDidFailAuthorization(PPAssetsCollectionController& controller) override;
    void assetsViewControllerDidTapCameraCell(PPAssetsCollectionController& controller) override;
    void assetsViewControllerDidChangeSelectionCount(PPAssetsCollectionController& controller, long count) override;

private:
    void handleBackgroundTap(ui::GestureRecognizer& recognizer);
    void dismissAndCancel();
    void showPicker(media::ImagePickerController::SourceType source);

    std::weak_ptr<PPAssetsActionControllerDelegate> delegate_;
    std::shared_ptr<ui::LayoutConstraint> foldedPositionConstraint_;
    std::shared_ptr<ui::LayoutConstraint> shownPositionConstraint_;
    std::shared_ptr<PPOptionsViewController> optionsController_;
    std::shared_ptr<PPAssetsCollectionController> assetsController_;
    std::shared_ptr<ui::View> assetsContainer_;
    PPAssetsActionConfig config_;
};

}  // namespace kartova
