#include "render/detail/Blur.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kartova::render::detail {

namespace {

/// Radii of three box filters whose sequence approximates a Gaussian of `sigma`.
std::vector<int> boxRadii(double sigma) {
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4));
    std::vector<int> radii;
    for (int i = 0; i < n; ++i) radii.push_back(((i < m ? lower : upper) - 1) / 2);
    return radii;
}

/// n / divisor, rounded down, for the sums of a window of bytes, by a multiplication: a division
/// per byte was most of a blur's time. Exact while n * divisor < 2^40, which a sum of at most
/// 256 per sample keeps for any divisor below 2^16; wider windows divide.
class WindowDivider {
public:
    explicit WindowDivider(int divisor)
        : divisor_(divisor),
          multiplier_(((std::uint64_t(1) << 40) + std::uint64_t(divisor) - 1) / std::uint64_t(divisor)) {}
    std::uint8_t operator()(int n) const {
        if (divisor_ >= (1 << 16)) return std::uint8_t(n / divisor_);
        return std::uint8_t((std::uint64_t(n) * multiplier_) >> 40);
    }

private:
    int divisor_;
    std::uint64_t multiplier_;
};

/// One box pass along a row of `count` pixels of `Channels` interleaved bytes each, from `src`
/// into `dst`: every channel keeps its own running sum, so a pixel's bytes are read together
/// (a count known to the compiler, so a pixel's channels are one step).
template <std::size_t Channels>
void boxPassAcross(const std::uint8_t* src, std::uint8_t* dst, int count, int radius, int* sums, BlurEdges edges) {
    const int window = 2 * radius + 1;
    const WindowDivider divide(window);
    constexpr std::size_t c = Channels;
    const bool extended = edges == BlurEdges::extended;
    // With extended edges a sample beyond either end is the end pixel itself.
    const auto at = [&](int i) { return src + std::size_t(std::clamp(i, 0, count - 1)) * c; };
    std::fill(sums, sums + c, 0);
    for (int i = extended ? -radius : 0; i <= (extended ? radius : std::min(radius, count - 1)); ++i) {
        for (std::size_t k = 0; k < c; ++k) sums[k] += at(i)[k];
    }
    for (int i = 0; i < count; ++i) {
        std::uint8_t* out = dst + std::size_t(i) * c;
        for (std::size_t k = 0; k < c; ++k) out[k] = divide(sums[k] + window / 2);
        if (const int entering = i + radius + 1; extended || entering < count) {
            for (std::size_t k = 0; k < c; ++k) sums[k] += at(entering)[k];
        }
        if (const int leaving = i - radius; extended || leaving >= 0) {
            for (std::size_t k = 0; k < c; ++k) sums[k] -= at(leaving)[k];
        }
    }
}

/// The same pass down every column of a region `bytes` wide and `h` rows high at once, row after
/// row: a column taken alone reads a byte a row apart, and those reads were most of a blur's time.
void boxPassDown(std::uint8_t* data, int stride, std::size_t bytes, int h, int radius,
                 std::vector<std::uint8_t>& region, std::vector<int>& sums, BlurEdges edges) {
    const int window = 2 * radius + 1;
    const WindowDivider divide(window);
    region.resize(bytes * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = data + std::size_t(y) * stride;
        std::copy(row, row + bytes, region.data() + std::size_t(y) * bytes);
    }
    const bool extended = edges == BlurEdges::extended;
    const auto rowAt = [&](int y) -> const std::uint8_t* {
        if (extended) y = std::clamp(y, 0, h - 1);
        return y < 0 || y >= h ? nullptr : region.data() + std::size_t(y) * bytes;
    };
    sums.assign(bytes, 0);
    for (int y = extended ? -radius : 0; y <= (extended ? radius : std::min(radius, h - 1)); ++y) {
        const auto* row = rowAt(y);
        for (std::size_t x = 0; x < bytes; ++x) sums[x] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = data + std::size_t(y) * stride;
        for (std::size_t x = 0; x < bytes; ++x) out[x] = divide(sums[x] + window / 2);
        if (const auto* entering = rowAt(y + radius + 1)) {
            for (std::size_t x = 0; x < bytes; ++x) sums[x] += entering[x];
        }
        if (const auto* leaving = rowAt(y - radius)) {
            for (std::size_t x = 0; x < bytes; ++x) sums[x] -= leaving[x];
        }
    }
}

