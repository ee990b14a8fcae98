#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kartova::ui {

/// A bitmap image: 8-bit RGBA pixels (straight alpha, row-major, top row first) with a scale
/// factor, so `size()` is in points (pixels / scale) as the toolkit reports it. Immutable once
/// made; every operation returns a new image. Decoding and encoding use PNG and JPEG.
class Image {
public:
    enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

    /// Largest width or height accepted from outside data.
    static constexpr int kMaxDimension = 16384;

    Image(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba, double scale = 1);

    /// A filled image of `size` points.
    static std::shared_ptr<Image> filled(Size size, const Color& color, double scale = 1);
    /// PNG, JPEG or GIF bytes (a GIF's first frame); nullptr when they are none of these, are
    /// damaged, or too large.
    static std::shared_ptr<Image> decode(std::span<const std::uint8_t> bytes, double scale = 1);
    /// A PNG or JPEG file. A name ending in "@2x" or "@3x" before the extension gives the scale.
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    Size size() const { return {width_ / scale_, height_ / scale_}; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    Color pixel(int x, int y) const;
    RenderingMode renderingMode() const { return renderingMode_; }
    std::shared_ptr<Image> withRenderingMode(RenderingMode mode) const;
    /// True for a directional picture (a chevron, a back arrow): image views whose layout runs
    /// right to left draw it mirrored.
    bool flipsForRightToLeftLayoutDirection() const { return flipsForRightToLeft_; }
    /// The same pixels, marked as a directional picture.
    std::shared_ptr<Image> imageFlippedForRightToLeftLayoutDirection() const;
    /// True when every pixel is fully opaque.
    bool isOpaque() const;

    /// The same pixels, drawn at any size with the `capInsets` (points) kept as they are and
    /// the part between them stretched: a card face or a bubble that fits any frame. Image views
    /// that scale their picture draw such an image over their whole bounds.
    std::shared_ptr<Image> resizableImage(const EdgeInsets& capInsets) const;
    const EdgeInsets& capInsets() const { return capInsets_; }
    bool isResizable() const { return capInsets_ != EdgeInsets::zero(); }
    /// A resizable image drawn at `size` points (caps shrunk in proportion when the size is
    /// smaller than they are); any other image scaled to it. nullptr for an empty size.
    std::shared_ptr<Image> drawnAtSize(Size size) const;

    /// Resampled to `size` points at `scale` (0: this image's scale).
    std::shared_ptr<Image> scaled(Size size, double scale = 0) const;
    /// The part inside `rect` (points), clipped to the image; nullptr when nothing is left.
    std::shared_ptr<Image> cropped(const Rect& rect) const;
    /// Every pixel takes `color`, keeping its own alpha times the colour's: how a template image
    /// is drawn with a tint.
    std::shared_ptr<Image> tinted(const Color& color) const;
    /// Luma grey copy, alpha kept.
    std::shared_ptr<Image> greyscale() const;
    /// Redrawn with every alpha multiplied by `alpha`.
    std::shared_ptr<Image> withAlpha(double alpha) const;

    std::vector<std::uint8_t> pngData() const;
    /// `quality` in 0...1.
    std::vector<std::uint8_t> jpegData(double quality) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    double scale_;
    RenderingMode renderingMode_ = RenderingMode::automatic;
    bool flipsForRightToLeft_ = false;
    EdgeInsets capInsets_;
};

}  // namespace kartova::ui
