#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/DefaultAppConfigAPILayer.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/config/tests/ConfigTest.hpp"
#include "kartova/util/Utilities.hpp"

#include "demobackend/TestBackend.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <thread>

namespace kartova::test {
namespace {

using Store = DataStorageIdentificators;
using ImagePtr = std::shared_ptr<const ui::Image>;

class PlaceholderImages : public ConfigTest {
protected:
    static ImagePtr image(int size, ui::Color color) { return ui::Image::filled(ui::Size(size, size), color); }

    static bool isErrorImage(const ImagePtr& candidate) {
        return candidate && candidate->pixel(0, 0) == ui::Color::greenColor();
    }

    // The SDK's own "place_holder" picture, as its bundle ships it.
    static bool isBundledPlaceholder(const ImagePtr& candidate) {
        const auto bundled = Utilities::getImage("place_holder");
        return bundled && candidate && candidate->pixelWidth() == bundled->pixelWidth() &&
               candidate->pixels() == bundled->pixels();
    }
};

TEST_F(PlaceholderImages, NothingStoredGivesTheSdkPictureThenTheSameObject) {
    const auto first = Manager::getProductPlaceHolder(false);
    EXPECT_FALSE(isErrorImage(first));
    EXPECT_TRUE(isBundledPlaceholder(first));
    EXPECT_EQ(Manager::getProductPlaceHolder(false), first);
    EXPECT_FALSE(logged("Get image with error"));
}

TEST_F(PlaceholderImages, SavedPlaceholderIsStoredAsPngAndReadBack) {
    const auto saved = image(4, ui::Color::redColor());
    Manager::saveProductPlaceHolder(saved);
    EXPECT_EQ(Manager::getProductPlaceHolder(false), saved);
    EXPECT_TRUE(stored(Store::data).at("prdPlaceHolder").is_binary());

    const auto reread = Manager::getProductPlaceHolder(true);
    EXPECT_NE(reread, saved);
    EXPECT_EQ(reread->pixelWidth(), 4);
    EXPECT_EQ(reread->pixel(2, 2), ui::Color::redColor());

    // The app-cache clearing forgets the kept image and empties "Data": the SDK's picture is back.
    Manager::resetProductPlaceHolderCache();
    Manager::clearPlatformDefaults(false);
    EXPECT_TRUE(isBundledPlaceholder(Manager::getProductPlaceHolder(false)));
}

TEST_F(PlaceholderImages, UndecodableStoredDataFallsBackToTheSdkPicture) {
    Manager::defaultsSave(Json::binary({1, 2, 3}), "prdPlaceHolder", Store::data);
    EXPECT_TRUE(isBundledPlaceholder(Manager::getProductPlaceHolder(true)));
}

TEST_F(PlaceholderImages, ImagesWithoutPngDataAreNotSaved) {
    Manager::saveProductPlaceHolder(nullptr);
    Manager::saveUnavailableProductImage(nullptr);
    EXPECT_TRUE(logged("saveProductPlaceHolder error, image = nil"));
    EXPECT_TRUE(logged("saveUnavailableProductImage error, image = nil"));
    const auto data = stored(Store::data);
    EXPECT_FALSE(data.is_object() && (data.contains("prdPlaceHolder") || data.contains("prdUnavailableImage")));
}

TEST_F(PlaceholderImages, UnavailableImageFromTheThemeIsKept) {
    int asked = 0;
    const auto themed = image(5, ui::Color::white());
    PlatformHooks::setThemeImageProvider([&](std::string_view key) -> ImagePtr {
        ++asked;
        EXPECT_EQ(key, "Shelf.ShelfView.UnavailableProductImage");
        return themed;
    });
    EXPECT_EQ(Manager::getUnavailableProductImage(false), themed);
    EXPECT_EQ(Manager::getUnavailableProductImage(false), themed);
    EXPECT_EQ(asked, 1);
}

TEST_F(PlaceholderImages, NoThemeImageGivesTheErrorImageAndAsksAgain) {
    int asked = 0;
    PlatformHooks::setThemeImageProvider([&](std::string_view) -> ImagePtr {
        ++asked;
        return nullptr;
    });
    EXPECT_TRUE(isErrorImage(Manager::getUnavailableProductImage(false)));
    EXPECT_TRUE(isErrorImage(Manager::getUnavailableProductImage(false)));
    EXPECT_EQ(asked, 2);

    const auto saved = image(6, ui::Color::black());
    Manager::saveUnavailableProductImage(saved);
    EXPECT_EQ(Manager::getUnavailableProductImage(false), saved);
    EXPECT_EQ(Manager::getUnavailableProductImage(true)->pixelWidth(), 6);
    EXPECT_EQ(asked, 2);
}

TEST_F(PlaceholderImages, DownloadsSavingInTheBackgroundWhileCellsRead) {
    const std::vector<ImagePtr> downloads{image(4, ui::Color::redColor()), image(5, ui::Color::black())};
    Manager::saveUnavailableProductImage(image(3, ui::Color::white()));
    std::atomic<bool> done{false};
    std::vector<std::thread> savers;
    for (const auto& download : downloads) {
        savers.emplace_back([&, download] {
            for (int i = 0; i < 20; ++i) {
                Manager::saveProductPlaceHolder(download);
                Manager::saveUnavailableProductImage(download);
            }
        });
    }
    std::thread reader([&] {
        while (!done.load()) {
            for (const auto& shown :
                 {Manager::getProductPlaceHolder(false), Manager::getUnavailableProductImage(true)}) {
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE((shown->pixelWidth() >= 3 && shown->pixelWidth() <= 5) || isBundledPlaceholder(shown))
                    << shown->pixelWidth();
            }
        }
    });
    for (auto& saver : savers) saver.join();
    done = true;
    reader.join();
    const auto last = Manager::getProductPlaceHolder(true);
    EXPECT_TRUE(last->pixelWidth() == 4 || last->pixelWidth() == 5);
}

// The default configuration layer, telling when a load's run has fully ended (after its
// observers heard the terminal event).
class EndReportingAppConfigLayer : public DefaultAppConfigAPILayer {
public:
    rx::SignalProducer<bool, KovaError> loadAllAppConfig(std::int64_t appId) override {
        return DefaultAppConfigAPILayer::loadAllAppConfig(appId).on({.disposed = [this] { ++runsEnded; }});
    }
    std::atomic<int> runsEnded{0};
};

class PlatformChoice : public ConfigTest {
protected:
    struct Answer {
        bool success = false;
        std::optional<KovaError> error;
    };

