#include "kartova/media/assetpicker/PPAssetsActionController.hpp"

#include "kartova/util/Utilities.hpp"

#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/VisualFormat.hpp"

namespace kartova {

std::shared_ptr<PPAssetsActionController> PPAssetsActionController::create(std::vector<PPOption> options,
                                                                           std::optional<PPAssetsActionConfig> config) {
    auto sheet = std::make_shared<PPAssetsActionController>();
    if (config) sheet->config_ = *config;
    sheet->optionsController_ = std::make_shared<PPOptionsViewController>(sheet->config_);
    sheet->optionsController_->options = std::move(options);
    sheet->optionsController_->setDelegate(std::static_pointer_cast<PPOptionsViewControllerDelegate>(sheet));
    sheet->assetsController_ = PPAssetsCollectionController::create(sheet->config_);
    sheet->assetsController_->setDelegate(std::static_pointer_cast<PPAssetsViewControllerDelegate>(sheet));
    return sheet;
}

PPAssetsActionController::PPAssetsActionController() : assetsContainer_(std::make_shared<ui::View>()) {
    setTransitioningDelegate(this);
    setModalPresentationStyle(ui::ModalPresentationStyle::custom);
}

bool PPAssetsActionController::isShown() const {
    return shownPositionConstraint_ && shownPositionConstraint_->isActive();
}

void PPAssetsActionController::viewDidLoad() {
    auto& root = view();
    root.setAccessibilityLabel("assets-action-view");
    root.setBackgroundColor(ui::Color::rgba(0, 0, 0, 0));

    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& r) { handleBackgroundTap(r); });
    tap->setNumberOfTapsRequired(1);
    tap->setDelegate(this);
    root.addGestureRecognizer(tap);

    assetsContainer_->setBackgroundColor(ui::Color::white());
    assetsContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
    assetsContainer_->layer().setCornerRadius(config_.cornerRadius);
    root.addSubview(assetsContainer_);

    auto filler = std::make_shared<ui::View>();
    filler->setBackgroundColor(assetsContainer_->backgroundColor());
    filler->setTranslatesAutoresizingMaskIntoConstraints(false);
    assetsContainer_->addSubview(filler);

    auto& table = optionsController_->tableView();
    auto separator = std::make_shared<ui::View>();
    separator->setTranslatesAutoresizingMaskIntoConstraints(false);
    separator->setBackgroundColor(ui::Color::rgba(0.78, 0.78, 0.8, 1));
    filler->addSubview(separator);

    assetsController_->willMoveToParent(this);
    addChild(assetsController_);
    assetsContainer_->addSubview(assetsController_->viewPtr());
    assetsController_->didMoveToParent(this);

    optionsController_->willMoveToParent(this);
    addChild(optionsController_);
    root.addSubview(optionsController_->viewPtr());
    optionsController_->didMoveToParent(this);

    const ui::VisualFormatViews views{{"options", optionsController_->viewPtr()},
                                      {"assets", assetsController_->viewPtr()},
                                      {"assetsContainer", assetsContainer_},
                                      {"filler", filler},
                                      {"assetsSeparator", separator}};
    const ui::VisualFormatMetrics metrics{
        {"M", config_.inset}, {"ACM", 6}, {"MLW", 1 / ui::Screen::main().scale()}, {"SI", 0}};

    foldedPositionConstraint_ = ui::LayoutConstraint::make(assetsContainer_.get(), ui::LayoutAttribute::top,
                                                           ui::LayoutRelation::equal, &root, ui::LayoutAttribute::bottom);
    shownPositionConstraint_ =
        ui::LayoutConstraint::make(&table, ui::LayoutAttribute::bottom, ui::LayoutRelation::equal, &root,
                                   ui::LayoutAttribute::bottom, 1, Utilities::checkIphoneX() ? -34 : 0);
    root.addConstraint(ui::LayoutConstraint::make(assetsContainer_.get(), ui::LayoutAttribute::bottom,
                                                  ui::LayoutRelation::equal, &table, ui::LayoutAttribute::top));
    shownPositionConstraint_->setActive(false);
    root.addConstraint(foldedPositionConstraint_);

    const auto add = [&](ui::View& to, const char* format) {
        to.addConstraints(ui::constraintsWithVisualFormat(format, metrics, views));
    };
    add(*assetsContainer_, "H:|-ACM-[assets]-ACM-|");
    add(*assetsContainer_, "V:|-ACM-[assets]-ACM-|");
    add(*assetsContainer_, "H:|[filler]|");
    add(*assetsContainer_, "V:[filler(ACM)]|");
    add(*filler, "H:|-SI-[assetsSeparator]-SI-|");
    add(*filler, "V:[assetsSeparator(MLW)]|");
    add(root, "H:|-M-[assetsContainer]-M-|");
    add(root, "H:|-M-[options]-M-|");
}

