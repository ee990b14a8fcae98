// Writes the four onboarding videos of the fixtures (files/Videos/Brenmoor_onboarding<n>.mp4):
// short looping MPEG-4 clips drawn with Cairo, so the demo and the tests play real files.
//   make-onboarding-videos <fixtures/files/Videos>
#include "media/VideoWriter.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// The scenes are drawn in a square of kDesign units and scaled to kSide pixels: the page shows the
// video across the whole screen's width, 414 points on the largest phone, at 2 pixels a point.
constexpr int kDesign = 320;
constexpr int kSide = 828;
constexpr int kFps = 12;
constexpr int kFrames = 36;  // three seconds

struct Rgb {
    double r, g, b;
};
constexpr Rgb kBrand{11 / 255.0, 110 / 255.0, 79 / 255.0};
constexpr Rgb kAccent{244 / 255.0, 163 / 255.0, 0};
constexpr Rgb kPaper{0.93, 0.97, 0.95};
constexpr Rgb kShelf{0.78, 0.86, 0.82};

void fill(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void roundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void basket(cairo_t* cr, double cx, double cy) {
    fill(cr, kBrand);
    cairo_move_to(cr, cx - 60, cy - 20);
    cairo_line_to(cr, cx + 60, cy - 20);
    cairo_line_to(cr, cx + 45, cy + 35);
    cairo_line_to(cr, cx - 45, cy + 35);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    cairo_arc(cr, cx, cy - 20, 38, M_PI, 2 * M_PI);
    cairo_stroke(cr);
}

void products(cairo_t* cr, double y, int skip = -1) {
    const Rgb colours[] = {kAccent, {0.85, 0.33, 0.31}, {0.36, 0.55, 0.83}, {0.55, 0.42, 0.75}};
    for (int i = 0; i < 4; ++i) {
        if (i == skip) continue;
        fill(cr, colours[i]);
        roundedBox(cr, 30 + i * 68, y, 52, 64, 8);
        cairo_fill(cr);
    }
    fill(cr, kShelf);
    cairo_rectangle(cr, 16, y + 64, kDesign - 32, 8);
    cairo_fill(cr);
}

// Fill the basket: a product travels from the shelf into the basket.
void dragScene(cairo_t* cr, double t) {
    products(cr, 60, 1);
    basket(cr, kDesign / 2.0, 250);
    const double ease = 0.5 - 0.5 * std::cos(M_PI * std::min(1.0, t * 1.3));
    const double x = 98 + (kDesign / 2.0 - 26 - 98) * ease;
    const double y = 60 + (205 - 60) * ease;
    cairo_set_source_rgb(cr, 0.85, 0.33, 0.31);
    roundedBox(cr, x, y, 52, 64, 8);
    cairo_fill(cr);
    // The finger that drags it.
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.35);
    cairo_arc(cr, x + 40, y + 52, 14, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Search: a magnifier sweeps along the shelf and lights the product it finds.
void searchScene(cairo_t* cr, double t) {
    products(cr, 150);
    const double x = 56 + (kDesign - 112) * (0.5 - 0.5 * std::cos(2 * M_PI * t));
    fill(cr, kBrand);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, x, 120, 34, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 24, 144);
    cairo_line_to(cr, x + 50, 170);
    cairo_stroke(cr);
    fill(cr, kBrand);
    roundedBox(cr, 40, 40, kDesign - 80, 36, 18);
    cairo_fill(cr);
}

// Delivery: a van drives across to the house.
void deliveryScene(cairo_t* cr, double t) {
    fill(cr, kShelf);
    cairo_rectangle(cr, 0, 236, kDesign, 10);
    cairo_fill(cr);
    fill(cr, kAccent);
    cairo_rectangle(cr, 228, 150, 70, 86);
    cairo_fill(cr);
    cairo_move_to(cr, 218, 150);
    cairo_line_to(cr, 263, 110);
    cairo_line_to(cr, 308, 150);
    cairo_close_path(cr);
    cairo_fill(cr);
    const double x = -40 + 200 * std::min(1.0, t * 1.2);
    fill(cr, kBrand);
    roundedBox(cr, x, 176, 110, 54, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    for (const double wheel : {x + 24, x + 86}) {
        cairo_arc(cr, wheel, 232, 12, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Done: a check mark over the basket, its badge beating.
void readyScene(cairo_t* cr, double t) {
    basket(cr, kDesign / 2.0, 200);
    const double cx = kDesign / 2.0 + 70, cy = 110;
    fill(cr, kAccent);
    cairo_arc(cr, cx, cy, 34 + 4 * std::sin(2 * M_PI * t), 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - 16, cy + 2);
    cairo_line_to(cr, cx - 4, cy + 14);
    cairo_line_to(cr, cx + 18, cy - 12);
    cairo_stroke(cr);
}

void drawFrame(cairo_surface_t* surface, const std::function<void(cairo_t*, double)>& scene, double t) {
    cairo_t* cr = cairo_create(surface);
    fill(cr, kPaper);
    cairo_paint(cr);
    cairo_scale(cr, static_cast<double>(kSide) / kDesign, static_cast<double>(kSide) / kDesign);
    scene(cr, t);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

// BT.601 limited range, 2x2 chroma averaging.
void toYuv(cairo_surface_t* surface, kartova::media::VideoFramePlanes& planes) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto pixel = [&](int x, int y, double& r, double& g, double& b) {
        const unsigned char* p = data + y * stride + x * 4;  // BGRA in memory
        b = p[0];
        g = p[1];
        r = p[2];
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            double r, g, b;
            pixel(x, y, r, g, b);
            planes.y[y * planes.yStride + x] =
                static_cast<std::uint8_t>(std::lround(16 + (65.738 * r + 129.057 * g + 25.064 * b) / 256));
        }
    }
    for (int y = 0; y < kSide / 2; ++y) {
        for (int x = 0; x < kSide / 2; ++x) {
            double sr = 0, sg = 0, sb = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    double r, g, b;
                    pixel(2 * x + dx, 2 * y + dy, r, g, b);
                    sr += r / 4;
                    sg += g / 4;
                    sb += b / 4;
                }
            }
            planes.u[y * planes.uStride + x] =
                static_cast<std::uint8_t>(std::lround(128 + (-37.945 * sr - 74.494 * sg + 112.439 * sb) / 256));
            planes.v[y * planes.vStride + x] =
                static_cast<std::uint8_t>(std::lround(128 + (112.439 * sr - 94.154 * sg - 18.285 * sb) / 256));
        }
    }
}

bool writeOnboardingVideo(const std::filesystem::path& path, const std::function<void(cairo_t*, double)>& scene,
                          std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    kartova::media::VideoEncoding encoding;
    encoding.keyFrameInterval = kFps;  // one key frame a second
    encoding.quantiser = 4;
    encoding.bitExact = true;  // the files are kept in the repository: no version tags in them
    const bool written = kartova::media::writeVideo(
        path, kFrames, kFps, kSide, kSide,
        [&](int index, kartova::media::VideoFramePlanes& planes) {
            drawFrame(surface, scene, static_cast<double>(index) / kFrames);
            toYuv(surface, planes);
        },
        encoding, &error);
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    const std::function<void(cairo_t*, double)> scenes[] = {dragScene, searchScene, deliveryScene, readyScene};
    int number = 1;
    for (const auto& scene : scenes) {
        const auto path = folder / ("Brenmoor_onboarding" + std::to_string(number++) + ".mp4");
        std::string error;
        if (!writeOnboardingVideo(path, scene, error)) {
            std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
