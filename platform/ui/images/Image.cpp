#include "ui/images/Image.hpp"

#include "ui/images/GifCodec.hpp"
#include "ui/images/StbCodecs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <utility>

namespace kartova::ui {

namespace {

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// The source pixel of target pixel `t` along one axis: the caps `a` and `b` (pixels) copied,
// the middle stretched; caps wider than the target share it in their proportion, without the
// middle. Caps that leave no middle scale with the whole.
int capSource(int t, int target, int source, int a, int b) {
    if (target <= 0 || source <= 0) return 0;
    if (a + b == 0 || a + b >= source) {
        return std::clamp(static_cast<int>((t + 0.5) * source / target), 0, source - 1);
    }
    if (a + b >= target) {
        const double split = double(target) * a / (a + b);
        if (t < split) return std::clamp(static_cast<int>((t + 0.5) * a / split), 0, a - 1);
        return std::clamp(source - b + static_cast<int>((t - split + 0.5) * b / (target - split)), source - b, source - 1);
    }
    if (t < a) return t;
    if (t >= target - b) return source - (target - t);
    const double middle = double(source - a - b) / double(target - a - b);
    return std::clamp(a + static_cast<int>((t - a + 0.5) * middle), a, source - b - 1);
}

}  // namespace

Image::Image(int w, int h, std::vector<std::uint8_t> rgba, double scale)
    : width_(std::max(w, 0)), height_(std::max(h, 0)), rgba_(std::move(rgba)), scale_(scale > 0 ? scale : 1) {
    rgba_.resize(std::size_t(width_) * std::size_t(height_) * 4);
}

std::shared_ptr<Image> Image::filled(Size size, const Color& color, double scale) {
    const int w = static_cast<int>(std::lround(size.width * scale));
    const int h = static_cast<int>(std::lround(size.height * scale));
    std::vector<std::uint8_t> px(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)) * 4);
    const std::uint8_t c[4] = {toByte(color.red), toByte(color.green), toByte(color.blue), toByte(color.alpha)};
    for (std::size_t i = 0; i < px.size(); i += 4) std::copy(c, c + 4, px.begin() + std::ptrdiff_t(i));
    return std::make_shared<Image>(w, h, std::move(px), scale);
}

std::shared_ptr<Image> Image::decode(std::span<const std::uint8_t> bytes, double scale) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "GIF", 3) == 0) {
        // The first frame only: the budget is that one canvas and its pixels.
        const std::size_t budget = std::size_t(kMaxDimension) * std::size_t(kMaxDimension) * 5;
        auto gif = detail::decodeGif(bytes, kMaxDimension, budget, 1);
        if (!gif) return nullptr;
        return std::make_shared<Image>(gif->width, gif->height, std::move(gif->frames.front()), scale);
    }
    auto decoded = detail::decodeImage(bytes, kMaxDimension);
    if (!decoded) return nullptr;
    return std::make_shared<Image>(decoded->width, decoded->height, std::move(decoded->rgba), scale);
}

std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // Through the stream buffer at once, not a character at a time.
    std::ostringstream read;
    read << in.rdbuf();
    const std::string file = std::move(read).str();
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const std::string stem = path.stem().string();
    double scale = 1;
    if (stem.ends_with("@2x")) scale = 2;
    if (stem.ends_with("@3x")) scale = 3;
    return decode(bytes, scale);
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    return Color::rgb255(rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3] / 255.0);
}

std::shared_ptr<Image> Image::withRenderingMode(RenderingMode mode) const {
    auto copy = std::make_shared<Image>(*this);
    copy->renderingMode_ = mode;
    return copy;
}

std::shared_ptr<Image> Image::imageFlippedForRightToLeftLayoutDirection() const {
    auto copy = std::make_shared<Image>(*this);
    copy->flipsForRightToLeft_ = true;
    return copy;
}

bool Image::isOpaque() const {
    for (std::size_t i = 3; i < rgba_.size(); i += 4) {
        if (rgba_[i] != 255) return false;
    }
    return true;
}

std::shared_ptr<Image> Image::resizableImage(const EdgeInsets& capInsets) const {
    auto copy = std::make_shared<Image>(*this);
    copy->capInsets_ = {std::max<Float>(0, capInsets.top), std::max<Float>(0, capInsets.left),
                        std::max<Float>(0, capInsets.bottom), std::max<Float>(0, capInsets.right)};
    return copy;
}