void PPAssetsActionController::viewDidAppear(bool) {
    if (!foldedPositionConstraint_ || !foldedPositionConstraint_->isActive()) return;
    view().setBackgroundColor(config_.backgroundColor);
    foldedPositionConstraint_->setActive(false);
    shownPositionConstraint_->setActive(true);
    assetsContainer_->layer().setCornerRadius(config_.cornerRadius);
    view().layoutIfNeeded();
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> PPAssetsActionController::animationControllerForPresented(
    ui::ViewController&, ui::ViewController&, ui::ViewController&) {
    return std::static_pointer_cast<PPAssetsActionController>(shared_from_this());
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> PPAssetsActionController::animationControllerForDismissed(
    ui::ViewController&) {
    return std::static_pointer_cast<PPAssetsActionController>(shared_from_this());
}

void PPAssetsActionController::animateTransition(ui::TransitionContext& context) {
    auto& container = context.containerView();
    ui::Color target = ui::Color::clear();
    unsigned curve = ui::animationCurveEaseOut;
    // The direction comes from the transition itself: a dismissal without animation leaves the
    // constraints shown, and a later presentation must still slide up.
    if (context.viewControllerForKey(ui::TransitionKey::to) != this) {
        shownPositionConstraint_->setActive(false);
        foldedPositionConstraint_->setActive(true);
    } else {
        shownPositionConstraint_->setActive(false);
        foldedPositionConstraint_->setActive(true);
        auto sheetView = viewPtr();
        // Pinned to the container by its autoresizing mask rather than by constraints to it:
        // those would go when the sheet's view leaves the container for a moment (a full-screen
        // system picker over it), and the sheet would lose its size.
        container.addSubview(sheetView);
        sheetView->setFrame(container.bounds());
        sheetView->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        // Laid out folded first, so the sheet slides up from below the screen.
        container.setNeedsLayout();
        container.layoutIfNeeded();
        foldedPositionConstraint_->setActive(false);
        shownPositionConstraint_->setActive(true);
        target = config_.backgroundColor;
        curve = ui::animationCurveEaseIn;
    }
    auto keep = std::static_pointer_cast<PPAssetsActionController>(shared_from_this());
    auto transition = context.shared_from_this();
    ui::View* containerView = &container;
    ui::View::animateWithSpring(
        config_.animationDuration, 0, 1.0, 1.0, curve,
        [containerView, keep, target] {
            containerView->layoutIfNeeded();
            keep->view().setBackgroundColor(target);
        },
        [transition](bool finished) { transition->completeTransition(finished); });
}

bool PPAssetsActionController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    const ui::View* touched = touch.view();
    if (!touched) return false;
    return !touched->isDescendantOf(assetsContainer_.get()) && !touched->isDescendantOf(&optionsController_->view());
}

void PPAssetsActionController::handleBackgroundTap(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::State::ended) return;
    dismissAndCancel();
}

void PPAssetsActionController::dismissAndCancel() {
    std::weak_ptr<PPAssetsActionController> weak = std::static_pointer_cast<PPAssetsActionController>(shared_from_this());
    dismiss(true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->assetsPickerDidCancel(*self);
    });
}

void PPAssetsActionController::optionsViewControllerShouldBeDismissed(PPOptionsViewController&) { dismissAndCancel(); }

void PPAssetsActionController::optionsViewControllerDidSelectFirstRow(PPOptionsViewController&) {
    const auto picked = assetsController_->selectedMedia();
    if (picked.empty()) {
        openImagePicker();
        return;
    }
    if (auto d = delegate()) d->assetsPickerDidFinishPicking(*this, picked);
}

void PPAssetsActionController::assetsViewControllerDidFailAuthorization(PPAssetsCollectionController&) {
    // The sheet stays usable with its option rows; the strip has folded away.
    if (auto d = delegate()) d->assetsPickerDidCancel(*this);
}

void PPAssetsActionController::assetsViewControllerDidTapCameraCell(PPAssetsCollectionController&) { openImagePicker(); }

void PPAssetsActionController::assetsViewControllerDidChangeSelectionCount(PPAssetsCollectionController&, long count) {
    optionsController_->setSendItemsCount(count);
}

void PPAssetsActionController::openGallery() { showPicker(media::ImagePickerController::SourceType::photoLibrary); }

void PPAssetsActionController::openImagePicker() { showPicker(media::ImagePickerController::SourceType::camera); }

void PPAssetsActionController::showPicker(media::ImagePickerController::SourceType source) {
    if (!media::ImagePickerController::isSourceTypeAvailable(source)) return;
    auto picker = media::ImagePickerController::create();
    picker->setDelegate(std::static_pointer_cast<media::ImagePickerControllerDelegate>(
        std::static_pointer_cast<PPAssetsActionController>(shared_from_this())));
    picker->sourceType = source;
    if (source == media::ImagePickerController::SourceType::camera) {
        picker->cameraDevice = media::ImagePickerController::CameraDevice::front;
    }
    picker->mediaTypes = {"public.image"};
    if (config_.showVideos) picker->mediaTypes.push_back("public.movie");
    picker->allowsEditing = false;
    present(picker, true);
}

void PPAssetsActionController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                          const media::PickedMediaInfo& info) {
    std::shared_ptr<const ui::Image> image = info.originalImage;
    const auto url = info.mediaURL;
    std::weak_ptr<PPAssetsActionController> weak = std::static_pointer_cast<PPAssetsActionController>(shared_from_this());
    // Only the system picker goes; the sheet stays.
    dismiss(true, [weak, image, url] {
        auto self = weak.lock();
        if (!self) return;
        auto d = self->delegate();
        if (!d) return;
        if (image) d->assetsPickerDidSnapImage(*self, image);
        else if (url) d->assetsPickerDidSnapVideo(*self, *url);
    });
}

void PPAssetsActionController::imagePickerControllerDidCancel(media::ImagePickerController&) { dismiss(true); }

}  // namespace kartova
