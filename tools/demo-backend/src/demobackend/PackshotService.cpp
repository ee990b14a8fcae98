// Product pictures for the generated catalogue: each variant's packshot drawn on request at the
// address the SDK builds from the configuration's image base ("<base>/products/<variant>/<size>
// [/shadow]/<index>?<stamp>"): a package in its brand's colour (a box for items, a bag for weighed
// goods, a bottle for liquids) with the product's name on its label. The shadow picture is the
// package's grey silhouette.
#include "demobackend/DemoBackend.hpp"
#include "demobackend/Packshots.hpp"

#include "render/ImageContext.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Path.hpp"

#include <cmath>
#include <fstream>
#include <map>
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
}

namespace {

struct PackshotProduct {
    std::string name;
    std::string brand;
    std::int64_t measure = 0;
};

int packshotPixels(const std::string& size) {
    static const std::map<std::string, int> pixels{{"extra_small", 96}, {"small", 160}, {"medium", 240},
                                                   {"large", 360},      {"extra_large", 480}, {"orig", 600}};
    const auto found = pixels.find(size);
    return found == pixels.end() ? 240 : found->second;
}

// A steady colour per brand: a hue from the name, kept saturated and dark enough for white text.
ui::Color packshotBrandColor(const std::string& brand) {
    const auto colour = hashedColour(brand, 0.65, 0.72);
    return ui::Color::rgba(colour.red, colour.green, colour.blue);
}

// The package outline in a square of side `side`, and where its label goes.
std::pair<ui::Path, ui::Rect> packshotShape(std::int64_t measure, double side) {
    const double u = side / 12;
    if (measure == 2) {  // a bottle: a neck and a rounded body
        ui::Path bottle = ui::Path::roundedRect(ui::Rect{3.5 * u, 3.2 * u, 5 * u, 8.3 * u}, u);
        bottle.append(ui::Path::rect(ui::Rect{5.2 * u, 1.2 * u, 1.6 * u, 2.3 * u}));
        bottle.append(ui::Path::roundedRect(ui::Rect{5 * u, 0.7 * u, 2 * u, 0.8 * u}, 0.2 * u));
        return {bottle, ui::Rect{3.5 * u, 5.4 * u, 5 * u, 3.6 * u}};
    }
    if (measure == 1) {  // a bag: wider at the bottom, a crimped top
        ui::Path bag;
        bag.moveTo({3 * u, 1.6 * u}).lineTo({9 * u, 1.6 * u}).lineTo({10.2 * u, 11 * u}).lineTo({1.8 * u, 11 * u}).close();
        bag.append(ui::Path::rect(ui::Rect{2.8 * u, 1 * u, 6.4 * u, 0.9 * u}));
        return {bag, ui::Rect{2.6 * u, 5 * u, 6.8 * u, 3.6 * u}};
    }
    // an item: a box
    return {ui::Path::roundedRect(ui::Rect{2.2 * u, 1.2 * u, 7.6 * u, 10 * u}, 0.5 * u),
            ui::Rect{2.2 * u, 4.6 * u, 7.6 * u, 4.2 * u}};
}

}  // namespace

std::string packshotPng(const std::string& name, const std::string& brand, std::int64_t measure, int pixels,
                        bool shadow) {
    const PackshotProduct product{name, brand, measure};
    render::ImageContext image(ui::Size{static_cast<double>(pixels), static_cast<double>(pixels)}, false, 1);
    if (!image.isValid()) return {};
    auto& context = image.context();
    const auto [shape, label] = packshotShape(product.measure, pixels);
    if (shadow) {
        context.fillPath(shape, ui::Color::rgba(0.55, 0.55, 0.55, 1));
    } else {
        context.fillPath(shape, packshotBrandColor(product.brand));
        context.fillRect(label, ui::Color::white(0.97));
        ui::TextDrawStyle name;
        name.font = ui::Font::boldSystem(pixels / 15.0);
        name.color = ui::Color::rgba(0.15, 0.15, 0.15, 1);
        name.alignment = ui::TextAlignment::center;
        name.numberOfLines = 3;
        name.lineBreakMode = ui::LineBreakMode::byWordWrapping;
        const double inset = label.size.width * 0.06;
        context.drawText(ui::AttributedString(product.name),
                         ui::Rect{label.origin.x + inset, label.origin.y, label.size.width - 2 * inset, label.size.height * 0.72},
                         name);
        ui::TextDrawStyle brand = name;
        brand.font = ui::Font::system(pixels / 22.0);
        brand.numberOfLines = 1;
        brand.color = packshotBrandColor(product.brand);
        context.drawText(ui::AttributedString(product.brand),
                         ui::Rect{label.origin.x + inset, label.origin.y + label.size.height * 0.7,
                                  label.size.width - 2 * inset, label.size.height * 0.28},
                         brand);
    }
    const auto picture = image.image();
    if (!picture) return {};
    const auto png = picture->pngData();
    return std::string(png.begin(), png.end());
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
                        const auto bytes = ui::Image::filled(ui::Size(240, 240), ui::Color::white(0.94))->pngData();
                        cached.assign(bytes.begin(), bytes.end());
                    } else {
                        cached = packshotPng("", "", 0, 240, true);
                    }
                }
                png = cached;
            }
            DemoResponse response;
            response.body = std::move(png);
            response.contentType = "image/png";
            return response;
        });
        router.raw("GET", R"(/img/+products/([0-9A-Za-z_-]{1,40})/(extra_small|small|medium|large|extra_large|orig)(/shadow)?/(\d{1,3}))",
                   [this, &state](const DemoRequest& request) {
                       const auto product = find(state, request.captures.at(0));
                       if (!product) return DemoResponse::error(404, "Not found");
                       const bool shadow = !request.captures.at(2).empty();
                       const auto key = request.captures.at(0) + "/" + request.captures.at(1) + (shadow ? "/s" : "");
                       std::string png;
                       {
                           // One drawing at a time; finished pictures are kept.
                           std::lock_guard lock(mutex_);
                           auto& cached = drawn_[key];
                           if (cached.empty()) cached = packshotPng(product->name, product->brand, product->measure,
                                                                   packshotPixels(request.captures.at(1)), shadow);
                           png = cached;
                       }
                       if (png.empty()) return DemoResponse::error(500, "Not drawn");
                       DemoResponse response;
                       response.body = std::move(png);
                       response.contentType = "image/png";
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
                                            entry.value("measure", std::int64_t{0})};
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
