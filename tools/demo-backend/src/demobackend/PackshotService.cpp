// Product pictures for the generated catalogue: each variant's packshot drawn on request at the
// address the SDK builds from the configuration's image base ("<base>/products/<variant>/<size>
// [/shadow]/<index>?<stamp>"): a package in its brand's colour (a box for items, a bag for weighed
// goods, a bottle for liquids) with the product's name on its label. The shadow picture is the
// package's grey silhouette. A product listed with "animated": true gets a GIF in which the
// package hops (its shadow stays a still PNG). The promotions' icons are under
// "/img/promotions/<type>.png", a badge per promotion kind.
#include "demobackend/DemoBackend.hpp"
#include "demobackend/Packshots.hpp"

#include "render/ImageContext.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Path.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <fstream>
#include <map>
#include <vector>
#include <optional>
#include <sstream>
#include <mutex>

namespace kartova::demo {

void pointImagesHere(Json& configuration, const BackendState& state, const DemoRequest& request) {
    if (!state.catalogue() || !configuration.is_object()) return;
    Json& images = configuration["images"];
    if (!images.is_object()) images = Json::object();
    const std::string base = "http://" + request.header("Host") + "/img";
    images["base_image_url"] = base;
    images["product_placeholder_url"] = base + "/placeholder.png";
    images["product_placeholder_no_picture_url"] = base + "/no-picture.png";
    // The checkout's header shows the retailer's mark the theme draws, served from here.
    images["top_logo_url"] = "http://" + request.header("Host") + "/Images/logoLarge@3x.png";
}

namespace {

struct PackshotProduct {
    std::string name;
    std::string brand;
    std::int64_t measure = 0;
    bool animated = false;
    int units = 1;
};

}  // namespace

// The app asks for `small`, `medium` and `large` on screens of scale 1, 2 and 3 (the shadows one
// size down). The shelf magnifies its centre tile to about 280 pt: 200 pixels a point of scale
// keep it sharp (drawn at most 1.4 times its pixels).
int packshotPixels(const std::string& size) {
    static const std::map<std::string, int> pixels{{"extra_small", 100}, {"small", 200}, {"medium", 400},
                                                   {"large", 600},       {"extra_large", 800}, {"orig", 1000}};
    const auto found = pixels.find(size);
    return found == pixels.end() ? 400 : found->second;
}

namespace {

// A steady colour per brand: a hue from the name, kept saturated and dark enough for white text.
ui::Color packshotBrandColor(const std::string& brand) {
    const auto colour = hashedColour(brand, 0.65, 0.72);
    return ui::Color::rgba(colour.red, colour.green, colour.blue);
}

// The package outline in a square of side `side`, the white label band its name is printed on and
// the box its brand is written in, kept off the package's edges and corners. The tiles write the basket quantity across the middle of the picture
// and the shelf's weighed tiles their unit under it, anywhere down to the package's foot on the
// smaller phones: the name's band sits at the top of the package, above the quantity, and the
// brand over it (on a bottle, at its foot). The shelf's promotion and favourite badges take the
// top corners, two sevenths of the side, the promotion's round sticker in the middle of its
// square: the package keeps a quarter of the side clear each side, the band between them.
struct PackshotShape {
    ui::Path outline;
    ui::Rect label;
    ui::Rect brand;
};

// Where the label band starts and how tall it is, in twelfths of the picture's side. The basket's
// grid and the order cards write their quantity in a 20-point font centred over tiles of about 50
// points: it starts 0.29 of the way down such a tile, and the name ends above it.
constexpr double kPackshotLabelTop = 1.4;
constexpr double kPackshotLabelHeight = 2.0;
// Where a bottle's brand starts, in twelfths: at its foot, below the unit a compact phone's shelf
// tile writes down to 0.88 of its picture, with room for the caption's shadow.
constexpr double kPackshotBottleBrandTop = 10.85;
// Where it ends: above the curve of the foot's corners, whose radius is a twelfth.
constexpr double kPackshotBottleBrandBottom = 11.45;
// The share of the picture's side a pack of several packages takes, in its middle: less for
// rows of three, whose outer packages reach further into the top corners.
constexpr double kPackshotPackShare = 0.8;
constexpr double kPackshotPackOfThreeAcrossShare = 0.68;

PackshotShape packshotShape(std::int64_t measure, double side) {
    const double u = side / 12;
    if (measure == 2) {  // a bottle: a short neck and a rounded body
        ui::Path bottle = ui::Path::roundedRect(ui::Rect{3.5 * u, 1.1 * u, 5 * u, 10.5 * u}, u);
        bottle.append(ui::Path::rect(ui::Rect{5.2 * u, 0.5 * u, 1.6 * u, 0.8 * u}));
        bottle.append(ui::Path::roundedRect(ui::Rect{5 * u, 0.1 * u, 2 * u, 0.6 * u}, 0.2 * u));
        return {bottle, ui::Rect{3.5 * u, kPackshotLabelTop * u, 5 * u, kPackshotLabelHeight * u},
                ui::Rect{4.1 * u, kPackshotBottleBrandTop * u, 3.8 * u,
                         (kPackshotBottleBrandBottom - kPackshotBottleBrandTop) * u}};
    }
    if (measure == 1) {  // a bag: wider at the bottom, a crimped top
        ui::Path bag;
        bag.moveTo({3.2 * u, 1.0 * u}).lineTo({8.8 * u, 1.0 * u}).lineTo({10.2 * u, 11.6 * u}).lineTo({1.8 * u, 11.6 * u}).close();
        bag.append(ui::Path::rect(ui::Rect{3.0 * u, 0.2 * u, 6.0 * u, 0.9 * u}));
        return {bag, ui::Rect{3.2 * u, kPackshotLabelTop * u, 5.6 * u, kPackshotLabelHeight * u},
                ui::Rect{3.45 * u, 0.25 * u, 5.1 * u, 1.1 * u}};
    }
    // an item: a box
    return {ui::Path::roundedRect(ui::Rect{3.1 * u, 0.4 * u, 5.8 * u, 11.2 * u}, 0.5 * u),
            ui::Rect{3.2 * u, kPackshotLabelTop * u, 5.6 * u, kPackshotLabelHeight * u},
            ui::Rect{3.45 * u, 0.5 * u, 5.1 * u, 0.85 * u}};
}

// The name's place on its band.
ui::Rect packshotNameRect(const ui::Rect& label) {
    const double inset = label.size.width * 0.06, top = label.size.height * 0.08;
    return ui::Rect{label.origin.x + inset, label.origin.y + top, label.size.width - 2 * inset, label.size.height - 2 * top};
}

// The name's font and lines: the largest font that wraps the whole name on two lines of the
// area, down to a size still read on a basket tile; past that on three, so that a long name
// shrinks and wraps rather than losing its last words.
PackshotNameLayout packshotNameWrap(const std::string& name, const ui::Rect& area, int pixels) {
    // Measured as the picture's text is drawn, whatever measurer the process has installed; a
    // little short of the area, so that the drawing never wraps a line again.
    static const render::PangoTextMeasurer drawn;
    const ui::TextMeasurer* measurer = &drawn;
    const double width = area.size.width * 0.97;
    std::vector<std::string> words;
    std::istringstream split(name);
    for (std::string word; split >> word;) words.push_back(word);
    const auto wrap = [&](double size, std::size_t most) -> std::optional<std::vector<std::string>> {
        const auto font = ui::Font::boldSystem(size);
        if (measurer->metrics(font).lineHeight * static_cast<double>(most) > area.size.height * 1.05) return std::nullopt;
        std::vector<std::string> lines;
        for (const auto& word : words) {
            if (measurer->width(word, font) > width) return std::nullopt;
            if (!lines.empty() && measurer->width(lines.back() + " " + word, font) <= width) {
                lines.back() += " " + word;
            } else {
                lines.push_back(word);
            }
        }
        if (lines.size() > most) return std::nullopt;
        return lines;
    };
    for (const std::size_t most : {std::size_t{2}, std::size_t{3}}) {
        for (double divisor = 17; divisor <= 30; divisor += 1) {
            if (most == 2 && divisor > 25) break;
            if (auto lines = wrap(pixels / divisor, most)) return {pixels / divisor, std::move(*lines)};
        }
    }
    return {pixels / 30.0, {name}};
}

// The brand's font and lines: the largest font, from the picture's usual brand size down to a
// size still read on a side tile, that writes it on one line of its box; past that on two, where
// the box is tall enough; and failing both, on one line as small as it takes.
PackshotNameLayout packshotBrandFit(const std::string& brand, const ui::Rect& box, int pixels) {
    constexpr double kBrandSmallest = 40;
    static const render::PangoTextMeasurer drawn;
    const ui::TextMeasurer* measurer = &drawn;
    const double width = box.size.width * 0.97;
    std::vector<std::string> words;
    std::istringstream split(brand);
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) return {pixels / 22.0, {}};
    const auto wrap = [&](double size, std::size_t most) -> std::optional<std::vector<std::string>> {
        const auto font = ui::Font::system(size);
        if (measurer->metrics(font).lineHeight * static_cast<double>(most) > box.size.height * 1.05) return std::nullopt;
        std::vector<std::string> lines;
        for (const auto& word : words) {
            if (measurer->width(word, font) > width) return std::nullopt;
            if (!lines.empty() && measurer->width(lines.back() + " " + word, font) <= width) {
                lines.back() += " " + word;
            } else {
                lines.push_back(word);
            }
        }
        if (lines.size() > most) return std::nullopt;
        return lines;
    };
    for (const std::size_t most : {std::size_t{1}, std::size_t{2}}) {
        for (double divisor = 22; divisor <= kBrandSmallest; divisor += 1) {
            if (auto lines = wrap(pixels / divisor, most)) return {pixels / divisor, std::move(*lines)};
        }
    }
    std::string line;
    for (const auto& word : words) line += (line.empty() ? "" : " ") + word;
    double size = pixels / kBrandSmallest;
    while (size > 1 && measurer->width(line, ui::Font::system(size)) > width) size *= 0.95;
    return {size, {line}};
}

}  // namespace

