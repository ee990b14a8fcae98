#pragma once

#include "ui/core/UiForward.hpp"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kartova {

/// A thread-safe in-memory image cache by text key, bounded by entry count and by the bytes of
/// the pixels it holds; the least recently used entries go first. An image larger than the
/// whole byte limit is not kept.
class ImageMemoryCache {
public:
    using ImagePtr = std::shared_ptr<const ui::Image>;
    using AnimatedPtr = std::shared_ptr<const ui::AnimatedImage>;

    ImageMemoryCache(std::size_t countLimit, std::size_t totalCostLimit);
    ImageMemoryCache(const ImageMemoryCache&) = delete;
    ImageMemoryCache& operator=(const ImageMemoryCache&) = delete;

    /// The image under `key` (marking it recently used), or nullptr.
    ImagePtr object(std::string_view key);
    /// The frames kept with the image under `key`, if it is animated.
    AnimatedPtr animatedObject(std::string_view key);
    /// Stores or replaces; a null image removes the entry. An animated picture's frames are
    /// kept with it and counted in its cost.
    void setObject(std::string key, ImagePtr image, AnimatedPtr animated = nullptr);
    void removeAll();

    std::size_t count() const;
    std::size_t totalCost() const;
    std::size_t countLimit() const { return countLimit_; }
    std::size_t totalCostLimit() const { return totalCostLimit_; }

    static std::size_t costOf(const ui::Image& image);
    static std::size_t costOf(const ui::AnimatedImage& image);

private:
    struct Entry {
        std::string key;
        ImagePtr image;
        AnimatedPtr animated;
        std::size_t cost;
    };
    using Order = std::list<Entry>;  // most recently used first

    void eraseLocked(Order::iterator it);

    const std::size_t countLimit_;
    const std::size_t totalCostLimit_;
    mutable std::mutex mutex_;
    Order order_;
    std::unordered_map<std::string_view, Order::iterator> index_;  // views into the entries' keys
    std::size_t totalCost_ = 0;
};

}  // namespace kartova
