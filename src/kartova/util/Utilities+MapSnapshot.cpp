#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/MainThreadAssert.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/util/SearchPathDirectory.hpp"
#include "maps/MapSnapshotter.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <mutex>
#include <system_error>

namespace kartova {

namespace {

constexpr double kPinHeight = 30;
constexpr double kPinOffset = 15;
constexpr std::string_view kStorePinKey = "LocationCellImage";

struct SnapshotState {
    std::mutex mutex;
    Utilities::ThemeImageLookup themeImage;
    // Keyed by the coordinate texts as given, latitude first, with a blank between them (without
    // one, 32.083 + 4.78 and 32.08 + 34.78 would share a map); bounded, so a long session does not
    // grow it forever. Every map is kept on disk too (snapshotFile), so a later launch draws it once.
    ImageMemoryCache locationImages{Utilities::kLocationImagesCountLimit, Utilities::kLocationImagesCostLimit};
};

SnapshotState& snapshotState() {
    static SnapshotState* state = [] {
        auto* s = new SnapshotState;
        foundation::registerSharedInstanceReset("kartova.Utilities.mapSnapshots", [s] {
            s->locationImages.removeAll();
            std::lock_guard lock(s->mutex);
            s->themeImage = nullptr;
        });
        return s;
    }();
    return *state;
}

// A whole text as a decimal number; nothing for anything else.
std::optional<double> parseDegrees(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string snapshotKey(std::string_view latitude, std::string_view longitude) {
    return std::string(latitude).append(" ").append(longitude);
}

// Only called with texts that read as numbers, so the name stays inside the folder.
std::filesystem::path snapshotFile(const std::filesystem::path& folder, std::string_view latitude,
                                   std::string_view longitude) {
    return folder / (std::string(latitude).append("_").append(longitude).append(".png"));
}

std::filesystem::path snapshotFolder() { return pathForDirectory(SearchPathDirectory::cachesDirectory) / "MapSnapshots"; }

Utilities::ImagePtr readSnapshotFile(const std::filesystem::path& file, double scale) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = std::move(read).str();
    if (bytes.empty()) return nullptr;
    return ui::Image::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, scale);
}

// Written beside and then renamed, so a reader never meets half a file.
void writeSnapshotFile(const std::filesystem::path& file, const ui::Image& image) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return;
    const auto data = image.pngData();
    if (data.empty()) return;
    auto partial = file;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) return;
    }
    std::filesystem::rename(partial, file, error);
    if (error) std::filesystem::remove(partial, error);
}

Utilities::ImagePtr pinImage(bool isStore) {
    Utilities::ThemeImageLookup lookup;
    {
        auto& state = snapshotState();
        std::lock_guard lock(state.mutex);
        lookup = state.themeImage;
    }
    if (!lookup) return nullptr;
    return lookup(isStore ? kStorePinKey
                          : std::string_view(keys::theme::BottomCardViews::AddressCard::addressCardPinImage));
}

Utilities::ImagePtr composite(const ui::Image& inImage, const ui::Image& imageDraw, ui::Point atPoint, ui::Size size,
                              double scale);

Utilities::ImagePtr createImageFromSnapshot(const maps::MapSnapshot& snapshot, maps::LocationCoordinate2D coordinate,
                                            const Utilities::ImagePtr& pin, double scale) {
    const auto& map = *snapshot.image();
    const ui::Point point = snapshot.pointForCoordinate(coordinate);
    if (!pin || pin->size().height <= 0) return composite(map, map, point, {0, 0}, scale);
    const ui::Size pinSize{kPinHeight * pin->size().width / pin->size().height, kPinHeight};
    return composite(map, *pin, {point.x - kPinOffset, point.y - kPinOffset}, pinSize, scale);
}

