#pragma once

#include "ui/controls/ImageView.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <string>

namespace kartova::capture {
class CaptureVideoPreviewLayer;
}
namespace kartova::media {
class PlayerLayer;
}

namespace kartova {

/// A cell class of the asset strip, registered and dequeued under its class name.
#define KARTOVA_PP_REUSABLE_VIEW(Class)                                     \
    static const std::string& reuseIdentifier() {                           \
        static const std::string identifier = "kartova." #Class;            \
        return identifier;                                                  \
    }                                                                       \
    const char* typeName() const override { return #Class; }

/// A strip cell with the two check marks: "checked" (a template, drawn in the strip's tint) and
/// "unchecked", both in the cell's lower right corner once placed.
class PPCheckedViewCell : public ui::CollectionViewCell {
public:
    KARTOVA_PP_REUSABLE_VIEW(PPCheckedViewCell)
    PPCheckedViewCell();

    ui::ImageView& checked() const { return *checked_; }
    ui::ImageView& unchecked() const { return *unchecked_; }
    /// The picture behind everything (none until a photo is set).
    ui::ImageView* backgroundView() const { return backgroundView_.get(); }

    /// Both marks hidden, pinned to the lower right on resizes, and brought to the front.
    virtual void setupCheckmark();
    virtual void setSelectedMark(bool selected);

    void layoutSubviews() override;

protected:
    void setBackgroundView(std::shared_ptr<ui::ImageView> view);

private:
    std::shared_ptr<ui::ImageView> checked_;
    std::shared_ptr<ui::ImageView> unchecked_;
    std::shared_ptr<ui::ImageView> backgroundView_;
};

/// A photo as the cell's rounded background, the marks over it.
class PPPhotoViewCell : public PPCheckedViewCell {
public:
    KARTOVA_PP_REUSABLE_VIEW(PPPhotoViewCell)
    virtual void set(std::shared_ptr<const ui::Image> image);
};

/// A muted video over its still picture, the marks over both.
class PPVideoViewCell : public PPPhotoViewCell {
public:
    KARTOVA_PP_REUSABLE_VIEW(PPVideoViewCell)

    const std::shared_ptr<media::PlayerLayer>& videoLayer() const { return videoLayer_; }
    virtual void set(std::shared_ptr<const ui::Image> image, std::shared_ptr<media::PlayerLayer> layer);
    using PPPhotoViewCell::set;
    virtual void startVideo();
    virtual void stopVideo();

    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    std::shared_ptr<media::PlayerLayer> videoLayer_;
};

/// The front camera's live picture, below everything in the cell.
class PPLiveCameraCell : public ui::CollectionViewCell {
public:
    KARTOVA_PP_REUSABLE_VIEW(PPLiveCameraCell)
    virtual void set(const std::shared_ptr<capture::CaptureVideoPreviewLayer>& layer);
    void layoutSubviews() override;
};

}  // namespace kartova
