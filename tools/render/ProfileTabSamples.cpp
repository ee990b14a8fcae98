#include "ProfileTabSamples.hpp"

#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/profile/ProfileAccountScreens.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "render/Renderer.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/views/View.hpp"

#include <filesystem>
#include <utility>

namespace kartova::tools {

namespace {

struct TabLook {
    std::string title;
    std::string image;
    std::string selectedImage;
};

// The tab's title and pictures: those of the built-in tab for a key the profile knows, the
// theme's own "Profile.BottomBarTitle.<Name>" and "Profile.TabBarItemsImages.<Name>..." otherwise.
TabLook tabLook(const std::string& key) {
    if (key == ProfileTabKeys::orders) {
        return {"Profile.BottomBarTitle.Orders", "Profile.TabBarItemsImages.OrdersNormalImage",
                "Profile.TabBarItemsImages.OrdersSelectedImage"};
    }
    std::string name = key;
    if (!name.empty()) name.front() = static_cast<char>(name.front() - 'a' + 'A');
    return {"Profile.BottomBarTitle." + name, "Profile.TabBarItemsImages." + name + "NormalImage",
            "Profile.TabBarItemsImages." + name + "SelectedImage"};
}

// Brenmoor's profile layer with one tab of its own: registered with the others, placed after
// them (or where the tab of the same key was), and the one the profile opens on.
class PageTabProfileLayer : public BrenmoorProfileCustomizationLayer {
public:
    PageTabProfileLayer(std::shared_ptr<ui::ViewController> page, std::string key) : page_(std::move(page)), key_(std::move(key)) {}

    void configureAdditionalTabs() override {
        if (!profileVC || !page_) return;
        const auto look = tabLook(key_);
        profileVC->setAndAppendTab(page_, ResourceManager::shared().LocalizedStringBy(look.title),
                                   profileVC->createTabBarItem(look.image, look.selectedImage), key_);
    }

    void cofigurateTabBarOrder() override {
        BrenmoorProfileCustomizationLayer::cofigurateTabBarOrder();
        if (!profileVC) return;
        auto& order = profileVC->tabBarDict;
        if (order.find(key_) == order.end()) writeTabPosition(key_.c_str(), static_cast<int>(order.size()));
        profileVC->firstStartIndex = order[key_];
    }

private:
    std::shared_ptr<ui::ViewController> page_;
    std::string key_;
};

class PageTabLayer : public BrenmoorCustomizationLayer {
public:
    PageTabLayer(std::shared_ptr<ui::ViewController> page, std::string key) {
        profileCustomizationLayer_ = std::make_shared<PageTabProfileLayer>(std::move(page), std::move(key));
    }
};

// The theme's picture `name` at its largest.
std::shared_ptr<const ui::Image> themePicture(const char* name) {
    return ui::Image::fromFile(std::filesystem::path(KARTOVA_DEMO_FIXTURES) / "files" / "Images" / (std::string(name) + "@3x.png"));
}

// A club's mark: its emblem in a white disc on a rounded card of its colour.
std::shared_ptr<const ui::Image> clubMark(ui::Color ground, const char* emblem) {
    auto card = ui::View::make<ui::View>(ui::Rect{0, 0, 240, 160});
    card->setBackgroundColor(ground);
    card->layer().setCornerRadius(28);
    auto disc = ui::View::make<ui::View>(ui::Rect{70, 30, 100, 100});
    disc->setBackgroundColor(ui::Color::white());
    disc->layer().setCornerRadius(50);
    card->addSubview(disc);
    auto picture = ui::View::make<ui::ImageView>(ui::Rect{22, 22, 56, 56});
    picture->setContentMode(ui::ContentMode::scaleAspectFit);
    picture->setImage(themePicture(emblem));
    disc->addSubview(picture);
    return render::renderView(*card, {.scale = 3});
}

}  // namespace

void cacheClubLogos() {
    auto& cache = KVImageDownloader::cache();
    if (auto own = themePicture("logoLarge")) cache.setObject(kClubLogos[0], std::move(own));
    if (auto pharmacy = clubMark(ui::Color::rgb255(28, 110, 164), "heart")) cache.setObject(kClubLogos[1], std::move(pharmacy));
    if (auto bakery = clubMark(ui::Color::rgb255(176, 98, 42), "starLarge")) cache.setObject(kClubLogos[2], std::move(bakery));
}

std::shared_ptr<ui::ViewController> makeProfileShowingPage(std::shared_ptr<ui::ViewController> page, const std::string& key) {
    CustomizationLayer::set(std::make_shared<PageTabLayer>(std::move(page), key));
    const auto layer = DefaultProfileCustomizationLayer::active();
    if (!layer) return nullptr;
    layer->setupProfileViewController();
    return layer->profileVC;
}

}  // namespace kartova::tools
