#include "kartova/util/ImageMemoryCache.hpp"

#include "ui/images/AnimatedImage.hpp"
#include "ui/images/Image.hpp"

namespace kartova {

ImageMemoryCache::ImageMemoryCache(std::size_t countLimit, std::size_t totalCostLimit)
    : countLimit_(countLimit), totalCostLimit_(totalCostLimit) {}

std::size_t ImageMemoryCache::costOf(const ui::Image& image) { return image.pixels().size(); }

std::size_t ImageMemoryCache::costOf(const ui::AnimatedImage& image) {
    std::size_t cost = 0;
    for (const auto& frame : image.frames()) cost += costOf(*frame.image);
    return cost;
}

ImageMemoryCache::ImagePtr ImageMemoryCache::object(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return found->second->image;
}

ImageMemoryCache::AnimatedPtr ImageMemoryCache::animatedObject(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : found->second->animated;
}

void ImageMemoryCache::setObject(std::string key, ImagePtr image, AnimatedPtr animated) {
    if (!image) animated.reset();
    // The first frame is usually the picture itself: count it once.
    const std::size_t cost =
        animated ? costOf(*animated) + (image == animated->posterImage() ? 0 : costOf(*image)) : image ? costOf(*image) : 0;
    std::lock_guard lock(mutex_);
    if (const auto found = index_.find(key); found != index_.end()) eraseLocked(found->second);
    if (!image || cost > totalCostLimit_ || countLimit_ == 0) return;

    order_.push_front(Entry{std::move(key), std::move(image), std::move(animated), cost});
    index_.emplace(order_.front().key, order_.begin());
    totalCost_ += cost;
    while (order_.size() > countLimit_ || totalCost_ > totalCostLimit_) eraseLocked(std::prev(order_.end()));
}

void ImageMemoryCache::removeAll() {
    std::lock_guard lock(mutex_);
    index_.clear();
    order_.clear();
    totalCost_ = 0;
}

std::size_t ImageMemoryCache::count() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

std::size_t ImageMemoryCache::totalCost() const {
    std::lock_guard lock(mutex_);
    return totalCost_;
}

void ImageMemoryCache::eraseLocked(Order::iterator it) {
    totalCost_ -= it->cost;
    index_.erase(it->key);
    order_.erase(it);
}

}  // namespace kartova