std::shared_ptr<Image> Image::drawnAtSize(Size size) const {
    if (!isResizable()) return scaled(size);
    const int w = static_cast<int>(std::lround(size.width * scale_));
    const int h = static_cast<int>(std::lround(size.height * scale_));
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension || width_ == 0 || height_ == 0) return nullptr;
    const auto px = [this](Float points) { return static_cast<int>(std::lround(points * scale_)); };
    const int left = px(capInsets_.left), right = px(capInsets_.right);
    const int top = px(capInsets_.top), bottom = px(capInsets_.bottom);
    std::vector<int> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) columns[std::size_t(x)] = capSource(x, w, width_, left, right);
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const int sy = capSource(y, h, height_, top, bottom);
        for (int x = 0; x < w; ++x) {
            const auto* src = rgba_.data() + (std::size_t(sy) * std::size_t(width_) + std::size_t(columns[std::size_t(x)])) * 4;
            std::copy(src, src + 4, out.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4);
        }
    }
    auto image = std::make_shared<Image>(w, h, std::move(out), scale_);
    image->renderingMode_ = renderingMode_;
    image->flipsForRightToLeft_ = flipsForRightToLeft_;
    return image;
}

std::shared_ptr<Image> Image::scaled(Size size, double scale) const {
    if (scale <= 0) scale = scale_;
    const int w = static_cast<int>(std::lround(size.width * scale));
    const int h = static_cast<int>(std::lround(size.height * scale));
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension || width_ == 0 || height_ == 0) return nullptr;
    // The same pixels at another scale (or none): a resampling filter would only soften them.
    auto out = w == width_ && h == height_ ? std::make_shared<Image>(w, h, rgba_, scale)
                                           : std::make_shared<Image>(w, h, detail::resize(rgba_.data(), width_, height_, w, h), scale);
    out->renderingMode_ = renderingMode_;
    out->flipsForRightToLeft_ = flipsForRightToLeft_;
    return out;
}

std::shared_ptr<Image> Image::cropped(const Rect& rect) const {
    const Rect inPixels{rect.minX() * scale_, rect.minY() * scale_, rect.width() * scale_, rect.height() * scale_};
    const Rect clipped = inPixels.integral().intersection({0, 0, double(width_), double(height_)});
    if (clipped.isNull() || clipped.isEmpty()) return nullptr;
    const int x0 = int(clipped.minX()), y0 = int(clipped.minY()), w = int(clipped.width()), h = int(clipped.height());
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* src = rgba_.data() + (std::size_t(y0 + y) * std::size_t(width_) + std::size_t(x0)) * 4;
        std::copy(src, src + std::size_t(w) * 4, px.data() + std::size_t(y) * std::size_t(w) * 4);
    }
    auto out = std::make_shared<Image>(w, h, std::move(px), scale_);
    out->renderingMode_ = renderingMode_;
    out->flipsForRightToLeft_ = flipsForRightToLeft_;
    return out;
}

std::shared_ptr<Image> Image::tinted(const Color& color) const {
    auto out = std::make_shared<Image>(*this);
    const std::uint8_t r = toByte(color.red), g = toByte(color.green), b = toByte(color.blue);
    for (std::size_t i = 0; i < out->rgba_.size(); i += 4) {
        out->rgba_[i] = r;
        out->rgba_[i + 1] = g;
        out->rgba_[i + 2] = b;
        out->rgba_[i + 3] = toByte(out->rgba_[i + 3] / 255.0 * color.alpha);
    }
    out->renderingMode_ = RenderingMode::alwaysOriginal;
    return out;
}

std::shared_ptr<Image> Image::greyscale() const {
    auto out = std::make_shared<Image>(*this);
    for (std::size_t i = 0; i < out->rgba_.size(); i += 4) {
        const double y = 0.299 * out->rgba_[i] + 0.587 * out->rgba_[i + 1] + 0.114 * out->rgba_[i + 2];
        const auto v = static_cast<std::uint8_t>(std::lround(std::clamp(y, 0.0, 255.0)));
        out->rgba_[i] = out->rgba_[i + 1] = out->rgba_[i + 2] = v;
    }
    return out;
}

std::shared_ptr<Image> Image::withAlpha(double alpha) const {
    // One table for the 256 alphas: a tile's picture is hundreds of thousands of pixels.
    std::array<std::uint8_t, 256> scaled{};
    for (int a = 0; a < 256; ++a) scaled[std::size_t(a)] = toByte(a / 255.0 * alpha);
    auto out = std::make_shared<Image>(*this);
    for (std::size_t i = 3; i < out->rgba_.size(); i += 4) out->rgba_[i] = scaled[out->rgba_[i]];
    return out;
}

std::vector<std::uint8_t> Image::pngData() const {
    if (width_ == 0 || height_ == 0) return {};
    return detail::encodePng(rgba_.data(), width_, height_);
}

std::vector<std::uint8_t> Image::jpegData(double quality) const {
    if (width_ == 0 || height_ == 0) return {};
    const int q = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    return detail::encodeJpeg(rgba_.data(), width_, height_, q);
}

}  // namespace kartova::ui