PackshotNameLayout packshotBrandLayout(const std::string& brand, std::int64_t measure, int pixels) {
    return packshotBrandFit(brand, packshotShape(measure, pixels).brand, pixels);
}

PackshotArea packshotNameArea(std::int64_t measure) {
    const auto name = packshotNameRect(packshotShape(measure, 1).label);
    return {name.origin.x, name.origin.y, name.size.width, name.size.height};
}

PackshotNameLayout packshotNameLayout(const std::string& name, std::int64_t measure, int pixels) {
    return packshotNameWrap(name, packshotNameRect(packshotShape(measure, pixels).label), pixels);
}

PackshotArea packshotBrandArea(std::int64_t measure) {
    const auto brand = packshotShape(measure, 1).brand;
    return {brand.origin.x, brand.origin.y, brand.size.width, brand.size.height};
}

std::shared_ptr<ui::Image> packshotImage(const std::string& name, const std::string& brand, std::int64_t measure,
                                         int pixels, bool shadow, int units) {
    if (units > 1) {
        // The packages in rows of as many as fit a square: 2 side by side, 4 in two rows, 6 in two
        // rows of three; close together, as one pack holds them, the rows centred in the middle
        // of the picture, its corners clear for the tile's badges. A package takes about this
        // share of its picture's width, its sides clear.
        const double across = measure == 2 ? 0.5 : measure == 1 ? 0.74 : 0.53;
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(units))));
        const int rows = (units + columns - 1) / columns;
        const double area = pixels * (columns > 2 ? kPackshotPackOfThreeAcrossShare : kPackshotPackShare);
        const double cell = std::min(area / rows, area / ((columns - 1) * across + 1));
        const auto single = packshotImage(name, brand, measure, static_cast<int>(std::ceil(cell)), shadow);
        render::ImageContext image(ui::Size{static_cast<double>(pixels), static_cast<double>(pixels)}, false, 1);
        if (!single || !image.isValid()) return nullptr;
        const double top = (pixels - rows * cell) / 2;
        for (int row = 0; row < rows; ++row) {
            const int inRow = std::min(columns, units - row * columns);
            const double left = (pixels - ((inRow - 1) * across + 1) * cell) / 2;
            for (int column = 0; column < inRow; ++column) {
                image.drawImage(*single, ui::Rect{left + column * across * cell, top + row * cell, cell, cell});
            }
        }
        return image.image();
    }
    const PackshotProduct product{name, brand, measure};
    render::ImageContext image(ui::Size{static_cast<double>(pixels), static_cast<double>(pixels)}, false, 1);
    if (!image.isValid()) return nullptr;
    auto& context = image.context();
    const auto shape = packshotShape(product.measure, pixels);
    if (shadow) {
        context.fillPath(shape.outline, ui::Color::rgba(0.55, 0.55, 0.55, 1));
    } else {
        context.fillPath(shape.outline, packshotBrandColor(product.brand));
        context.fillRect(shape.label, ui::Color::white(0.97));
        const auto layout = packshotNameWrap(product.name, packshotNameRect(shape.label), pixels);
        std::string lines;
        for (const auto& line : layout.lines) lines += (lines.empty() ? "" : "\n") + line;
        ui::TextDrawStyle name;
        name.font = ui::Font::boldSystem(layout.fontPixels);
        name.color = ui::Color::rgba(0.15, 0.15, 0.15, 1);
        name.alignment = ui::TextAlignment::center;
        name.numberOfLines = static_cast<int>(layout.lines.size());
        name.lineBreakMode = ui::LineBreakMode::byWordWrapping;
        context.drawText(ui::AttributedString(lines), packshotNameRect(shape.label), name);
        const auto written = packshotBrandFit(product.brand, shape.brand, pixels);
        std::string brandLines;
        for (const auto& line : written.lines) brandLines += (brandLines.empty() ? "" : "\n") + line;
        ui::TextDrawStyle brand = name;
        brand.font = ui::Font::system(written.fontPixels);
        brand.numberOfLines = static_cast<int>(written.lines.size());
        brand.color = ui::Color::white(0.95);
        context.drawText(ui::AttributedString(brandLines), shape.brand, brand);
    }
    return image.image();
}

