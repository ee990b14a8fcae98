#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <type_traits>

namespace kartova::media {
class VideoAsset;
}

namespace kartova {

/// One picked medium: a picture, or a video with its still picture.
class MediaProvider {
public:
    virtual ~MediaProvider() = default;
    /// The picture; for a video, its still at the first tick, made anew on each call (none when
    /// it cannot be made).
    virtual std::shared_ptr<const ui::Image> image() const = 0;
    /// The video; none for a picture.
    virtual std::shared_ptr<media::VideoAsset> video() const = 0;
};

using PPImage = std::shared_ptr<const ui::Image>;
using PPVideo = std::shared_ptr<media::VideoAsset>;

/// The still a video shows at its first tick (the duration's value replaced by min(value, 1)),
/// upright; none when it cannot be made.
std::shared_ptr<const ui::Image> PPStillImage(const std::shared_ptr<media::VideoAsset>& video);

/// A medium wrapping one platform object: a picture (PPImage) or a video (PPVideo) gives its
/// media; anything else gives none.
template <typename T>
class AnyPPAsset final : public MediaProvider {
public:
    explicit AnyPPAsset(T base) : base_(std::move(base)) {}
    const T& asset() const { return base_; }

    std::shared_ptr<const ui::Image> image() const override {
        if constexpr (std::is_same_v<T, PPImage>) return base_;
        else if constexpr (std::is_same_v<T, PPVideo>) return PPStillImage(base_);
        else return nullptr;
    }
    std::shared_ptr<media::VideoAsset> video() const override {
        if constexpr (std::is_same_v<T, PPVideo>) return base_;
        else return nullptr;
    }

private:
    T base_;
};

}  // namespace kartova
