#include "render/detail/ViewContent.hpp"

#include "render/detail/CairoContext.hpp"
#include "ui/views/View.hpp"

namespace kartova::render::detail {

void drawViewContent(cairo_t* cr, ui::View& view) {
    cairo_save(cr);
    CairoContext context(cr);
    {
        ui::GraphicsContextScope scope(context);
        view.draw(view.bounds());
    }
    cairo_restore(cr);
}

}  // namespace kartova::render::detail