std::string packshotPng(const std::string& name, const std::string& brand, std::int64_t measure, int pixels,
                        bool shadow, int units) {
    const auto picture = packshotImage(name, brand, measure, pixels, shadow, units);
    if (!picture) return {};
    const auto png = picture->pngData();
    return std::string(png.begin(), png.end());
}

std::shared_ptr<ui::Image> promotionIconImage(std::int64_t type, int pixels) {
    render::ImageContext picture(ui::Size{double(pixels), double(pixels)}, false, 1);
    if (!picture.isValid()) return nullptr;
    auto& context = picture.context();
    const double side = pixels;
    const auto colour = hashedColour("promotion-" + std::to_string(type), 0.75, 0.7);
    // A round sticker in the middle of its square, clear of its edges: a tile lays the square over
    // its picture's corner, where the sticker keeps off the package.
    const double disc = side * kPromotionStickerShare;
    const double from = (side - disc) / 2;
    context.fillPath(ui::Path::ovalIn(ui::Rect{from, from, disc, disc}), ui::Color::rgba(colour.red, colour.green, colour.blue));
    // The percent sign in the disc's own measures.
    const auto at = [&](double x, double y) { return ui::Point{from + disc * x, from + disc * y}; };
    const double ring = disc * 0.176;
    context.fillPath(ui::Path::ovalIn(ui::Rect{at(0.27, 0.25), ui::Size{ring, ring}}), ui::Color::white());
    context.fillPath(ui::Path::ovalIn(ui::Rect{at(0.73, 0.75).x - ring, at(0.73, 0.75).y - ring, ring, ring}),
                     ui::Color::white());
    ui::Path slash;
    slash.moveTo(at(0.66, 0.22)).lineTo(at(0.74, 0.28)).lineTo(at(0.34, 0.78)).lineTo(at(0.26, 0.72)).close();
    context.fillPath(slash, ui::Color::white());
    return picture.image();
}

