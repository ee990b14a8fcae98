#include "media/VideoAsset.hpp"

#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::media {

ui::AffineTransform quarterTurnTransform(int degrees, ui::Size size) {
    switch (((degrees % 360) + 360) % 360) {
        case 90: return {0, 1, -1, 0, size.height, 0};
        case 180: return {-1, 0, 0, -1, size.width, size.height};
        case 270: return {0, -1, 1, 0, 0, size.width};
        default: return ui::AffineTransform::identity();
    }
}

std::shared_ptr<ui::Image> applyingTransform(const ui::Image& image, const ui::AffineTransform& t) {
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    const bool quarter = (t.a == 0 && t.d == 0 && std::abs(t.b) == 1 && std::abs(t.c) == 1);
    const bool half = (t.a == -1 && t.d == -1 && t.b == 0 && t.c == 0);
    if (!quarter && !half) return std::make_shared<ui::Image>(w, h, image.pixels(), image.scale());

    const int outW = quarter ? h : w;
    const int outH = quarter ? w : h;
    const auto& in = image.pixels();
    std::vector<std::uint8_t> out(in.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixel centres map through the transform; the offset keeps them on the canvas.
            const double px = t.a * (x + 0.5) + t.c * (y + 0.5) + t.tx;
            const double py = t.b * (x + 0.5) + t.d * (y + 0.5) + t.ty;
            const int ox = std::clamp(static_cast<int>(std::floor(px)), 0, outW - 1);
            const int oy = std::clamp(static_cast<int>(std::floor(py)), 0, outH - 1);
            std::copy_n(&in[(static_cast<std::size_t>(y) * w + x) * 4], 4, &out[(static_cast<std::size_t>(oy) * outW + ox) * 4]);
        }
    }
    return std::make_shared<ui::Image>(outW, outH, std::move(out), image.scale());
}

ScriptedVideoAsset::ScriptedVideoAsset(std::vector<Frame> frames, MediaTime duration, float nominalFrameRate,
                                       ui::AffineTransform preferredTransform)
    : frames_(std::move(frames)), duration_(duration), fps_(nominalFrameRate), transform_(preferredTransform) {
    std::stable_sort(frames_.begin(), frames_.end(), [](const Frame& l, const Frame& r) { return l.start < r.start; });
}

std::shared_ptr<ScriptedVideoAsset> ScriptedVideoAsset::withoutTracks() {
    auto asset = std::make_shared<ScriptedVideoAsset>(std::vector<Frame>{}, MediaTime::zero(), 0.0f);
    asset->hasTrack_ = false;
    return asset;
}

void ScriptedVideoAsset::failAt(MediaTime time) {
    std::lock_guard lock(mutex_);
    failures_.push_back(time);
}

ui::Size ScriptedVideoAsset::naturalSize() const {
    if (frames_.empty() || !frames_.front().image) return {};
    return {static_cast<double>(frames_.front().image->pixelWidth()), static_cast<double>(frames_.front().image->pixelHeight())};
}

std::shared_ptr<ui::Image> ScriptedVideoAsset::frameAt(MediaTime time, MediaTime* actual, std::string* error) {
    {
        std::lock_guard lock(mutex_);
        if (std::find(failures_.begin(), failures_.end(), time) != failures_.end()) {
            if (error) *error = "The frame could not be decoded";
            return nullptr;
        }
    }
    const Frame* shown = nullptr;
    if (time.isValid() && !(duration_ < time)) {
        for (const auto& f : frames_) {
            if (time < f.start) break;
            shown = &f;
        }
    }
    if (!shown || !shown->image) {
        if (error) *error = "No frame at that time";
        return nullptr;
    }
    if (actual) *actual = shown->start;
    return shown->image;
}

}  // namespace kartova::media
