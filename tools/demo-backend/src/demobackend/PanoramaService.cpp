// The products' 360-degree videos at "/panorama/<product id>/360.mp4": a package in a colour of
// its own turning once on a light background, drawn into an MPEG-4 file the first time it is
// asked for and kept, with the time it was made as its "Last-Modified" (HEAD answers headers only).
#include "demobackend/DemoBackend.hpp"
#include "demobackend/Packshots.hpp"

#include "media/VideoWriter.hpp"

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

namespace kartova::demo {

void pointPanoramasHere(Json& configuration, const BackendState& state, const DemoRequest& request) {
    // Like the pictures: only a backend serving a catalogue has its products' videos.
    if (!state.catalogue() || !configuration.is_object()) return;
    Json& panorama = configuration["product_panorama"];
    if (!panorama.is_object()) panorama = Json::object();
    panorama["videos_url_template"] = "http://" + request.header("Host") + "/panorama/";
}

namespace {

struct PanoramaYuv {
    std::uint8_t y, u, v;
};

PanoramaYuv panoramaYuv(double r, double g, double b) {
    const auto clamp = [](double x) { return static_cast<std::uint8_t>(std::lround(std::fmin(255, std::fmax(0, x)))); };
    return {clamp(16 + 65.481 * r + 128.553 * g + 24.966 * b), clamp(128 - 37.797 * r - 74.203 * g + 112.0 * b),
            clamp(128 + 112.0 * r - 93.786 * g - 18.214 * b)};
}

// A steady hue per product id, dark enough for the white label.
PanoramaYuv panoramaColour(const std::string& productId, double shade) {
    const auto colour = hashedColour(productId, 0.6, 0.75 * shade);
    return panoramaYuv(colour.red, colour.green, colour.blue);
}

// Frame `index` of `frames`: a box seen from the side while it turns, its front (with a white
// label band) and its side face each as wide as the turn shows them.
void paintPanoramaFrame(const std::string& productId, int index, int frames, media::VideoFramePlanes& planes) {
    const auto background = panoramaYuv(1, 1, 1);
    const auto front = panoramaColour(productId, 1.0);
    const auto side = panoramaColour(productId, 0.7);
    const auto label = panoramaYuv(0.97, 0.97, 0.97);
    const double angle = 2 * M_PI * index / frames;
    const double half = planes.width * 0.28;
    const double frontWidth = 2 * half * std::fabs(std::cos(angle));
    const double sideWidth = 2 * half * 0.6 * std::fabs(std::sin(angle));
    const double total = frontWidth + sideWidth;
    const double left = planes.width / 2.0 - total / 2;
    // Which face comes first from the left turns with the box.
    const bool sideFirst = std::sin(angle) * std::cos(angle) < 0;
    const int top = planes.height / 6, bottom = planes.height - planes.height / 6;
    const int labelTop = planes.height * 2 / 5, labelBottom = planes.height * 3 / 5;
    const bool labelShown = std::cos(angle) > 0;
    // Each row is at most four runs of one colour (background, first face, second face,
    // background), filled a run at a time: the frames are large and drawn on request.
    const auto edge = [](double at, int limit) { return std::clamp(static_cast<int>(std::ceil(at)), 0, limit); };
    const int boxStart = edge(left, planes.width), boxEnd = edge(left + total, planes.width);
    const int faceEdge = edge(left + (sideFirst ? sideWidth : frontWidth), planes.width);
    const auto facesOf = [&](int y) {
        const auto shownFront = labelShown && y >= labelTop && y < labelBottom ? label : front;
        return sideFirst ? std::pair{side, shownFront} : std::pair{shownFront, side};
    };
    // Fills one row of `width` samples, each standing for `step` pixels across.
    const auto fillRow = [&](std::uint8_t* row, int width, int step, int y, auto channel) {
        if (y < top || y >= bottom) {
            std::memset(row, channel(background), static_cast<std::size_t>(width));
            return;
        }
        const auto [first, second] = facesOf(y);
        const auto at = [step](int pixel) { return (pixel + step - 1) / step; };
        const int a = at(boxStart), b = at(faceEdge), c = at(boxEnd);
        std::memset(row, channel(background), static_cast<std::size_t>(a));
        std::memset(row + a, channel(first), static_cast<std::size_t>(b - a));
        std::memset(row + b, channel(second), static_cast<std::size_t>(c - b));
        std::memset(row + c, channel(background), static_cast<std::size_t>(width - c));
    };
    for (int y = 0; y < planes.height; ++y) {
        fillRow(planes.y + y * planes.yStride, planes.width, 1, y, [](const PanoramaYuv& c) { return c.y; });
    }
    for (int y = 0; y < planes.height / 2; ++y) {
        fillRow(planes.u + y * planes.uStride, planes.width / 2, 2, 2 * y, [](const PanoramaYuv& c) { return c.u; });
        fillRow(planes.v + y * planes.vStride, planes.width / 2, 2, 2 * y, [](const PanoramaYuv& c) { return c.v; });
    }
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

bool writePanoramaVideo(const std::filesystem::path& file, const std::string& productId) {
    return media::writeVideo(file, kPanoramaFrames, kPanoramaFps, kPanoramaSide, kPanoramaSide,
                             [&productId](int i, media::VideoFramePlanes& p) { paintPanoramaFrame(productId, i, kPanoramaFrames, p); });
}

namespace {

class PanoramaService final : public Service {
public:

    std::string name() const override { return "panoramas"; }

    void registerRoutes(Router& router, BackendState& /*state*/) override {
        router.raw("GET", R"(/panorama/([0-9A-Za-z_-]{1,40})/360\.mp4)", [this](const DemoRequest& request) {
            const auto& productId = request.captures.at(0);
            std::lock_guard lock(mutex_);
            auto& video = videos_[productId];
            if (video.bytes.empty()) {
                const auto file = std::filesystem::temp_directory_path() /
                                  ("kartova-panorama-" + std::to_string(::getpid()) + "-" + productId + ".mp4");
                const bool written = writePanoramaVideo(file, productId);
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
    struct Video {
        std::string bytes;
        std::time_t made = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Video> videos_;
};

}  // namespace

std::unique_ptr<Service> makePanoramaService() { return std::make_unique<PanoramaService>(); }

}  // namespace kartova::demo