/// Blurs every channel of pixels `channels` bytes wide within [x0, x1) x [y0, y1); the channels
/// blur independently of each other.
void blurChannels(std::uint8_t* data, int stride, int channels, int x0, int y0, int x1, int y1, double sigma,
                  BlurEdges edges) {
    const int w = x1 - x0, h = y1 - y0;
    const std::size_t bytes = std::size_t(w) * std::size_t(channels);
    std::uint8_t* origin = data + std::size_t(y0) * stride + std::size_t(x0) * std::size_t(channels);
    std::vector<std::uint8_t> line(bytes);
    std::vector<std::uint8_t> region;
    std::vector<int> sums;
    int pixelSums[4] = {};
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0) continue;
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = origin + std::size_t(y) * stride;
            std::copy(row, row + bytes, line.begin());
            if (channels == 4) {
                boxPassAcross<4>(line.data(), row, w, radius, pixelSums, edges);
            } else {
                boxPassAcross<1>(line.data(), row, w, radius, pixelSums, edges);
            }
        }
        boxPassDown(origin, stride, bytes, h, radius, region, sums, edges);
    }
}

}  // namespace

void blurAlpha(std::uint8_t* data, int stride, int x0, int y0, int x1, int y1, double sigma, BlurEdges edges) {
    if (sigma < 0.5 || x1 <= x0 || y1 <= y0) return;
    blurChannels(data, stride, 1, x0, y0, x1, y1, sigma, edges);
}

void blurImageRegion(cairo_surface_t* surface, int x0, int y0, int x1, int y1, double sigma, BlurEdges edges) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return;
    }
    cairo_surface_flush(surface);
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min(cairo_image_surface_get_width(surface), x1);
    y1 = std::min(cairo_image_surface_get_height(surface), y1);
    if (sigma < 0.5 || x1 <= x0 || y1 <= y0) return;
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Premultiplied channels blur independently and stay premultiplied.
    blurChannels(data, stride, 4, x0, y0, x1, y1, sigma, edges);
    cairo_surface_mark_dirty_rectangle(surface, x0, y0, x1 - x0, y1 - y0);
}

SurfacePtr blurredAlphaOf(cairo_pattern_t* group, double sigma) {
    cairo_surface_t* source = nullptr;
    if (cairo_pattern_get_surface(group, &source) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    cairo_surface_flush(source);
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    const int stride = cairo_image_surface_get_stride(source);
    const unsigned char* pixels = cairo_image_surface_get_data(source);
    // The group is as large as its clip (most often the whole screen) and what casts the shadow a
    // small part of it: the mask is made only as large as that part and the blur's spread around.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    // A row the group left clear is all zero bytes; one compare finds it.
    const std::vector<unsigned char> clearRow(std::size_t(w) * 4, 0);
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(pixels + std::size_t(y) * stride, clearRow.data(), clearRow.size()) == 0) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * stride);
        int first = 0;
        while (first < w && (row[first] >> 24) == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    if (x1 < 0) return nullptr;
    const int spread = int(std::ceil(3 * sigma)) + 1;
    const int left = std::max(0, x0 - spread), top = std::max(0, y0 - spread);
    const int right = std::min(w, x1 + spread + 1), bottom = std::min(h, y1 + spread + 1);
    SurfacePtr alpha(cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top));
    unsigned char* out = cairo_image_surface_get_data(alpha.get());
    const int outStride = cairo_image_surface_get_stride(alpha.get());
    for (int y = y0; y <= y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * stride);
        unsigned char* outRow = out + std::size_t(y - top) * outStride + (x0 - left);
        for (int x = x0; x <= x1; ++x) outRow[x - x0] = std::uint8_t(row[x] >> 24);
    }
    blurAlpha(out, outStride, 0, 0, right - left, bottom - top, sigma);
    cairo_surface_mark_dirty(alpha.get());
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(source, &ox, &oy);
    cairo_surface_set_device_offset(alpha.get(), ox - left, oy - top);
    return alpha;
}

}  // namespace kartova::render::detail
