// The products' 360-degree videos at "/panorama/<product id>/360.mp4": the product's package, as
// its packshot draws it, turning once on a white background, drawn into an MPEG-4 file the first time it is
// asked for and kept, with the time it was made as its "Last-Modified" (HEAD answers headers only).
#include "demobackend/DemoBackend.hpp"
#include "demobackend/Packshots.hpp"

#include "media/VideoWriter.hpp"
#include "render/ImageContext.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace kartova::demo {

void pointPanoramasHere(Json& configuration, const BackendState& state, const DemoRequest& request) {
    // Like the pictures: only a backend serving a catalogue has its products' videos.
    if (!state.catalogue() || !configuration.is_object()) return;
    Json& panorama = configuration["product_panorama"];
    if (!panorama.is_object()) panorama = Json::object();
    panorama["videos_url_template"] = "http://" + request.header("Host") + "/panorama/";
}

namespace {

// A frame's planes: its luma at full size, its chroma at half size either way.
struct PanoramaPlanes {
    std::vector<std::uint8_t> y, u, v;
};

// The product's package drawn `width` pixels wide in the middle of a white `side`-pixel square
// (seen turned, it narrows), as the video's planes (BT.601 in integers).
PanoramaPlanes drawPanoramaFrame(const ui::Image& pack, int width, int side) {
    PanoramaPlanes planes;
    const auto half = static_cast<std::size_t>(side / 2);
    planes.y.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 235);
    planes.u.assign(half * half, 128);
    planes.v.assign(half * half, 128);
    render::ImageContext canvas(ui::Size{static_cast<double>(side), static_cast<double>(side)}, true, 1);
    if (!canvas.isValid()) return planes;
    canvas.context().fillRect(ui::Rect{0, 0, static_cast<double>(side), static_cast<double>(side)}, ui::Color::white());
    canvas.drawImage(pack, ui::Rect{(side - width) / 2.0, 0, static_cast<double>(width), static_cast<double>(side)});
    const auto image = canvas.image();
    if (!image || image->pixelWidth() != side || image->pixelHeight() != side) return planes;
    const auto* rgba = image->pixels().data();
    // Only the columns the package can cover differ from the white ground.
    const int from = std::max(0, (side - width) / 2 - 2), to = std::min(side, (side + width) / 2 + 2);
    for (int y = 0; y < side; ++y) {
        const auto* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(side) * 4;
        auto* luma = planes.y.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(side);
        for (int x = from; x < to; ++x) {
            const int r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
            luma[x] = static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
        if (y % 2 != 0) continue;
        // Chroma from each two-by-two block's top left pixel.
        auto* cb = planes.u.data() + static_cast<std::size_t>(y / 2) * half;
        auto* cr = planes.v.data() + static_cast<std::size_t>(y / 2) * half;
        for (int x = from & ~1; x < to; x += 2) {
            const int r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
            cb[x / 2] = static_cast<std::uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            cr[x / 2] = static_cast<std::uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
    return planes;
}

// How wide frame `index` of `frames` shows the package turning about its upright axis: full
// width facing, narrowing to its edge and widening again; its label runs round it, so the name
// reads from the back as from the front. Never thinner than its depth.
int panoramaFrameWidth(int index, int frames, int side) {
    const double turn = std::fabs(std::cos(2 * M_PI * index / frames));
    return static_cast<int>(std::lround(side * std::max(turn, 0.12)));
}

std::string panoramaHttpDate(std::time_t seconds) {
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

constexpr int kPanoramaFrames = 36;
constexpr int kPanoramaFps = 12;
// The viewer shows the frames as a square across the screen: 414 points wide on the largest phone,
// at 2 pixels a point.
constexpr int kPanoramaSide = 828;

}  // namespace

bool writePanoramaVideo(const std::filesystem::path& file, const PanoramaPack& pack) {
    const auto shot = packshotImage(pack.name, pack.brand, pack.measure, kPanoramaSide, false);
    if (!shot) return false;
    // The frames a turn shows alike (as far either side of facing, or of the back) are drawn once.
    std::map<int, PanoramaPlanes> drawn;
    return media::writeVideo(file, kPanoramaFrames, kPanoramaFps, kPanoramaSide, kPanoramaSide,
                             [&](int i, media::VideoFramePlanes& p) {
                                 const int width = panoramaFrameWidth(i, kPanoramaFrames, kPanoramaSide);
                                 auto found = drawn.find(width);
                                 if (found == drawn.end()) {
                                     found = drawn.emplace(width, drawPanoramaFrame(*shot, width, kPanoramaSide)).first;
                                 }
                                 const auto& frame = found->second;
                                 const auto half = static_cast<std::size_t>(kPanoramaSide / 2);
                                 for (int y = 0; y < p.height && y < kPanoramaSide; ++y) {
                                     std::memcpy(p.y + y * p.yStride, frame.y.data() + static_cast<std::size_t>(y) * kPanoramaSide,
                                                 static_cast<std::size_t>(std::min(p.width, kPanoramaSide)));
                                 }
                                 for (int y = 0; y < p.height / 2 && y < kPanoramaSide / 2; ++y) {
                                     const auto count = std::min(static_cast<std::size_t>(p.width / 2), half);
                                     std::memcpy(p.u + y * p.uStride, frame.u.data() + static_cast<std::size_t>(y) * half, count);
                                     std::memcpy(p.v + y * p.vStride, frame.v.data() + static_cast<std::size_t>(y) * half, count);
                                 }
                             });
}

namespace {

class PanoramaService final : public Service {
public:

    std::string name() const override { return "panoramas"; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.raw("GET", R"(/panorama/([0-9A-Za-z_-]{1,40})/360\.mp4)", [this, &state](const DemoRequest& request) {
            const auto& productId = request.captures.at(0);
            std::lock_guard lock(mutex_);
            auto& video = videos_[productId];
            if (video.bytes.empty()) {
                const auto file = std::filesystem::temp_directory_path() /
                                  ("kartova-panorama-" + std::to_string(::getpid()) + "-" + productId + ".mp4");
                const bool written = writePanoramaVideo(file, packOf(state, productId));
                std::ifstream in(file, std::ios::binary);
                std::ostringstream content;
                content << in.rdbuf();
                std::error_code error;
                std::filesystem::remove(file, error);
                if (!written) return DemoResponse::error(500, "Video not made");
                video.bytes = std::move(content).str();
                video.made = std::time(nullptr);
            }
            DemoResponse response;
            response.body = video.bytes;
            response.contentType = "video/mp4";
            response.headers.emplace_back("Last-Modified", panoramaHttpDate(video.made));
            return response;
        });
    }

private:
    // The product's package as its packshots draw it (a product's first variant has its id); a
    // product the catalogue does not name turns an unnamed box.
    PanoramaPack packOf(const BackendState& state, const std::string& productId) {
        if (!packsLoaded_ && state.catalogue()) {
            packsLoaded_ = true;
            std::ifstream in(state.catalogue()->folder / "packshots.json");
            const auto document = Json::parse(in, nullptr, false);
            if (document.is_object()) {
                for (const auto& [id, entry] : document.items()) {
                    packs_[id] = PanoramaPack{entry.value("name", ""), entry.value("brand", ""),
                                              entry.value("measure", std::int64_t{0})};
                }
            }
        }
        const auto found = packs_.find(productId);
        return found == packs_.end() ? PanoramaPack{.brand = productId} : found->second;
    }

    struct Video {
        std::string bytes;
        std::time_t made = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Video> videos_;
    bool packsLoaded_ = false;
    std::map<std::string, PanoramaPack> packs_;
};

}  // namespace

std::unique_ptr<Service> makePanoramaService() { return std::make_unique<PanoramaService>(); }

}  // namespace kartova::demo
