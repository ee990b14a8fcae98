#include "render/Scenes.hpp"

#include "render/Renderer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/View.hpp"

#include <cmath>
#include <functional>

namespace kartova::render {

namespace {

using ui::Color;
using ui::Font;
using ui::FontWeight;
using ui::Rect;

constexpr const char* kSans = "DejaVu Sans";

Color hex(const char* text) { return *Color::fromHex(text); }

Font sans(double size, FontWeight weight = FontWeight::regular) { return Font::named(kSans, size).withWeight(weight); }

std::shared_ptr<ui::View> box(const Rect& frame, std::optional<Color> color = std::nullopt, double radius = 0) {
    auto view = ui::View::make(frame);
    view->setBackgroundColor(color);
    view->layer().setCornerRadius(radius);
    return view;
}

std::shared_ptr<ui::Label> label(const Rect& frame, std::string text, const Font& font, const Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::left) {
    auto view = ui::View::make<ui::Label>(frame);
    view->setText(std::move(text));
    view->setFont(font);
    view->setTextColor(color);
    view->setTextAlignment(alignment);
    return view;
}

/// An apple drawn with shape layers, as a 2x image.
std::shared_ptr<const ui::Image> appleImage() {
    auto root = ui::Layer::create();
    root->setBounds({0, 0, 80, 80});
    auto fruit = ui::ShapeLayer::create();
    fruit->setFrame({0, 0, 80, 80});
    ui::Path body;
    body.moveTo({40, 24});
    body.curveTo({40, 74}, {8, 8}, {4, 70});
    body.curveTo({40, 24}, {76, 70}, {72, 8});
    body.close();
    fruit->setPath(body);
    fruit->setFillColor(hex("#D7263D"));
    auto shine = ui::ShapeLayer::create();
    shine->setFrame({0, 0, 80, 80});
    shine->setPath(ui::Path::ovalIn({22, 30, 10, 16}));
    shine->setFillColor(Color::white(1, 0.35));
    auto leaf = ui::ShapeLayer::create();
    leaf->setFrame({0, 0, 80, 80});
    ui::Path leafPath;
    leafPath.moveTo({42, 22});
    leafPath.quadCurveTo({62, 8}, {58, 24});
    leafPath.quadCurveTo({42, 22}, {46, 6});
    leaf->setPath(leafPath);
    leaf->setFillColor(hex("#3C9D4E"));
    auto stem = ui::ShapeLayer::create();
    stem->setFrame({0, 0, 80, 80});
    ui::Path stemPath;
    stemPath.moveTo({40, 26});
    stemPath.quadCurveTo({36, 10}, {40, 16});
    stem->setPath(stemPath);
    stem->setFillColor(std::nullopt);
    stem->setStrokeColor(hex("#6B4226"));
    stem->setLineWidth(3);
    stem->setLineCap(ui::LineCap::round);
    for (const auto& l : {fruit, shine, leaf, stem}) root->addSublayer(l);
    return renderLayer(*root, {.scale = 2});
}

std::shared_ptr<ui::View> productTile(const Rect& frame) {
    auto tile = box(frame, Color::white(), 12);
    tile->layer().setShadowOpacity(0.22);
    tile->layer().setShadowRadius(6);
    tile->layer().setShadowOffset({0, 3});

    auto picture = ui::View::make<ui::ImageView>(Rect{12, 12, 156, 120});
    picture->setImage(appleImage());
    picture->setContentMode(ui::ContentMode::scaleAspectFit);
    picture->setBackgroundColor(hex("#FFF4F0"));
    picture->layer().setCornerRadius(8);
    picture->setClipsToBounds(true);
    tile->addSubview(picture);

    auto badge = box({120, 20, 52, 22}, hex("#E4572E"), 11);
    badge->addSubview(label({0, 0, 52, 22}, "-20%", sans(12, FontWeight::bold), Color::white(), ui::TextAlignment::center));
    badge->setTransform(ui::AffineTransform::rotation(0.12));
    tile->addSubview(badge);

    auto name = label({12, 140, 156, 40}, "Organic Braeburn apples, crisp and sweet, from the valley orchards",
                      sans(13), hex("#1C1C1E"));
    name->setNumberOfLines(2);
    tile->addSubview(name);

    ui::AttributedString price("\u20AC2.49  \u20AC3.10");
    ui::TextAttributes now;
    now.font = sans(18, FontWeight::bold);
    price.addAttributes(now, {0, 5});
    ui::TextAttributes before;
    before.font = sans(12);
    before.foregroundColor = hex("#8E8E93");
    before.strikethroughStyle = ui::UnderlineStyle::single;
    price.addAttributes(before, {7, 5});
    auto priceLabel = label({12, 184, 156, 26}, "", sans(18), hex("#1C1C1E"));
    priceLabel->setAttributedText(price);
    tile->addSubview(priceLabel);
    tile->addSubview(label({12, 210, 156, 18}, "1 kg \u00B7 Styria", sans(11), hex("#8E8E93")));

    auto add = box({12, 236, 156, 32}, std::nullopt, 16);
    add->setClipsToBounds(true);
    auto gradient = ui::GradientLayer::create();
    gradient->setFrame({0, 0, 156, 32});
    gradient->setColors({hex("#43A05A"), hex("#2E7D43")});
    add->layer().addSublayer(gradient);
    auto plus = ui::ShapeLayer::create();
    plus->setFrame({14, 8, 16, 16});
    ui::Path cross;
    cross.moveTo({8, 2}).lineTo({8, 14}).moveTo({2, 8}).lineTo({14, 8});
    plus->setPath(cross);
    plus->setStrokeColor(Color::white());
    plus->setLineWidth(2.5);
    plus->setLineCap(ui::LineCap::round);
    add->layer().addSublayer(plus);
    add->addSubview(label({28, 0, 128, 32}, "Add to basket", sans(13, FontWeight::semibold), Color::white(),
                          ui::TextAlignment::center));
    tile->addSubview(add);
    return tile;
}

std::shared_ptr<ui::View> productTileScene() {
    auto root = box({0, 0, 220, 320}, hex("#F2F2F7"));
    root->addSubview(productTile({20, 20, 180, 280}));
    return root;
}

std::shared_ptr<ui::View> liftedTileScene() {
    auto root = box({0, 0, 300, 400}, hex("#F2F2F7"));
    auto tile = productTile({20, 20, 180, 280});
    root->addSubview(tile);
    auto dim = box(root->bounds(), Color::black().withAlpha(0.35));
    root->addSubview(dim);
    // The lifted copy: a 2x snapshot of the tile, larger, above the dimmed screen.
    auto lifted = ui::View::make<ui::ImageView>(Rect{45, 40, 198, 308});
    lifted->setImage(snapshot(*tile, 2));
    lifted->setContentMode(ui::ContentMode::scaleAspectFit);
    lifted->layer().setShadowOpacity(0.4);
    lifted->layer().setShadowRadius(14);
    lifted->layer().setShadowOffset({0, 8});
    root->addSubview(lifted);
    return root;
}

std::shared_ptr<ui::View> textScene() {
    auto root = box({0, 0, 320, 420}, Color::white());
    double y = 8;
    const auto row = [&](double height) {
        const Rect r{12, y, 296, height};
        auto band = box(r, hex(int(y) % 2 ? "#F4F6FA" : "#EEF2F7"));
        root->addSubview(band);
        y += height + 6;
        return r;
    };
    const Color ink = hex("#1C1C1E");
    root->addSubview(label(row(24), "Aligned left", sans(15), ink));
    root->addSubview(label(row(24), "Centred", sans(15), ink, ui::TextAlignment::center));
    root->addSubview(label(row(24), "Aligned right", sans(15), ink, ui::TextAlignment::right));

    auto wrapped = label(row(60), "Wrapped text: seasonal vegetables picked this morning, delivered to your door "
                                  "before lunch.", sans(14), ink);
    wrapped->setNumberOfLines(0);
    wrapped->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    root->addSubview(wrapped);

    for (auto mode : {ui::LineBreakMode::byTruncatingHead, ui::LineBreakMode::byTruncatingMiddle,
                      ui::LineBreakMode::byTruncatingTail}) {
        auto cut = label(row(22), "Truncated: wholegrain sourdough loaf with sunflower seeds", sans(14), ink);
        cut->setLineBreakMode(mode);
        root->addSubview(cut);
    }

    auto hebrew = label(row(26), "\u05E2\u05D2\u05D1\u05E0\u05D9\u05D5\u05EA \u05D8\u05E8\u05D9\u05D5\u05EA 2 \u20AA",
                        sans(16), ink, ui::TextAlignment::natural);
    hebrew->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    root->addSubview(hebrew);
    auto arabic = label(row(30), "\u062A\u0641\u0627\u062D \u0637\u0627\u0632\u062C", sans(18), ink,
                        ui::TextAlignment::natural);
    arabic->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    root->addSubview(arabic);

    ui::AttributedString offer("Sale: 3 for 2 on all berries");
    ui::TextAttributes sale;
    sale.foregroundColor = hex("#E4572E");
    sale.font = sans(15, FontWeight::bold);
    offer.addAttributes(sale, {0, 5});
    ui::TextAttributes deal;
    deal.backgroundColor = hex("#FFE066");
    deal.kern = 1.5;
    offer.addAttributes(deal, {6, 7});
    ui::TextAttributes berries;
    berries.underlineStyle = ui::UnderlineStyle::single;
    berries.foregroundColor = hex("#5B3FA8");
    offer.addAttributes(berries, {21, 7});
    auto attributed = label(row(26), "", sans(15), ink);
    attributed->setAttributedText(offer);
    root->addSubview(attributed);

    const Rect layerRow = row(64);
    auto textLayer = ui::TextLayer::create();
    textLayer->setFrame(layerRow.insetBy(4, 4));
    textLayer->setString("A text layer wraps too, in its own font and colour, from the top of its bounds.");
    textLayer->setFont(sans(13, FontWeight::light));
    textLayer->setForegroundColor(hex("#2E7D43"));
    textLayer->setWrapped(true);
    root->layer().addSublayer(textLayer);
    return root;
}

std::shared_ptr<ui::Layer> cell(ui::Layer& root, int index) {
    auto layer = ui::Layer::create();
    layer->setFrame({10 + (index % 3) * 104.0, 10 + (index / 3) * 104.0, 96, 96});
    layer->setBackgroundColor(hex("#F4F6FA"));
    layer->setCornerRadius(10);
    root.addSublayer(layer);
    return layer;
}

std::shared_ptr<ui::View> layerScene() {
    auto root = box({0, 0, 322, 218}, Color::white());
    ui::Layer& base = root->layer();

    // A star, filled and outlined with a dash.
    auto star = ui::ShapeLayer::create();
    star->setFrame({0, 0, 96, 96});
    ui::Path points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -ui::kPi / 2 + i * ui::kPi / 5, r = i % 2 ? 17 : 38;
        const ui::Point p{48 + r * std::cos(angle), 50 + r * std::sin(angle)};
        i == 0 ? points.moveTo(p) : points.lineTo(p);
    }
    points.close();
    star->setPath(points);
    star->setFillColor(hex("#FFD166"));
    star->setStrokeColor(hex("#E4572E"));
    star->setLineWidth(2);
    star->setLineDashPattern({6, 3});
    star->setLineJoin(ui::LineJoin::round);
    cell(base, 0)->addSublayer(star);

