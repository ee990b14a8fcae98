#include "kartova/media/imagepicker/ImagePickerAction.hpp"

namespace kartova {

ImagePickerAction::ImagePickerAction(std::string cancelTitle)
    : title_(std::move(cancelTitle)), style_(ImagePickerActionStyle::cancel) {}

ImagePickerAction::ImagePickerAction(std::string title, SecondaryTitle secondaryTitle, ImagePickerActionStyle style,
                                     Handler handler, SecondaryHandler secondaryHandler)
    : title_(std::move(title)),
      secondaryTitle_(std::move(secondaryTitle)),
      style_(style),
      handler_(std::move(handler)),
      secondaryHandler_(std::move(secondaryHandler)) {}

std::string ImagePickerAction::secondaryTitle(long numberOfSelectedAssets) const {
    return secondaryTitle_ ? secondaryTitle_(numberOfSelectedAssets) : title_;
}

std::string ImagePickerAction::titleFor(long numberOfSelectedAssets) const {
    return numberOfSelectedAssets < 1 ? title_ : secondaryTitle(numberOfSelectedAssets);
}

void ImagePickerAction::handle(long numberOfSelectedAssets) {
    if (numberOfSelectedAssets < 1) {
        if (handler_) handler_(*this);
    } else if (secondaryHandler_) {
        secondaryHandler_(*this, numberOfSelectedAssets);
    }
}

}  // namespace kartova
