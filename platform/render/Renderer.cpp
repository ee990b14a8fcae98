#include "render/Renderer.hpp"

#include "foundation/FileLocations.hpp"
#include "render/detail/Blur.hpp"
#include "render/detail/CairoContext.hpp"
#include "render/detail/CairoSupport.hpp"
#include "render/detail/LayerPaint.hpp"
#include "render/detail/Placement.hpp"
#include "render/detail/TextEngine.hpp"
#include "render/detail/ViewContent.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace kartova::render {

using namespace detail;

namespace {

ui::AffineTransform localTransform(const ui::Layer& v) {
    const ui::Rect& b = v.bounds();
    const double ax = b.origin.x + v.anchorPoint().x * b.size.width;
    const double ay = b.origin.y + v.anchorPoint().y * b.size.height;
    return ui::AffineTransform::translation(-ax, -ay)
        .concatenating(v.transform().affine())
        .concatenating(ui::AffineTransform::translation(v.position().x, v.position().y));
}

void concat(cairo_t* cr, const ui::AffineTransform& t) {
    if (t.isIdentity()) return;
    const cairo_matrix_t m = toCairo(t);
    cairo_transform(cr, &m);
}

/// Polylines of `path` between fractions `from` and `to` of its length.
void appendTrimmed(cairo_t* cr, const ui::Path& path, double from, double to) {
    const auto polylines = path.flattened(64);  // fine enough that a trimmed ring shows no facets
    double total = 0;
    for (const auto& poly : polylines) {
        for (std::size_t i = 1; i < poly.size(); ++i) total += poly[i - 1].distanceTo(poly[i]);
    }
    const double start = std::clamp(from, 0.0, 1.0) * total, end = std::clamp(to, 0.0, 1.0) * total;
    double walked = 0;
    for (const auto& poly : polylines) {
        bool drawing = false;
        for (std::size_t i = 1; i < poly.size(); ++i) {
            const ui::Point a = poly[i - 1], b = poly[i];
            const double len = a.distanceTo(b);
            const double s0 = std::max(start, walked), s1 = std::min(end, walked + len);
            if (len > 0 && s1 > s0) {
                const auto at = [&](double s) { return a + (b - a) * ((s - walked) / len); };
                const ui::Point p0 = at(s0), p1 = at(s1);
                if (!drawing) cairo_move_to(cr, p0.x, p0.y);
                cairo_line_to(cr, p1.x, p1.y);
                drawing = true;
            } else {
                drawing = false;
            }
            walked += len;
        }
    }
}

ui::TextDrawStyle textLayerStyle(const ui::TextLayer& t) {
    ui::TextDrawStyle style;
    style.font = t.font();
    style.color = t.foregroundColor();
    using A = ui::TextLayer::AlignmentMode;
    switch (t.alignmentMode()) {
        case A::natural: style.alignment = ui::TextAlignment::natural; break;
        case A::left: style.alignment = ui::TextAlignment::left; break;
        case A::right: style.alignment = ui::TextAlignment::right; break;
        case A::center: style.alignment = ui::TextAlignment::center; break;
        case A::justified: style.alignment = ui::TextAlignment::justified; break;
    }
    using T = ui::TextLayer::TruncationMode;
    switch (t.truncationMode()) {
        case T::none: style.lineBreakMode = t.isWrapped() ? ui::LineBreakMode::byWordWrapping : ui::LineBreakMode::byClipping; break;
        case T::start: style.lineBreakMode = ui::LineBreakMode::byTruncatingHead; break;
        case T::middle: style.lineBreakMode = ui::LineBreakMode::byTruncatingMiddle; break;
        case T::end: style.lineBreakMode = ui::LineBreakMode::byTruncatingTail; break;
    }
    style.numberOfLines = t.isWrapped() ? 0 : 1;
    style.centerVertically = false;
    return style;
}

class LayerPainter {
public:
    LayerPainter(cairo_t* cr, bool presentation) : cr_(cr), presentation_(presentation) {}