    // Axial and radial gradients.
    auto axial = ui::GradientLayer::create();
    axial->setFrame({8, 8, 80, 80});
    axial->setColors({hex("#43A05A"), hex("#FFD166"), hex("#E4572E")});
    axial->setStartPoint({0, 0});
    axial->setEndPoint({1, 1});
    axial->setCornerRadius(16);
    cell(base, 1)->addSublayer(axial);
    auto radial = ui::GradientLayer::create();
    radial->setFrame({8, 8, 80, 80});
    radial->setType(ui::GradientLayer::Type::radial);
    radial->setColors({Color::white(), hex("#5B3FA8")});
    radial->setStartPoint({0.35, 0.35});
    radial->setEndPoint({1, 1});
    cell(base, 2)->addSublayer(radial);

    // A spinner: one bar, replicated around the centre with falling opacity baked in each copy.
    auto spinner = ui::ReplicatorLayer::create();
    spinner->setFrame({0, 0, 96, 96});
    spinner->setInstanceCount(12);
    spinner->setInstanceTransform(ui::Transform3D::translation(-48, -48)
                                      .concatenating(ui::Transform3D::rotation(ui::kPi / 6, 0, 0, 1))
                                      .concatenating(ui::Transform3D::translation(48, 48)));
    auto bar = ui::Layer::create();
    bar->setFrame({45, 14, 6, 20});
    bar->setCornerRadius(3);
    bar->setBackgroundColor(hex("#3A86FF"));
    spinner->addSublayer(bar);
    cell(base, 3)->addSublayer(spinner);