    void SetUp() override {
        ConfigTest::SetUp();
        auto layer = std::make_shared<DefaultCustomizationLayer>();
        layer->apiCustomizationLayer()->setAppConfigAPILayer(loader);
        CustomizationLayer::set(layer);
    }

    // Picks the platform and waits (real time) for the load's run to end.
    std::vector<Answer> pick(std::int64_t appId) {
        Manager::getPlatform(appId, [this](bool success, std::optional<KovaError> error) {
            std::lock_guard lock(mutex);
            answers.push_back({success, std::move(error)});
        });
        EXPECT_TRUE(runUntil([&] { return loader->runsEnded.load() > 0; }, 30));
        std::lock_guard lock(mutex);
        return answers;
    }

    std::shared_ptr<EndReportingAppConfigLayer> loader = std::make_shared<EndReportingAppConfigLayer>();
    std::mutex mutex;
    std::vector<Answer> answers;
};

TEST_F(PlatformChoice, ALoadedConfigurationIsSavedAndReportedOnce) {
    demo::TestBackend backend;
    Constants::setURL_API(backend->apiURL());
    const auto answers = pick(10042);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].success);
    EXPECT_FALSE(answers[0].error);
    EXPECT_EQ(storedPlatform("platformData.platform_id"), 10042);
}

TEST_F(PlatformChoice, AServerFailureReachesTheHandlerOnceWithItsError) {
    save(Json{{"platformData", {{"platform_id", 77}}}});
    LoopbackServer server;
    server.on("GET", "/api/app-config/55", Reply::json(R"({"message":"down"})", 500));
    Constants::setURL_API(server.url("/api/"));
    const auto answers = pick(55);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].success);
    ASSERT_TRUE(answers[0].error);
    EXPECT_EQ(answers[0].error->code, 500);
    EXPECT_EQ(storedPlatform("platformData.platform_id"), 77);  // the stored configuration stays
}

class PlatformAddresses : public KartovaTest {};

TEST_F(PlatformAddresses, NoAuthPlatformAddressKeepsTheBaseOfItsFirstUse) {
    Constants::setURL_API("https://api.brenmoor.example/v2/");
    EXPECT_EQ(Constants::URL_TO_DOWNLOAD_PLATFORM_NONAUTH(), "https://api.brenmoor.example/v2/platforms/noauth");
    Constants::setURL_API("https://other.example/");
    EXPECT_EQ(Constants::URL_TO_DOWNLOAD_PLATFORM_NONAUTH(), "https://api.brenmoor.example/v2/platforms/noauth");
}

}  // namespace
}  // namespace kartova::test