    void paintRoot(const ui::Layer& root) { paint(root, true); }

private:
    /// `layer` with its presentation values when asked for (the tree always comes from the model).
    struct Values {
        std::shared_ptr<ui::Layer> copy;
        const ui::Layer* layer;
    };
    Values valuesOf(const ui::Layer& layer) const {
        if (!presentation_ || !layer.hasAnimations()) return {nullptr, &layer};
        auto copy = layer.presentation();
        const ui::Layer* raw = copy.get();
        return {std::move(copy), raw};
    }

    void paint(const ui::Layer& model, bool root = false) {
        const Values values = valuesOf(model);
        const ui::Layer& v = *values.layer;
        if (!root && (v.isHidden() || v.opacity() <= 0)) return;
        cairo_save(cr_);

        // A layer that masks to its bounds clips its own shadow away too, as on the phone.
        const bool shadow = v.shadowOpacity() > 0 && v.shadowColor().alpha > 0 && !v.masksToBounds();
        // Shadow offset and blur follow the superlayer's space, not the layer's own transform.
        double dx = v.shadowOffset().width, dy = v.shadowOffset().height;
        double blurX = v.shadowRadius(), blurY = 0;
        cairo_user_to_device_distance(cr_, &dx, &dy);
        cairo_user_to_device_distance(cr_, &blurX, &blurY);
        if (!root) concat(cr_, localTransform(v));

        const double opacity = std::clamp(v.opacity(), 0.0, 1.0);
        if (opacity >= 1 && !model.mask() && !shadow) {
            paintContent(model, v);
            cairo_restore(cr_);
            return;
        }
        if (v.masksToBounds()) {
            // Nothing shows outside the bounds: keep the offscreen group that small.
            const ui::Rect b = v.bounds().standardized();
            cairo_rectangle(cr_, b.origin.x, b.origin.y, b.size.width, b.size.height);
            cairo_clip(cr_);
        }
        cairo_push_group(cr_);
        paintContent(model, v);
        PatternPtr content(cairo_pop_group(cr_));
        if (const auto& mask = model.mask()) {
            cairo_push_group(cr_);
            paint(*mask);
            PatternPtr alpha(cairo_pop_group(cr_));
            cairo_push_group(cr_);
            cairo_set_source(cr_, content.get());
            cairo_mask(cr_, alpha.get());
            content.reset(cairo_pop_group(cr_));
        }
        if (shadow) {
            cairo_push_group(cr_);
            paintShadow(v, content.get(), dx, dy, std::hypot(blurX, blurY) / 2);
            cairo_set_source(cr_, content.get());
            cairo_paint(cr_);
            content.reset(cairo_pop_group(cr_));
        }
        cairo_set_source(cr_, content.get());
        cairo_paint_with_alpha(cr_, opacity);
        cairo_restore(cr_);
    }

    void paintContent(const ui::Layer& model, const ui::Layer& v) {
        const ui::Rect b = v.bounds();
        const double radius = v.cornerRadius();
        if (const auto* glass = dynamic_cast<const ui::VisualEffectView*>(model.delegate()); glass && glass->effect()) {
            blurBackdrop(b, *glass->effect());
        }
        if (const auto& bg = v.backgroundColor(); bg && !bg->isClear()) {
            appendRoundedRect(cr_, b, radius);
            setColor(cr_, *bg);
            cairo_fill(cr_);
        }
        cairo_save(cr_);
        if (v.masksToBounds()) {
            appendRoundedRect(cr_, b, radius);
            cairo_clip(cr_);
        }
        if (v.contents()) {
            // The direction is read as drawn: it follows the view's place in the tree.
            const auto* imageView = dynamic_cast<const ui::ImageView*>(model.delegate());
            paintContents(v, imageView && imageView->showsImageMirrored());
        }
        paintOwnDrawing(v);
        if (auto* view = dynamic_cast<ui::View*>(model.delegate())) drawViewContent(cr_, *view);
        paintSublayers(model, v);
        cairo_restore(cr_);
        if (v.borderWidth() > 0 && v.borderColor().alpha > 0) {
            const double w = std::min(v.borderWidth(), std::min(b.width(), b.height()) / 2);
            appendRoundedRect(cr_, b, radius);
            appendRoundedRect(cr_, b.insetBy(w, w), std::max(0.0, radius - w));
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            setColor(cr_, v.borderColor());
            cairo_fill(cr_);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        }
    }

