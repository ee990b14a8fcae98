#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Picture operations. Any thread.
namespace ImageExtensions {

using ImagePtr = std::shared_ptr<const ui::Image>;

/// A grey copy (saturation 0), alpha kept.
ImagePtr grayscaleImage(const ui::Image& image);
/// Both sides × `percentage`, at the picture's own scale; none when that leaves no pixel.
ImagePtr resizeWith(const ui::Image& image, double percentage);
/// Proportions kept, the longer side `newWidth` points, at scale 1; the picture itself when that
/// leaves no pixel.
ImagePtr resizeImage(const ImagePtr& image, double newWidth);
/// A picture of `size` points filled with `color`, at the screen's scale; none for an empty size.
ImagePtr imageWithColor(const ui::Color& color, ui::Size size);
/// The picture on a transparent canvas grown by the insets, drawn at (left, top).
ImagePtr imageWithInsets(const ui::Image& image, ui::EdgeInsets insets);

}  // namespace ImageExtensions

/// Remote pictures in image views. Main thread for everything that touches a view; loadImage
/// may be called from any thread.
namespace ImageViewExtensions {

/// Cross-fades to `newImage` over `duration` seconds; a view with no picture yet takes it at once.
void animateChangeOfImages(ui::ImageView& view, const std::shared_ptr<const ui::Image>& newImage, double duration);

struct LoadOptions {
    bool animated = false;  // accepted for callers; the picture is set without animation
    bool disableCache = false;
    bool showPreloader = false;
    std::shared_ptr<const ui::Image> placeholderImage;
    std::shared_ptr<const ui::Image> failureImage;
};

/// Puts the picture at `url` into the view: from the memory cache at once when there (no
/// preloader, no network); otherwise the preloader (or the placeholder) while the downloader
/// fetches it. Each load is tagged with its address: a newer load on the same view cancels the
/// older one, and an older result that still arrives is dropped, so a reused cell never shows its
/// previous item's picture. On failure the failure picture, else the placeholder, else no
/// picture. `completion` runs once the view shows the result (not for dropped or cancelled loads,
/// nor when the view is gone).
void loadImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const LoadOptions& options = {},
               std::function<void()> completion = nullptr);
/// The address of the load the view is waiting for or showing; none when it had none.
std::optional<std::string> currentImageURL(ui::ImageView& view);
/// Forgets the view's load (cancelling its download and hiding its preloader), so a late result
/// never replaces a picture the view is given from elsewhere.
void cancelImageLoad(ui::ImageView& view);

/// Adds the customization layer's loading view over the view's bounds; nothing when one is shown.
void showPreloaderView(ui::ImageView& view);
/// Fades the loading view out over 0.2 s, then removes it.
void hidePreloaderView(ui::ImageView& view);
/// The attached loading view, if any.
std::shared_ptr<ui::View> preloaderView(ui::ImageView& view);
/// Stretches an attached loading view over the view's bounds.
void layoutPreloaderView(ui::ImageView& view);

}  // namespace ImageViewExtensions

}  // namespace kartova
