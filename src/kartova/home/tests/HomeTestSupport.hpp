#pragma once

#include "kartova/home/HomePageData.hpp"
#include "kartova/home/HomePageService.hpp"

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace kartova::hometest {

/// A small home page part: a header with a phone, a banners section and a shelf section.
inline Json samplePage(const std::string& bannerTitle = "Fresh") {
    return Json::parse(R"({"homepage": [
        {"id": "h", "sectionType": "header", "sectionData": {"phone": "+31 20 1234", "email": "help@example.com"}},
        {"id": "b", "sectionType": "banners", "sectionData": {"title": ")" + bannerTitle + R"(", "auto_scroll": "true",
            "data": [{"image_url": "/img/home/banner-1.png"}, {"image_url": "/img/home/banner-2.png"},
                     {"image_url": "/img/home/banner-3.png"}]}},
        {"id": "s", "sectionType": "shelf", "sectionData": {"data": [{"content": "kartova://shelf?category=-1"}]}}
    ]})");
}

/// The section ids of a list, in order.
inline std::vector<std::string> idsOf(const std::vector<HomePageElement>& elements) {
    std::vector<std::string> ids;
    for (const auto& element : elements) ids.push_back(element.id);
    return ids;
}

/// Everything the service publishes, thread-safe.
class ServiceRecorder {
public:
    ServiceRecorder() {
        subscription_ = HomePageService::sharedInstance().requestSignal().observeValues(
            [this](const HomePageServiceUpdate& update) {
                std::lock_guard lock(mutex_);
                updates_.push_back(update);
            });
    }
    ~ServiceRecorder() {
        if (subscription_) subscription_->dispose();
    }
    std::vector<HomePageServiceUpdate> updates() const {
        std::lock_guard lock(mutex_);
        return updates_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return updates_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<HomePageServiceUpdate> updates_;
    rx::DisposablePtr subscription_;
};

}  // namespace kartova::hometest
