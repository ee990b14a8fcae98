#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova::render {

/// An off-screen bitmap to compose images in: draw into it, then take the image. Coordinates
/// are points with the origin at the top left; the bitmap has size × scale pixels. An opaque
/// context starts black and gives images without transparency; otherwise it starts clear.
/// One thread at a time.
class ImageContext {
public:
    /// `scale` 0: the main screen's. An empty size makes an invalid context (every draw is
    /// ignored and image() gives null).
    ImageContext(ui::Size size, bool opaque, double scale = 0);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    bool isValid() const;
    ui::Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isOpaque() const { return opaque_; }

    /// For drawing of one's own (paths, fills, text); make it current with a
    /// GraphicsContextScope when views' draw code should reach it.
    ui::GraphicsContext& context();

    /// The image at its own size with its top left at `at`, blended over what is there.
    void drawImage(const ui::Image& image, ui::Point at, double alpha = 1);
    /// The image stretched into `rect`.
    void drawImage(const ui::Image& image, const ui::Rect& rect, double alpha = 1);
    /// The view's layer tree (laid out first) scaled into `rect`; with `presentation`, as it is
    /// on screen now (running animations included), else its model values.
    void drawHierarchy(ui::View& view, const ui::Rect& rect, bool presentation = false);

    /// What has been drawn so far, at the context's scale; the context stays usable.
    std::shared_ptr<ui::Image> image() const;

private:
    struct State;
    ui::Size size_;
    double scale_;
    bool opaque_;
    std::unique_ptr<State> state_;
};

}  // namespace kartova::render