// Source-over of straight-alpha pixels.
void blend(std::uint8_t* destination, const std::uint8_t* source) {
    const double sa = source[3] / 255.0;
    if (sa <= 0) return;
    const double da = destination[3] / 255.0;
    const double outAlpha = sa + da * (1 - sa);
    for (int c = 0; c < 3; ++c) {
        const double value = (source[c] * sa + destination[c] * da * (1 - sa)) / outAlpha;
        destination[c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    destination[3] = static_cast<std::uint8_t>(std::clamp(std::lround(outAlpha * 255), 0L, 255L));
}

}  // namespace

void Utilities::setThemeImageLookup(ThemeImageLookup lookup) {
    auto& state = snapshotState();
    std::lock_guard lock(state.mutex);
    state.themeImage = std::move(lookup);
}

Utilities::ImagePtr Utilities::imageToImage(const ui::Image& inImage, const ui::Image& imageDraw, ui::Point atPoint,
                                            ui::Size size) {
    return composite(inImage, imageDraw, atPoint, size, ui::Screen::main().scale());
}

namespace {

Utilities::ImagePtr composite(const ui::Image& inImage, const ui::Image& imageDraw, ui::Point atPoint, ui::Size size,
                              double scale) {
    auto base = inImage.scaled(inImage.size(), scale);
    std::vector<std::uint8_t> pixels = base->pixels();
    const int width = base->pixelWidth();
    const int height = base->pixelHeight();

    const long left = std::lround(atPoint.x * scale);
    const long top = std::lround(atPoint.y * scale);
    const long pinWidth = std::lround(size.width * scale);
    const long pinHeight = std::lround(size.height * scale);
    if (pinWidth > 0 && pinHeight > 0 && pinWidth <= ui::Image::kMaxDimension && pinHeight <= ui::Image::kMaxDimension) {
        auto pin = imageDraw.scaled({static_cast<double>(pinWidth), static_cast<double>(pinHeight)}, 1);
        for (long y = std::max(0L, -top); y < pinHeight && top + y < height; ++y) {
            for (long x = std::max(0L, -left); x < pinWidth && left + x < width; ++x) {
                blend(&pixels[static_cast<std::size_t>(((top + y) * width + left + x) * 4)],
                      &pin->pixels()[static_cast<std::size_t>((y * pinWidth + x) * 4)]);
            }
        }
    }
    return std::make_shared<ui::Image>(width, height, std::move(pixels), scale);
}

}  // namespace

void Utilities::getMapSnapShotForAddress(bool isThisStore, std::string_view longitude, std::string_view latitude,
                                         double distance, std::optional<ui::Size> size, double /*pinSize*/,
                                         ImagePtr withPinImage, std::function<void(ImagePtr)> completion) {
    KARTOVA_ASSERT_MAIN_THREAD();
    std::string key = snapshotKey(latitude, longitude);
    const double scale = ui::Screen::main().scale();
    // A map kept for the same place at a smaller size would be shown blown up: it is drawn again
    // at the size asked for, and that one is kept instead.
    const auto bigEnough = [size, scale](const ImagePtr& image) {
        if (!image || !size) return image != nullptr;
        return image->pixelWidth() + 1 >= size->width * scale && image->pixelHeight() + 1 >= size->height * scale;
    };
    if (auto cached = snapshotState().locationImages.object(key); bigEnough(cached)) {
        completion(std::move(cached));
        return;
    }
    const auto lat = parseDegrees(latitude);
    const auto lon = parseDegrees(longitude);
    if (!lat || !lon) return;

    const maps::LocationCoordinate2D center{*lat, *lon};
    const auto file = snapshotFile(snapshotFolder(), latitude, longitude);
    auto draw = [isThisStore, center, distance, size, file, key, pin = std::move(withPinImage), completion]() {
        maps::MapSnapshotter snapshotter({maps::regionMakeWithDistance(center, distance, distance), size, 0});
        snapshotter.start([isThisStore, center, file, key, pin, completion](std::shared_ptr<const maps::MapSnapshot> snapshot,
                                                                          std::optional<std::string>) {
            if (!snapshot) return;
            // The theme's pin is looked up here, on the main queue; scaling the map to the screen
            // and laying the pin on it is pixel work, done on a worker.
            auto shownPin = pin ? pin : pinImage(isThisStore);
            const double scale = ui::Screen::main().scale();
            dispatch::DispatchQueue::global(dispatch::QoS::userInitiated)
                .async([snapshot, center, file, key, shownPin = std::move(shownPin), scale, completion] {
                    auto image = createImageFromSnapshot(*snapshot, center, shownPin, scale);
                    dispatch::DispatchQueue::main().async([key, image, completion] {
                        snapshotState().locationImages.setObject(key, image);
                        completion(image);
                    });
                    writeSnapshotFile(file, *image);
                });
        });
    };
    // The disk is read off the main queue; a map found there is kept in memory as a drawn one is.
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated)
        .async([file, scale, bigEnough, key = std::move(key), draw = std::move(draw), completion = std::move(completion)]() mutable {
            auto stored = readSnapshotFile(file, scale);
            dispatch::DispatchQueue::main().async(
                [stored = std::move(stored), bigEnough, key = std::move(key), draw = std::move(draw),
                 completion = std::move(completion)] {
                    if (!bigEnough(stored)) {
                        draw();
                        return;
                    }
                    snapshotState().locationImages.setObject(key, stored);
                    completion(stored);
                });
        });
}

}  // namespace kartova
