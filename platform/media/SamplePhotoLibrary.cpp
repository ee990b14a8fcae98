#include "media/SamplePhotoLibrary.hpp"

#include "media/JpegWriter.hpp"
#include "media/VideoWriter.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>

namespace kartova::media {
namespace {

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

using Scene = std::function<Rgb(double x, double y)>;  // x, y in 0...1 of the picture

// Morning over the market: a sky, a sun, green hills and the stalls' striped awnings.
Rgb market(double x, double y) {
    Rgb c = mix({0.55, 0.75, 0.95}, {0.98, 0.86, 0.70}, y / 0.6);
    if (std::hypot(x - 0.78, y - 0.22) < 0.08) c = {1.0, 0.85, 0.35};
    const double hill = 0.55 + 0.06 * std::sin(x * 7.0) + 0.03 * std::sin(x * 17.0 + 1);
    if (y > hill) c = mix({0.36, 0.62, 0.30}, {0.22, 0.45, 0.20}, (y - hill) / (1 - hill));
    for (int stall = 0; stall < 3; ++stall) {
        const double left = 0.08 + stall * 0.31;
        if (x > left && x < left + 0.24 && y > 0.62 && y < 0.92) {
            if (y < 0.70) c = (static_cast<int>((x - left) / 0.04) % 2) ? Rgb{0.95, 0.95, 0.92} : Rgb{0.82, 0.22, 0.20};
            else if (y > 0.78) c = mix({0.60, 0.40, 0.22}, {0.45, 0.30, 0.16}, (y - 0.78) / 0.14);
            else c = {0.30, 0.22, 0.15};
        }
    }
    return c;
}

// A bowl of fruit on a wooden table.
Rgb fruitBowl(double x, double y) {
    Rgb c = y < 0.62 ? mix({0.93, 0.90, 0.84}, {0.86, 0.82, 0.75}, y) : mix({0.62, 0.42, 0.25}, {0.48, 0.31, 0.17}, y);
    if (y > 0.62 && static_cast<int>(y * 40) % 5 == 0) c = mix(c, {0.35, 0.22, 0.12}, 0.3);
    struct Fruit {
        double cx, cy, r;
        Rgb colour;
    };
    const Fruit fruits[] = {{0.38, 0.50, 0.11, {0.86, 0.18, 0.16}}, {0.55, 0.47, 0.12, {0.98, 0.62, 0.10}},
                            {0.70, 0.52, 0.10, {0.55, 0.75, 0.22}}, {0.47, 0.40, 0.09, {0.95, 0.85, 0.25}}};
    for (const auto& f : fruits) {
        const double d = std::hypot(x - f.cx, (y - f.cy) * 1.1);
        if (d < f.r) c = mix(f.colour, {1, 1, 1}, std::max(0.0, 0.35 - std::hypot(x - f.cx + f.r * 0.4, y - f.cy + f.r * 0.4) * 3));
    }
    if (y > 0.52 && y < 0.68 && std::abs(x - 0.54) < 0.28 - (y - 0.52) * 0.6) c = mix({0.28, 0.45, 0.70}, {0.20, 0.34, 0.56}, (y - 0.52) / 0.16);
    return c;
}

// A loaf of bread on a board, close up.
Rgb bread(double x, double y) {
    Rgb c = mix({0.96, 0.94, 0.90}, {0.88, 0.85, 0.80}, y);
    if (y > 0.70 && x > 0.08 && x < 0.92) c = {0.70, 0.52, 0.33};
    const double e = std::pow((x - 0.5) / 0.36, 2) + std::pow((y - 0.52) / 0.20, 2);
    if (e < 1) {
        c = mix({0.85, 0.58, 0.28}, {0.62, 0.36, 0.14}, e);
        for (int cut = 0; cut < 4; ++cut) {
            if (std::abs((x - 0.27 - cut * 0.15) - (y - 0.52) * 0.6) < 0.012) c = {0.95, 0.82, 0.60};
        }
    }
    return c;
}

// The shop's shelves of jars, tall.
Rgb shelves(double x, double y) {
    Rgb c{0.90, 0.88, 0.84};
    const double row = std::fmod(y, 0.25) / 0.25;
    if (row > 0.9) c = {0.55, 0.40, 0.26};
    else if (row > 0.35 && std::fmod(x, 0.2) / 0.2 > 0.15 && std::fmod(x, 0.2) / 0.2 < 0.85) {
        const int kind = static_cast<int>(y / 0.25) * 5 + static_cast<int>(x / 0.2);
        const Rgb jars[] = {{0.80, 0.25, 0.20}, {0.95, 0.70, 0.15}, {0.35, 0.55, 0.25}, {0.55, 0.30, 0.55}, {0.30, 0.45, 0.70}};
        c = row < 0.45 ? Rgb{0.85, 0.85, 0.82} : jars[kind % 5];
    }
    return c;
}

// The coast on the way home, a wide panorama.
Rgb coast(double x, double y) {
    Rgb c = mix({0.40, 0.62, 0.90}, {0.85, 0.92, 0.98}, y / 0.5);
    if (y > 0.5) c = mix({0.15, 0.45, 0.65}, {0.10, 0.30, 0.50}, (y - 0.5) / 0.5);
    if (y > 0.72 + 0.05 * std::sin(x * 9)) c = {0.90, 0.82, 0.62};
    if (std::abs(y - 0.5) < 0.004) c = {0.95, 0.97, 1.0};
    return c;
}

std::shared_ptr<ui::Image> paint(int width, int height, const Scene& scene) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = scene((x + 0.5) / width, (y + 0.5) / height);
            auto* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0, 1.0) * 255);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0, 1.0) * 255);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0, 1.0) * 255);
            p[3] = 255;
        }
    }
    return std::make_shared<ui::Image>(width, height, std::move(px));
}

