#include "render/ImageContext.hpp"

#include "render/detail/CairoContext.hpp"
#include "render/detail/CairoSupport.hpp"
#include "render/detail/LayerPaint.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/View.hpp"

#include <cmath>

namespace kartova::render {

struct ImageContext::State {
    detail::SurfacePtr surface;
    detail::CairoPtr cr;
    std::unique_ptr<detail::CairoContext> context;
    bool valid = false;
};

ImageContext::ImageContext(ui::Size size, bool opaque, double scale)
    : size_(size), scale_(scale > 0 ? scale : ui::Screen::main().scale()), opaque_(opaque),
      state_(std::make_unique<State>()) {
    const double pw = std::ceil(size.width * scale_ - 1e-9), ph = std::ceil(size.height * scale_ - 1e-9);
    state_->valid = pw >= 1 && ph >= 1 && pw <= ui::Image::kMaxDimension && ph <= ui::Image::kMaxDimension;
    // An invalid context still has a (throwaway) surface, so drawing into it is harmless.
    const int w = state_->valid ? int(pw) : 1, h = state_->valid ? int(ph) : 1;
    state_->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(state_->surface.get()) != CAIRO_STATUS_SUCCESS) state_->valid = false;
    state_->cr.reset(cairo_create(state_->surface.get()));
    if (opaque_) {
        cairo_set_source_rgb(state_->cr.get(), 0, 0, 0);
        cairo_paint(state_->cr.get());
    }
    cairo_scale(state_->cr.get(), scale_, scale_);
    state_->context = std::make_unique<detail::CairoContext>(state_->cr.get());
}

ImageContext::~ImageContext() = default;

bool ImageContext::isValid() const { return state_->valid; }

ui::GraphicsContext& ImageContext::context() { return *state_->context; }

void ImageContext::drawImage(const ui::Image& image, ui::Point at, double alpha) {
    drawImage(image, ui::Rect{at, image.size()}, alpha);
}

void ImageContext::drawImage(const ui::Image& image, const ui::Rect& rect, double alpha) {
    if (!isValid()) return;
    detail::paintImage(state_->cr.get(), image, rect, alpha);
}

void ImageContext::drawHierarchy(ui::View& view, const ui::Rect& rect, bool presentation) {
    if (!isValid()) return;
    view.layoutIfNeeded();
    const ui::Rect bounds = view.bounds().standardized();
    if (bounds.size.width <= 0 || bounds.size.height <= 0) return;
    cairo_t* cr = state_->cr.get();
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / bounds.size.width, rect.size.height / bounds.size.height);
    cairo_translate(cr, -bounds.origin.x, -bounds.origin.y);
    detail::paintLayerTree(cr, view.layer(), presentation);
    cairo_restore(cr);
}

std::shared_ptr<ui::Image> ImageContext::image() const {
    if (!isValid()) return nullptr;
    return detail::imageFromSurface(state_->surface.get(), scale_);
}

}  // namespace kartova::render