namespace {

class PackshotService final : public Service {
public:
    std::string name() const override { return "packshots"; }

    void registerRoutes(Router& router, BackendState& state) override {
        // The stand-ins of the configuration: a soft grey square while a picture loads, a grey
        // package for a product without one.
        router.raw("GET", R"(/img/(placeholder|no-picture)\.png)", [this, &state](const DemoRequest& request) {
            if (!state.catalogue()) return DemoResponse::error(404, "Not found");
            const bool placeholder = request.captures.at(0) == "placeholder";
            std::string png;
            {
                std::lock_guard lock(mutex_);
                auto& cached = drawn_[request.captures.at(0)];
                if (cached.empty()) {
                    if (placeholder) {
                        const auto bytes = ui::Image::filled(ui::Size(packshotPixels("medium"), packshotPixels("medium")), ui::Color::white(0.94))->pngData();
                        cached.assign(bytes.begin(), bytes.end());
                    } else {
                        cached = packshotPng("", "", 0, packshotPixels("medium"), true);
                    }
                }
                png = cached;
            }
            return DemoResponse::png(std::move(png));
        });
        // The generated promotions' icons, one per promotion kind ("/img/promotions/<type>.png").
        router.raw("GET", R"(/img/promotions/(\d{1,2})\.png)", [this](const DemoRequest& request) {
            std::string png;
            {
                std::lock_guard lock(mutex_);
                auto& cached = drawn_["promotion/" + request.captures.at(0)];
                if (cached.empty()) {
                    if (const auto icon = promotionIconImage(std::stoll(request.captures.at(0)), kPromotionIconPixels)) {
                        const auto bytes = icon->pngData();
                        cached.assign(bytes.begin(), bytes.end());
                    }
                }
                png = cached;
            }
            if (png.empty()) return DemoResponse::error(500, "Not drawn");
            return DemoResponse::png(std::move(png));
        });
        router.raw("GET", R"(/img/+products/([0-9A-Za-z_-]{1,40})/(extra_small|small|medium|large|extra_large|orig)(/shadow)?/(\d{1,3}))",
                   [this, &state](const DemoRequest& request) {
                       const auto product = find(state, request.captures.at(0));
                       if (!product) return DemoResponse::error(404, "Not found");
                       const bool shadow = !request.captures.at(2).empty();
                       const bool gif = product->animated && !shadow;
                       const auto key = request.captures.at(0) + "/" + request.captures.at(1) + (shadow ? "/s" : "");
                       std::string picture;
                       {
                           // One drawing at a time; finished pictures are kept.
                           std::lock_guard lock(mutex_);
                           auto& cached = drawn_[key];
                           const int pixels = packshotPixels(request.captures.at(1));
                           if (cached.empty()) {
                               cached = gif ? animatedPackshotGif(product->name, product->brand, product->measure, pixels)
                                            : packshotPng(product->name, product->brand, product->measure, pixels, shadow,
                                                          product->units);
                           }
                           picture = cached;
                       }
                       if (picture.empty()) return DemoResponse::error(500, "Not drawn");
                       DemoResponse response;
                       response.body = std::move(picture);
                       response.contentType = gif ? "image/gif" : "image/png";
                       return response;
                   });
        // The names behind the pictures are read once, at start, rather than by the first
        // picture a shopper waits for.
        std::lock_guard lock(mutex_);
        loadProducts(state);
    }

private:
    void loadProducts(const BackendState& state) {
        if (loaded_) return;
        loaded_ = true;
        const auto& catalogue = state.catalogue();
        if (!catalogue) return;
        std::ifstream in(catalogue->folder / "packshots.json");
        const auto document = Json::parse(in, nullptr, false);
        if (!document.is_object()) return;
        for (const auto& [id, entry] : document.items()) {
            products_[id] = PackshotProduct{entry.value("name", ""), entry.value("brand", ""),
                                            entry.value("measure", std::int64_t{0}), entry.value("animated", false),
                                            static_cast<int>(entry.value("units", std::int64_t{1}))};
        }
    }