    /// A blur effect frosts what is already drawn under `rect` (user space) before its tint: the
    /// page beneath a popup shows as colour, not as text to read. A light style is a strong,
    /// bright frosting: the blurred page is washed nearly white, so that under the tint no shape
    /// of it (a picture, a card, a button) can be made out.
    void blurBackdrop(const ui::Rect& rect, ui::VisualEffectView::BlurStyle style) {
        frostBackdrop(rect);
        if (style == ui::VisualEffectView::BlurStyle::dark) return;
        static constexpr double kLightWash = 0.95;
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
        const ui::Rect shown = rect.standardized().intersection({cx0, cy0, cx1 - cx0, cy1 - cy0});
        if (shown.isNull() || shown.width() <= 0 || shown.height() <= 0) return;
        cairo_rectangle(cr_, shown.minX(), shown.minY(), shown.width(), shown.height());
        setColor(cr_, ui::Color::white(0.97, kLightWash));
        cairo_fill(cr_);
    }

    void frostBackdrop(const ui::Rect& rect) {
        static constexpr double kBlurSigma = 30;  // points: wide enough that no edge of the page survives
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
        const ui::Rect clip{cx0, cy0, cx1 - cx0, cy1 - cy0};
        const ui::Rect shown = rect.standardized().intersection(clip);
        if (shown.isNull() || shown.width() <= 0 || shown.height() <= 0) return;
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const auto& [ux, uy] : {std::pair{shown.minX(), shown.minY()}, std::pair{shown.maxX(), shown.minY()},
                                     std::pair{shown.minX(), shown.maxY()}, std::pair{shown.maxX(), shown.maxY()}}) {
            double x = ux, y = uy;
            cairo_user_to_device(cr_, &x, &y);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        double sigma = kBlurSigma, unused = 0;
        cairo_user_to_device_distance(cr_, &sigma, &unused);
        sigma = std::hypot(sigma, unused);
        cairo_surface_t* target = cairo_get_group_target(cr_);
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        cairo_surface_t* page = cairo_get_target(cr_);
        if (target == page) {
            detail::blurImageRegion(target, int(std::floor(x0 + ox)), int(std::floor(y0 + oy)), int(std::ceil(x1 + ox)),
                                    int(std::ceil(y1 + oy)), sigma, detail::BlurEdges::extended);
            return;
        }
        // Inside a group (the glass or a view around it has a mask, a shadow or an opacity) the
        // group holds only what that view drew so far: the page beneath is on the outer target.
        // Frost the page with the group's drawing over it and put the result into the group, so
        // the group's mask and opacity apply to the frosted backdrop as to the rest of it.
        const int dx0 = int(std::floor(x0)), dy0 = int(std::floor(y0));
        const int w = int(std::ceil(x1)) - dx0, h = int(std::ceil(y1)) - dy0;
        if (w <= 0 || h <= 0) return;
        detail::SurfacePtr frosted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        if (cairo_surface_status(frosted.get()) != CAIRO_STATUS_SUCCESS) return;
        cairo_surface_flush(page);
        cairo_surface_flush(target);
        // As sources, both surfaces are placed by their device offsets: device (dx0, dy0) lands
        // on the copy's origin.
        cairo_t* copy = cairo_create(frosted.get());
        cairo_set_source_surface(copy, page, -dx0, -dy0);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        cairo_set_source_surface(copy, target, -dx0, -dy0);
        cairo_set_operator(copy, CAIRO_OPERATOR_OVER);
        cairo_paint(copy);
        cairo_destroy(copy);
        detail::blurImageRegion(frosted.get(), 0, 0, w, h, sigma, detail::BlurEdges::extended);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_set_source_surface(cr_, frosted.get(), dx0, dy0);
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr_, dx0, dy0, w, h);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }

    void paintContents(const ui::Layer& v, bool mirrored) {
        const ui::Image* picture = v.contents().get();
        // A resizable picture has no shape of its own to keep: scaled, it covers the bounds
        // with its caps as they are.
        std::shared_ptr<const ui::Image> fitted;
        ui::ContentsGravity gravity = v.contentsGravity();
        const bool scales = gravity == ui::ContentsGravity::resize || gravity == ui::ContentsGravity::resizeAspect ||
                            gravity == ui::ContentsGravity::resizeAspectFill;
        if (picture->isResizable() && scales) {
            fitted = picture->drawnAtSize(v.bounds().size);
            if (!fitted) return;
            picture = fitted.get();
            gravity = ui::ContentsGravity::resize;
        }
        const ui::Image& image = *picture;
        const ui::Rect unit = v.contentsRect().standardized();
        const double pw = image.pixelWidth() * unit.size.width, ph = image.pixelHeight() * unit.size.height;
        if (pw <= 0 || ph <= 0) return;
        // A contents scale left at 1 takes the image's own scale, so a 2x image shows at its
        // size in points (image views do not set the layer's scale).
        const double scale = v.contentsScale() > 0 && v.contentsScale() != 1 ? v.contentsScale() : image.scale();
        const ui::Rect dest = placeContent(gravity, {pw / scale, ph / scale}, v.bounds());
        SurfacePtr surface = surfaceFromImage(image);
        cairo_save(cr_);
        cairo_rectangle(cr_, dest.origin.x, dest.origin.y, dest.size.width, dest.size.height);
        cairo_clip(cr_);
        if (mirrored) {
            // About the picture's own middle, so it keeps its place.
            cairo_translate(cr_, 2 * dest.origin.x + dest.size.width, 0);
            cairo_scale(cr_, -1, 1);
        }
        cairo_translate(cr_, dest.origin.x, dest.origin.y);
        cairo_scale(cr_, dest.size.width / pw, dest.size.height / ph);
        cairo_translate(cr_, -unit.origin.x * image.pixelWidth(), -unit.origin.y * image.pixelHeight());
        cairo_set_source_surface(cr_, surface.get(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    void paintOwnDrawing(const ui::Layer& v) {
        if (auto* shape = dynamic_cast<const ui::ShapeLayer*>(&v)) {
            paintShape(*shape);
        } else if (auto* gradient = dynamic_cast<const ui::GradientLayer*>(&v)) {
            paintGradient(*gradient);
        } else if (auto* text = dynamic_cast<const ui::TextLayer*>(&v)) {
            const ui::AttributedString string = std::holds_alternative<ui::AttributedString>(text->string())
                                                    ? std::get<ui::AttributedString>(text->string())
                                                    : ui::AttributedString(std::get<std::string>(text->string()));
            detail::drawText(cr_, string, text->bounds(), textLayerStyle(*text));
        }
    }

    void paintShape(const ui::ShapeLayer& s) {
        if (!s.path() || s.path()->isEmpty()) return;
        cairo_new_path(cr_);
        if (s.fillColor() && !s.fillColor()->isClear()) {
            appendPath(cr_, *s.path());
            cairo_set_fill_rule(cr_, s.fillRule() == ui::FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                           : CAIRO_FILL_RULE_WINDING);
            setColor(cr_, *s.fillColor());
            cairo_fill(cr_);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        }
        if (!s.strokeColor() || s.strokeColor()->isClear() || s.lineWidth() <= 0 || s.strokeEnd() <= s.strokeStart()) {
            return;
        }
        if (s.strokeStart() > 0 || s.strokeEnd() < 1) {
            appendTrimmed(cr_, *s.path(), s.strokeStart(), s.strokeEnd());
        } else {
            appendPath(cr_, *s.path());
        }
        cairo_set_line_width(cr_, s.lineWidth());
        cairo_set_line_cap(cr_, s.lineCap() == ui::LineCap::round    ? CAIRO_LINE_CAP_ROUND
                                : s.lineCap() == ui::LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                                     : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr_, s.lineJoin() == ui::LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                 : s.lineJoin() == ui::LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                       : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr_, s.miterLimit());
        const auto& dashes = s.lineDashPattern();
        cairo_set_dash(cr_, dashes.empty() ? nullptr : dashes.data(), int(dashes.size()), s.lineDashPhase());
        setColor(cr_, *s.strokeColor());
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

    void paintGradient(const ui::GradientLayer& g) {
        const auto& colors = g.colors();
        if (colors.empty()) return;
        const ui::Rect b = g.bounds();
        const auto unit = [&](const ui::Point& p) {
            return ui::Point{b.origin.x + p.x * b.size.width, b.origin.y + p.y * b.size.height};
        };
        const ui::Point start = unit(g.startPoint()), end = unit(g.endPoint());
        PatternPtr pattern;
        if (g.type() == ui::GradientLayer::Type::axial) {
            pattern.reset(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
        } else {
            // An ellipse around the start point reaching the end point's x and y distances.
            double rx = std::abs(end.x - start.x), ry = std::abs(end.y - start.y);
            if (rx <= 0) rx = ry;
            if (ry <= 0) ry = rx;
            if (rx <= 0) return;
            pattern.reset(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1));
            cairo_matrix_t m;
            cairo_matrix_init(&m, 1 / rx, 0, 0, 1 / ry, -start.x / rx, -start.y / ry);
            cairo_pattern_set_matrix(pattern.get(), &m);
        }
        const auto& locations = g.locations();
        const bool useLocations = locations.size() == colors.size();
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const double offset = useLocations ? locations[i]
                                  : colors.size() == 1 ? 0
                                                       : double(i) / double(colors.size() - 1);
            const ui::Color& c = colors[i];
            cairo_pattern_add_color_stop_rgba(pattern.get(), offset, c.red, c.green, c.blue, c.alpha);
        }
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        appendRoundedRect(cr_, b, g.cornerRadius());
        cairo_set_source(cr_, pattern.get());
        cairo_fill(cr_);
    }

    void paintSublayers(const ui::Layer& model, const ui::Layer& v) {
        if (model.sublayers().empty()) return;
        std::vector<const ui::Layer*> order;
        order.reserve(model.sublayers().size());
        for (const auto& s : model.sublayers()) order.push_back(s.get());
        std::stable_sort(order.begin(), order.end(),
                         [](const ui::Layer* a, const ui::Layer* b) { return a->zPosition() < b->zPosition(); });
        concat(cr_, v.sublayerTransform().affine());
        auto* replicator = dynamic_cast<const ui::ReplicatorLayer*>(&v);
        const int instances = replicator ? replicator->instanceCount() : 1;
        for (int i = 0; i < instances; ++i) {
            cairo_save(cr_);
            if (replicator) concat(cr_, replicator->transformOfInstance(i).affine());
            for (const ui::Layer* sublayer : order) paint(*sublayer);
            cairo_restore(cr_);
        }
    }

    /// The blurred alpha of the content (or of the shadow path) in the shadow colour, offset
    /// by (dx, dy) device pixels.
    void paintShadow(const ui::Layer& v, cairo_pattern_t* content, double dx, double dy, double sigma) {
        PatternPtr shape;
        if (v.shadowPath()) {
            cairo_push_group(cr_);
            appendPath(cr_, *v.shadowPath());
            cairo_set_source_rgb(cr_, 0, 0, 0);
            cairo_fill(cr_);
            shape.reset(cairo_pop_group(cr_));
            content = shape.get();
        }
        SurfacePtr alpha = blurredAlphaOf(content, sigma);
        if (!alpha) return;
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        setColor(cr_, v.shadowColor(), std::clamp(v.shadowOpacity(), 0.0, 1.0));
        cairo_mask_surface(cr_, alpha.get(), dx, dy);
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    bool presentation_;
};

}  // namespace

namespace {

// A surface of `size` points at the options' scale, painted with their background and scaled
// to points; none when the size is empty or too large for an image.
struct Canvas {
    SurfacePtr surface;
    CairoPtr cr;
    double scale = 1;
};

std::optional<Canvas> makeCanvas(const ui::Size& size, const RenderOptions& options) {
    const double scale = options.scale > 0 ? options.scale : ui::Screen::main().scale();
    const double pw = std::ceil(size.width * scale - 1e-9), ph = std::ceil(size.height * scale - 1e-9);
    if (pw < 1 || ph < 1 || pw > ui::Image::kMaxDimension || ph > ui::Image::kMaxDimension) return std::nullopt;
    Canvas canvas;
    canvas.scale = scale;
    canvas.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph)));
    canvas.cr.reset(cairo_create(canvas.surface.get()));
    if (options.background) {
        setColor(canvas.cr.get(), *options.background);
        cairo_paint(canvas.cr.get());
    }
    cairo_scale(canvas.cr.get(), scale, scale);
    return canvas;
}

std::shared_ptr<ui::Image> finish(Canvas& canvas) {
    canvas.cr.reset();
    return imageFromSurface(canvas.surface.get(), canvas.scale);
}

}  // namespace

