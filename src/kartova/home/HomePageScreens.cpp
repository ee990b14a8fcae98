#include "kartova/home/HomePageScreens.hpp"

#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageService.hpp"
#include "kartova/home/cells/ContentPlayCell.hpp"
#include "kartova/home/cells/ContentPromoCell.hpp"
#include "kartova/storage/URLText.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

void homePageScreensSeedPicture(const Json& object,
                                const std::function<std::shared_ptr<const ui::Image>(const std::string&)>& picture) {
    if (!object.is_object() || !object.contains("image_url") || !object["image_url"].is_string()) return;
    const auto path = object["image_url"].get<std::string>();
    const auto url = urlForHomePageResourceURL(path);
    if (!url) return;
    if (auto image = picture(path)) KVImageDownloader::cache().setObject(*url, std::move(image));
}

// The rich content cell on its own, as wide as the screen and reaching down to its safe area's
// foot: the page's picture, its top bar and as much of its article as the screen holds.
class ContentPromoCellPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "ContentPromoCellPreview"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        cell = ui::View::make<ContentPromoCell>();
        cell->moveToHost(*this);
        view().addSubview(cell);
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto b = view().bounds();
        const auto insets = view().safeAreaInsets();
        const double top = insets.top + 8;
        const double least = std::round(b.size.width * 9.0 / 16.0) + 44 + 64;
        const double height = std::max(least, b.size.height - insets.bottom - top);
        cell->setFrame({0, top, b.size.width, height});
        cell->layoutIfNeeded();
    }

    std::shared_ptr<ContentPromoCell> cell;
};

}  // namespace

const std::vector<std::pair<SectionTypes, std::string>>& homePageCellScreens() {
    static const std::vector<std::pair<SectionTypes, std::string>> screens{
        {SectionTypes::banners, "BannerPromoCell"},     {SectionTypes::shelf, "ShelfPromoCell"},
        {SectionTypes::store, "KovaLocationCell"},      {SectionTypes::share, "SharePromoCell"},
        {SectionTypes::externalUrl, "ExternalUrlPromoCell"}, {SectionTypes::maintenance, "MaintenanceModeCell"},
        {SectionTypes::videoBanners, "ContentPlayCell"},
    };
    return screens;
}

void registerHomePageScreens(ui::ScreenRegistry& registry) {
    if (!registry.hasScreen("KartovaMain", "HomePageController")) {
        registry.registerScreen("KartovaMain", "HomePageController", ui::ScreenRegistry::factoryOf<HomePageController>());
    }
    registry.registerScreen("Home", "HomePage", ui::ScreenRegistry::factoryOf<HomePageController>());
    registry.registerScreen("Home", "ContentPromoCell", ui::ScreenRegistry::factoryOf<ContentPromoCellPreview>());
    // A section's cell is met on the whole page.
    for (const auto& screen : homePageCellScreens()) {
        registry.registerScreen("Home", screen.second, ui::ScreenRegistry::factoryOf<HomePageController>());
    }
}

void installHomePageSample(const Json& configuration,
                           const std::function<std::shared_ptr<const ui::Image>(const std::string& path)>& picture) {
    HomePageService::sharedInstance().storeConfiguration(configuration);
    if (!configuration.is_object() || !configuration.contains("homepage") || !configuration["homepage"].is_array()) return;
    for (const auto& section : configuration["homepage"]) {
        if (!section.is_object() || !section.contains("sectionData")) continue;
        const auto& settings = section["sectionData"];
        homePageScreensSeedPicture(settings, picture);
        if (!settings.is_object() || !settings.contains("data") || !settings["data"].is_array()) continue;
        int video = 0;
        for (const auto& item : settings["data"]) {
            homePageScreensSeedPicture(item, picture);
            // The video covers come from the video service: the sample's own video pictures stand in.
            if (!item.is_object() || !item.contains("video_id") || !item["video_id"].is_string()) continue;
            if (auto cover = picture("/img/home/video-" + std::to_string(++video) + ".png")) {
                KVImageDownloader::cache().setObject(ContentPlayCell::thumbnailURL(item["video_id"].get<std::string>()),
                                                     std::move(cover));
            }
        }
    }
}

}  // namespace kartova
