// Draws the demo theme's one-time promotion banner (promotion.png in English, promotion_he.png in
// Hebrew, each @2x and @3x) into the theme's image folder, beside the retailer's mark that
// theme_images.py drew there (logoLarge*.png):
//   make-banner-images tools/demo-backend/fixtures/files/Images
// The banner is shown full screen (aspect fill) once, in the shopper's language: the theme names
// it "promotion|he", so a Hebrew shopper gets the Hebrew picture. Every shape is a path and every line of text is laid out by
// Pango at the picture's own scale; the mark is copied pixel for pixel from its drawing at the
// same scale, so nothing in the banner is blown up.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The picture's size in points: the largest phone, so aspect fill never enlarges it. The
// smaller phones cut about 80 points off its top and bottom: everything stands between.
constexpr double kWidth = 414;
constexpr double kHeight = 896;
constexpr double kLogoSide = 160;  // logoLarge's side in points

struct Colour {
    double r, g, b;
};
constexpr Colour kGround{255 / 255.0, 246 / 255.0, 224 / 255.0};
constexpr Colour kBrand{11 / 255.0, 110 / 255.0, 79 / 255.0};
constexpr Colour kBrandDark{8 / 255.0, 81 / 255.0, 58 / 255.0};
constexpr Colour kAccent{244 / 255.0, 163 / 255.0, 0 / 255.0};
constexpr Colour kMuted{107 / 255.0, 119 / 255.0, 114 / 255.0};
constexpr Colour kWhite{1, 1, 1};

void use(cairo_t* cr, Colour c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// One line of text centred on `centreX` with its top at `top`; `font` is a Pango description
// in points of the picture. Returns the line's height.
double centredLine(cairo_t* cr, const std::string& text, const char* font, Colour colour, double centreX, double top,
                   double maxWidth) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    pango_layout_set_width(layout, int(maxWidth * PANGO_SCALE));
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    use(cr, colour);
    cairo_move_to(cr, centreX - maxWidth / 2, top);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return double(height) / PANGO_SCALE;
}

// The price tag of the offer: a tilted tag with its hole, the discount written across it.
void priceTag(cairo_t* cr, double centreX, double centreY) {
    cairo_save(cr);
    cairo_translate(cr, centreX, centreY);
    cairo_rotate(cr, -8 * M_PI / 180);
    const double w = 236, h = 116;
    // The tag's body with its pointed left end.
    cairo_new_path(cr);
    cairo_move_to(cr, -w / 2, 0);
    cairo_line_to(cr, -w / 2 + 44, -h / 2);
    cairo_line_to(cr, w / 2 - 16, -h / 2);
    cairo_arc(cr, w / 2 - 16, -h / 2 + 16, 16, -M_PI / 2, 0);
    cairo_line_to(cr, w / 2, h / 2 - 16);
    cairo_arc(cr, w / 2 - 16, h / 2 - 16, 16, 0, M_PI / 2);
    cairo_line_to(cr, -w / 2 + 44, h / 2);
    cairo_close_path(cr);
    use(cr, kAccent);
    cairo_fill_preserve(cr);
    use(cr, kBrandDark, 0.15);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Its hole and string.
    cairo_arc(cr, -w / 2 + 34, 0, 9, 0, 2 * M_PI);
    use(cr, kGround);
    cairo_fill(cr);
    cairo_move_to(cr, -w / 2 + 34, 0);
    cairo_curve_to(cr, -w / 2 + 10, -30, -w / 2 - 10, -50, -w / 2 - 4, -78);
    use(cr, kBrandDark, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    centredLine(cr, "−20%", "DejaVu Sans Bold 54px", kWhite, 18, -36, w - 60);
    cairo_restore(cr);
}

// The offer's texts in one language.
struct Offer {
    const char* suffix;  // of the file name: "" for English, "_he" for Hebrew
    const char* headline;
    const char* subline;
    const char* footnote;
};
constexpr Offer kOffers[] = {
    {"", "20% off your first order", "Fresh groceries delivered to your door", "Code at checkout"},
    {"_he", "20% הנחה על ההזמנה הראשונה", "מצרכים טריים עד הבית", "הזינו את הקוד בקופה"},
};

bool drawBanner(const std::filesystem::path& folder, int scale, const Offer& offer) {
    const std::string suffix = scale == 1 ? "" : "@" + std::to_string(scale) + "x";
    const auto logoFile = folder / ("logoLarge" + suffix + ".png");
    cairo_surface_t* logo = cairo_image_surface_create_from_png(logoFile.c_str());
    if (cairo_surface_status(logo) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(logo) != int(kLogoSide) * scale) {
        std::fprintf(stderr, "make-banner-images: no %s of %d pixels\n", logoFile.c_str(), int(kLogoSide) * scale);
        cairo_surface_destroy(logo);
        return false;
    }
    cairo_surface_t* canvas =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth) * scale, int(kHeight) * scale);
    cairo_t* cr = cairo_create(canvas);
    cairo_scale(cr, scale, scale);

    // A warm ground, a soft sun at the top right and a green hill along the bottom.
    use(cr, kGround);
    cairo_paint(cr);
    cairo_arc(cr, kWidth - 30, 120, 150, 0, 2 * M_PI);
    use(cr, kAccent, 0.18);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 760);
    cairo_curve_to(cr, 120, 715, 290, 800, kWidth, 740);
    cairo_line_to(cr, kWidth, kHeight);
    cairo_line_to(cr, 0, kHeight);
    cairo_close_path(cr);
    use(cr, kBrand, 0.14);
    cairo_fill(cr);

    // The retailer's mark at its own pixels, centred near the top.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const double logoX = std::round((kWidth - kLogoSide) / 2 * scale), logoY = 108.0 * scale;
    cairo_set_source_surface(cr, logo, logoX, logoY);
    cairo_paint(cr);
    cairo_restore(cr);

    priceTag(cr, kWidth / 2, 376);

    // The offer, in the picture's language.
    const double column = 384;
    double y = 470;
    y += centredLine(cr, offer.headline, "DejaVu Sans Bold 26px", kBrandDark, kWidth / 2, y, column) + 14;
    y += centredLine(cr, offer.subline, "DejaVu Sans 18px", kMuted, kWidth / 2, y, column) + 30;

    // The code to use at checkout, on a pill.
    const double pillW = 230, pillH = 52;
    roundedRect(cr, (kWidth - pillW) / 2, y, pillW, pillH, pillH / 2);
    use(cr, kBrand);
    cairo_fill(cr);
    centredLine(cr, "WELCOME20", "DejaVu Sans Bold 22px", kWhite, kWidth / 2, y + 12, pillW);
    y += pillH + 14;
    centredLine(cr, offer.footnote, "DejaVu Sans 15px", kMuted, kWidth / 2, y, column);

    cairo_destroy(cr);
    cairo_surface_flush(canvas);
    const auto out = folder / ("promotion" + std::string(offer.suffix) + suffix + ".png");
    const bool written = cairo_surface_write_to_png(canvas, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(canvas);
    cairo_surface_destroy(logo);
    if (!written) std::fprintf(stderr, "make-banner-images: cannot write %s\n", out.c_str());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: make-banner-images <theme image folder>\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const auto& offer : kOffers) {
        for (const int scale : {1, 2, 3}) {
            if (!drawBanner(folder, scale, offer)) return 1;
        }
    }
    return 0;
}