// The basket filling, in YUV: fruit drop into a basket over two seconds.
void basketFrame(int index, VideoFramePlanes& planes) {
    const double t = index / 23.0;
    const auto rgb = [&](double x, double y) -> Rgb {
        Rgb c = mix({0.93, 0.97, 0.95}, {0.80, 0.88, 0.84}, y);
        if (y > 0.62 && y < 0.9 && std::abs(x - 0.5) < 0.3 - (y - 0.62) * 0.4) c = {0.04, 0.43, 0.31};
        for (int f = 0; f < 3; ++f) {
            const double start = f * 0.25;
            const double k = std::clamp((t - start) / 0.4, 0.0, 1.0);
            const double cy = 0.15 + (0.58 - 0.15) * k * k;
            if (std::hypot(x - (0.38 + f * 0.12), y - cy) < 0.07) c = f == 1 ? Rgb{0.96, 0.64, 0.0} : Rgb{0.85, 0.2, 0.18};
        }
        return c;
    };
    for (int y = 0; y < planes.height; ++y) {
        for (int x = 0; x < planes.width; ++x) {
            const Rgb c = rgb((x + 0.5) / planes.width, (y + 0.5) / planes.height);
            const double luma = 0.257 * c.r * 255 + 0.504 * c.g * 255 + 0.098 * c.b * 255 + 16;
            planes.y[y * planes.yStride + x] = static_cast<std::uint8_t>(std::clamp(luma, 0.0, 255.0));
            if (x % 2 == 0 && y % 2 == 0) {
                const double u = -0.148 * c.r * 255 - 0.291 * c.g * 255 + 0.439 * c.b * 255 + 128;
                const double v = 0.439 * c.r * 255 - 0.368 * c.g * 255 - 0.071 * c.b * 255 + 128;
                planes.u[(y / 2) * planes.uStride + x / 2] = static_cast<std::uint8_t>(std::clamp(u, 0.0, 255.0));
                planes.v[(y / 2) * planes.vStride + x / 2] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
        }
    }
}

}  // namespace

const std::vector<SampleMedium>& samplePhotoLibrary() {
    // The newest is a camera-sized photo: shrunk to a quarter as a picked avatar is, it still
    // fills the profile's 200-point avatar on a three-times screen.
    static const std::vector<SampleMedium> media{
        {"IMG_0106.jpg", 3200, 2400, false}, {"IMG_0105.mp4", 320, 240, true}, {"IMG_0104.jpg", 600, 800, false},
        {"IMG_0103.jpg", 640, 640, false}, {"IMG_0102.jpg", 1200, 500, false}, {"IMG_0101.jpg", 480, 900, false},
    };
    return media;
}

bool writeSamplePhotoLibrary(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const Scene scenes[] = {market, fruitBowl, bread, coast, shelves};
    const auto now = std::filesystem::file_time_type::clock::now();
    int minute = 0;
    int scene = 0;
    for (const auto& medium : samplePhotoLibrary()) {
        const auto path = folder / medium.name;
        if (medium.video) {
            VideoEncoding encoding;
            encoding.bitExact = true;
            encoding.quantiser = 4;
            if (!writeVideo(path, 24, 12, medium.width, medium.height, basketFrame, encoding, error)) return false;
        } else if (!writeJpeg(*paint(medium.width, medium.height, scenes[scene++ % 5]), path, kDefaultJpegQuality, error)) {
            return false;
        }
        std::filesystem::last_write_time(path, now - std::chrono::minutes(minute++), ec);
        if (ec) {
            if (error) *error = "The time of " + path.string() + " could not be set: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace kartova::media