    // A progress ring: a partial stroke over a faint full one.
    auto track = ui::ShapeLayer::create();
    track->setFrame({0, 0, 96, 96});
    track->setPath(ui::Path::ovalIn({18, 18, 60, 60}));
    track->setFillColor(std::nullopt);
    track->setStrokeColor(hex("#D9DEE7"));
    track->setLineWidth(8);
    auto progress = ui::ShapeLayer::create();
    progress->setFrame({0, 0, 96, 96});
    progress->setPath(ui::Path::arc({48, 48}, 30, -ui::kPi / 2, 3 * ui::kPi / 2, true));
    progress->setFillColor(std::nullopt);
    progress->setStrokeColor(hex("#43A05A"));
    progress->setLineWidth(8);
    progress->setLineCap(ui::LineCap::round);
    progress->setStrokeEnd(0.7);
    auto ring = cell(base, 4);
    ring->addSublayer(track);
    ring->addSublayer(progress);

    // A mask, a border, a transform and opacity together.
    auto stripes = ui::Layer::create();
    stripes->setFrame({8, 8, 80, 80});
    for (int i = 0; i < 4; ++i) {
        auto stripe = ui::Layer::create();
        stripe->setFrame({i * 20.0, 0, 10, 80});
        stripe->setBackgroundColor(hex("#E4572E"));
        stripes->addSublayer(stripe);
    }
    auto circle = ui::ShapeLayer::create();
    circle->setFrame({0, 0, 80, 80});
    circle->setPath(ui::Path::ovalIn({4, 4, 72, 72}));
    stripes->setMask(circle);
    auto framed = ui::Layer::create();
    framed->setFrame({28, 28, 40, 40});
    framed->setBackgroundColor(hex("#3A86FF"));
    framed->setOpacity(0.7);
    framed->setBorderWidth(3);
    framed->setBorderColor(hex("#1C1C1E"));
    framed->setCornerRadius(6);
    framed->setAffineTransform(ui::AffineTransform::rotation(ui::kPi / 8));
    auto combo = cell(base, 5);
    combo->addSublayer(stripes);
    combo->addSublayer(framed);
    return root;
}

const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::View>()>>>& scenes() {
    static const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::View>()>>> all = {
        {"product-tile", productTileScene},
        {"lifted-tile", liftedTileScene},
        {"text", textScene},
        {"layers", layerScene},
    };
    return all;
}

}  // namespace

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : scenes()) names.push_back(name);
    return names;
}

std::shared_ptr<ui::View> makeScene(std::string_view name) {
    for (const auto& [sceneName, make] : scenes()) {
        if (sceneName == name) {
            auto root = make();
            root->layoutIfNeeded();
            return root;
        }
    }
    return nullptr;
}

}  // namespace kartova::render
