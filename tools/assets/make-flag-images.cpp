// Draws the country flags of the SDK's bundle (src/kartova/assets/<region>@2x.png, the region
// code in lower case), which the country picker's rows show as round badges. Each flag is the
// regional-indicator pair of its region drawn with the Noto colour emoji font
// (fonts-noto-color-emoji), cropped to the middle of the flag and scaled to 64 pixels high.
//   make-flag-images src/kartova/assets
// Regions are ICU's ISO country list; a region the font has no flag for is skipped.
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kCanvas = 160;
constexpr int kHeight = 64;

void appendUtf8(std::string& out, char32_t c) {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
}

bool drawFlag(const std::string& region, const std::filesystem::path& out) {
    std::string text;
    for (const char letter : region) appendUtf8(text, U'\U0001F1E6' + char32_t(std::toupper(letter) - 'A'));
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvas, kCanvas);
    cairo_t* cr = cairo_create(canvas);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Color Emoji 80px");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    cairo_move_to(cr, 10, 10);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(canvas);

    // The flag's box, and whether it has colour (a missing flag shows two grey letters).
    const unsigned char* data = cairo_image_surface_get_data(canvas);
    const int stride = cairo_image_surface_get_stride(canvas);
    int x0 = kCanvas, y0 = kCanvas, x1 = -1, y1 = -1, coloured = 0;
    for (int y = 0; y < kCanvas; ++y) {
        for (int x = 0; x < kCanvas; ++x) {
            const unsigned char* p = data + y * stride + x * 4;
            if (p[3] < 128) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            coloured += spread > 40;
        }
    }
    bool written = false;
    if (x1 > x0 && y1 > y0 && coloured > 200) {
        // The inner part of the waving flag: the badge is round, so the edges never show.
        const double insetX = (x1 - x0 + 1) * 0.1, insetY = (y1 - y0 + 1) * 0.12;
        const double w = x1 - x0 + 1 - 2 * insetX, h = y1 - y0 + 1 - 2 * insetY;
        const int width = int(std::lround(w * kHeight / h));
        cairo_surface_t* flag = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kHeight);
        cairo_t* fc = cairo_create(flag);
        cairo_set_source_rgb(fc, 1, 1, 1);
        cairo_paint(fc);
        cairo_scale(fc, width / w, kHeight / h);
        cairo_set_source_surface(fc, canvas, -(x0 + insetX), -(y0 + insetY));
        cairo_pattern_set_filter(cairo_get_source(fc), CAIRO_FILTER_BEST);
        cairo_paint(fc);
        cairo_destroy(fc);
        written = cairo_surface_write_to_png(flag, out.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(flag);
    }
    cairo_surface_destroy(canvas);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    int written = 0, skipped = 0;
    for (const char* const* code = icu::Locale::getISOCountries(); code && *code; ++code) {
        std::string region(*code);
        std::transform(region.begin(), region.end(), region.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (drawFlag(region, folder / (region + "@2x.png"))) {
            ++written;
        } else {
            std::fprintf(stderr, "no flag for %s\n", region.c_str());
            ++skipped;
        }
    }
    std::printf("%d flags written, %d regions without a flag\n", written, skipped);
    return written > 0 ? 0 : 1;
}