std::shared_ptr<ui::Image> renderLayer(const ui::Layer& root, const RenderOptions& options) {
    const ui::Rect bounds = root.bounds().standardized();
    auto canvas = makeCanvas(bounds.size, options);
    if (!canvas) return nullptr;
    cairo_translate(canvas->cr.get(), -bounds.origin.x, -bounds.origin.y);
    LayerPainter(canvas->cr.get(), options.presentation).paintRoot(root);
    return finish(*canvas);
}

namespace detail {

void paintLayerTree(cairo_t* cr, const ui::Layer& root, bool presentation) {
    LayerPainter(cr, presentation).paintRoot(root);
}

}  // namespace detail

std::shared_ptr<ui::Image> renderScreen(const RenderOptions& options) {
    std::vector<ui::Window*> windows;
    for (ui::Window* w : ui::Application::shared().windows()) {
        if (!w->isHidden()) windows.push_back(w);
    }
    std::stable_sort(windows.begin(), windows.end(),
                     [](const ui::Window* a, const ui::Window* b) { return a->windowLevel() < b->windowLevel(); });
    auto canvas = makeCanvas(ui::Screen::main().bounds().size, options);
    if (!canvas) return nullptr;
    cairo_t* cr = canvas->cr.get();
    for (ui::Window* w : windows) {
        w->layoutIfNeeded();
        const ui::Rect frame = w->frame();
        const ui::Rect bounds = w->bounds();
        cairo_save(cr);
        cairo_translate(cr, frame.origin.x - bounds.origin.x, frame.origin.y - bounds.origin.y);
        LayerPainter(cr, options.presentation).paintRoot(w->layer());
        cairo_restore(cr);
    }
    return finish(*canvas);
}

std::shared_ptr<ui::Image> renderView(ui::View& view, const RenderOptions& options) {
    view.layoutIfNeeded();
    return renderLayer(view.layer(), options);
}

std::shared_ptr<ui::Image> snapshot(ui::View& view, double scale) {
    RenderOptions options;
    options.scale = scale;
    options.presentation = true;
    return renderView(view, options);
}

bool writePng(const ui::Image& image, const std::filesystem::path& path) {
    const auto bytes = image.pngData();
    if (bytes.empty()) return false;
    return !foundation::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace kartova::render