    std::optional<PackshotProduct> find(const BackendState& state, const std::string& variantId) {
        std::lock_guard lock(mutex_);
        loadProducts(state);
        const auto found = products_.find(variantId);
        if (found == products_.end()) return std::nullopt;
        return found->second;
    }

    std::mutex mutex_;
    bool loaded_ = false;
    std::map<std::string, PackshotProduct> products_;
    std::map<std::string, std::string> drawn_;
};

}  // namespace

std::unique_ptr<Service> makePackshotService() { return std::make_unique<PackshotService>(); }

namespace {

// Index 0 is transparent; the rest a 6 x 6 x 6 colour cube.
constexpr int kGifTransparent = 0;

int gifCubeIndex(const std::uint8_t* rgba) {
    if (rgba[3] < 128) return kGifTransparent;
    const auto level = [](std::uint8_t v) { return (v * 5 + 127) / 255; };
    return 1 + level(rgba[0]) * 36 + level(rgba[1]) * 6 + level(rgba[2]);
}

int gifWrite(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), std::size_t(length));
    return length;
}

}  // namespace

std::string animatedPackshotGif(const std::string& name, const std::string& brand, std::int64_t measure, int pixels) {
    const std::string png = packshotPng(name, brand, measure, pixels, false);
    const auto still = ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    if (!still) return {};
    const int w = still->pixelWidth(), h = still->pixelHeight();
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    if (!gif) return {};
    std::array<GifColorType, 256> colours{};
    for (int i = 0; i < 216; ++i) {
        colours[std::size_t(i + 1)] = GifColorType{GifByteType(i / 36 * 51), GifByteType(i / 6 % 6 * 51),
                                                    GifByteType(i % 6 * 51)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifSetGifVersion(gif, true);  // GIF89a: frame delays and the loop
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    // Loop for ever.
    const GifByteType loopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loopCount[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loopName, loopName) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loopCount, loopCount) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    const int hop = std::max(1, h / 24);
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (const int lift : {0, hop, 2 * hop, hop}) {
        if (!ok) break;
        GraphicsControlBlock control{DISPOSE_BACKGROUND, false, 15, kGifTransparent};
        GifByteType block[4];
        const auto length = EGifGCBToExtension(&control, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) {
            const int from = y + lift;  // the package drawn `lift` pixels higher
            for (int x = 0; x < w; ++x) {
                line[std::size_t(x)] = from < h ? GifPixelType(gifCubeIndex(still->pixels().data() +
                                                                           (std::size_t(from) * std::size_t(w) + std::size_t(x)) * 4))
                                                : GifPixelType(kGifTransparent);
            }
            ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : std::string();
}

HashedColour hashedColour(const std::string& text, double saturation, double value) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    const double hue = (hash % 360) / 60.0;
    const double c = value * saturation;
    const double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    const double m = value - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m};
}

}  // namespace kartova::demo
