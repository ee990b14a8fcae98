#include "kartova/media/assetpicker/PPCheckedViewCell.hpp"

#include "kartova/media/assetpicker/PPAssetsActionConfig.hpp"
#include "kartova/util/Utilities.hpp"

#include "capture/CaptureSession.hpp"
#include "media/Player.hpp"
#include "ui/images/Image.hpp"

namespace kartova {

namespace {

std::shared_ptr<const ui::Image> templateImage(std::string_view name) {
    auto image = Utilities::getImage(name);
    return image ? image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate) : nullptr;
}

}  // namespace

PPCheckedViewCell::PPCheckedViewCell()
    : checked_(std::make_shared<ui::ImageView>(templateImage("checked"))),
      unchecked_(std::make_shared<ui::ImageView>(Utilities::getImage("unchecked"))) {}

void PPCheckedViewCell::setupCheckmark() {
    for (const auto& mark : {checked_, unchecked_}) {
        mark->setHidden(true);
        mark->setAutoresizingMask(ui::flexibleTopMargin | ui::flexibleLeftMargin);
        addSubview(mark);
    }
}

void PPCheckedViewCell::setSelectedMark(bool selected) {
    checked_->setHidden(!selected);
    unchecked_->setHidden(selected);
}

void PPCheckedViewCell::setBackgroundView(std::shared_ptr<ui::ImageView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

void PPCheckedViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!backgroundView_) return;
    backgroundView_->setFrame(bounds());
    // A square of the tick's height, 0.4 of it inside the picture's lower right corner.
    const double h = checked_->frame().height();
    const auto picture = backgroundView_->frame();
    const ui::Rect mark{picture.width() - 1.4 * h, picture.height() - 1.4 * h, h, h};
    checked_->setFrame(mark);
    unchecked_->setFrame(mark);
}

void PPPhotoViewCell::set(std::shared_ptr<const ui::Image> image) {
    auto picture = std::make_shared<ui::ImageView>(std::move(image));
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setClipsToBounds(true);
    setBackgroundView(std::move(picture));
    layer().setCornerRadius(PPAssetsActionConfig().cornerRadius);
    setClipsToBounds(true);
    setupCheckmark();
    setNeedsLayout();
}

void PPVideoViewCell::set(std::shared_ptr<const ui::Image> image, std::shared_ptr<media::PlayerLayer> videoLayer) {
    if (videoLayer_ && videoLayer_ != videoLayer) videoLayer_->removeFromSuperlayer();
    layer().addSublayer(videoLayer);
    videoLayer->setFrame(bounds());
    videoLayer_ = std::move(videoLayer);
    PPPhotoViewCell::set(std::move(image));
}

void PPVideoViewCell::startVideo() {
    if (videoLayer_ && videoLayer_->player()) videoLayer_->player()->play();
}

void PPVideoViewCell::stopVideo() {
    if (videoLayer_ && videoLayer_->player()) videoLayer_->player()->pause();
}

void PPVideoViewCell::layoutSubviews() {
    PPPhotoViewCell::layoutSubviews();
    if (videoLayer_) videoLayer_->setFrame(bounds());
}

void PPVideoViewCell::prepareForReuse() {
    PPPhotoViewCell::prepareForReuse();
    if (videoLayer_) videoLayer_->removeFromSuperlayer();
    videoLayer_.reset();
}

void PPLiveCameraCell::set(const std::shared_ptr<capture::CaptureVideoPreviewLayer>& preview) {
    preview->setFrame(bounds());
    preview->setCornerRadius(PPAssetsActionConfig().cornerRadius);
    // The radius rounds the camera's picture too, as the photos beside it are rounded.
    preview->setMasksToBounds(true);
    layer().setBackgroundColor(ui::Color::white());
    // One preview, one parent: inserting it here takes it out of the cell that showed it.
    layer().insertSublayer(preview, 0);
}

void PPLiveCameraCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!layer().sublayers().empty()) layer().sublayers().front()->setFrame(bounds());
}

}  // namespace kartova
