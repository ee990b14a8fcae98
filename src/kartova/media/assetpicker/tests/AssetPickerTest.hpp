#pragma once

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/media/assetpicker/PPAssetsActionController.hpp"

#include "capture/CaptureDevice.hpp"
#include "ui/app/Window.hpp"
#include "media/Authorization.hpp"
#include "media/ImagePickerController.hpp"
#include "media/PhotoAssets.hpp"
#include "media/SamplePhotoLibrary.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kartova::test {

/// Keeps the permission reports the pickers send.
class PermissionReports : public KovaEventManager {
public:
    void permissionRequest(const Json& data) override {
        reports.push_back(data.value("left_product_id", "") + "/" + data.value("permission_result", ""));
    }
    std::vector<std::string> reports;
};

class PermissionReportsLayer : public DefaultCustomizationLayer {
public:
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<PermissionReports> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<PermissionReports> manager_;
    };
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return events_; }

    std::shared_ptr<PermissionReports> events = std::make_shared<PermissionReports>();

private:
    std::shared_ptr<Events> events_ = std::make_shared<Events>(events);
};

/// What the sheet told its owner.
class RecordingPickerOwner : public PPAssetsActionControllerDelegate {
public:
    void assetsPickerDidCancel(PPAssetsActionController&) override { heard.push_back("cancel"); }
    void assetsPickerDidSnapImage(PPAssetsActionController& sheet, std::shared_ptr<const ui::Image> image) override {
        heard.push_back(std::string("image, sheet ") + (sheet.presentingViewController() ? "shown" : "gone") +
                        (sheet.presentedViewController() ? ", picker up" : ""));
        snapped = std::move(image);
    }
    void assetsPickerDidSnapVideo(PPAssetsActionController&, const std::string& url) override {
        heard.push_back("video " + url);
    }
    void assetsPickerDidFinishPicking(PPAssetsActionController&, const MediaList& media) override {
        heard.push_back("picked " + std::to_string(media.size()));
        picked = media;
    }
    std::vector<std::string> heard;
    std::shared_ptr<const ui::Image> snapped;
    MediaList picked;
};

/// A screen test with the Brenmoor resources, the permission reports recorded, and a photo
/// library: the sample media (written once for every case of the run) or pictures made here.
class AssetPickerTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<PermissionReportsLayer>();
        CustomizationLayer::set(layer);
        ASSERT_EQ(KovaEventManager::current().get(), layer->events.get());
        media::PhotoAssets::setLibraryFolder(sampleLibrary());
    }

    std::vector<std::string>& reports() { return layer->events->reports; }

    /// The sample library, written once per user and kept between runs (its media never change
    /// for a given version of the writer).
    static std::filesystem::path sampleLibrary() {
        const auto folder = std::filesystem::temp_directory_path() / ("kartova-sample-photos-2-" + std::to_string(::getuid()));
        if (std::filesystem::exists(folder / "complete")) return folder;
        const auto staging = folder.string() + ".staging-" + std::to_string(::getpid());
        std::string error;
        EXPECT_TRUE(media::writeSamplePhotoLibrary(staging, &error)) << error;
        std::ofstream(std::filesystem::path(staging) / "complete") << "1";
        std::error_code ec;
        std::filesystem::rename(staging, folder, ec);
        if (ec) std::filesystem::remove_all(staging, ec);  // another case got there first
        return folder;
    }

    /// A library of `count` small pictures, newest first named photo-<count-1> ... photo-0.
    std::filesystem::path pictureLibrary(int count) {
        const auto folder = makeTempDir("pictures");
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        for (int i = 0; i < count; ++i) {
            const auto path = folder / ("photo-" + std::to_string(i) + ".png");
            const auto png = ui::Image::filled({40, 30}, ui::Color(0.2, 0.4, 0.6 + i * 0.005, 1))->pngData();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            std::filesystem::last_write_time(path, base + std::chrono::minutes(i));
        }
        media::PhotoAssets::setLibraryFolder(folder);
        return folder;
    }

    std::shared_ptr<PermissionReportsLayer> layer;
};

}  // namespace kartova::test
