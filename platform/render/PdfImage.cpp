#include "render/PdfImage.hpp"

#include "foundation/Log.hpp"
#include "render/detail/CairoSupport.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

#include <poppler.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace kartova::render {

namespace {

std::shared_ptr<ui::Image> fail(const char* why) {
    foundation::log(foundation::LogLevel::warning, std::string("PDF image not rendered: ") + why);
    return nullptr;
}

}  // namespace

std::shared_ptr<ui::Image> imageFromPdfData(std::span<const std::uint8_t> bytes, std::optional<ui::Size> size,
                                            double scale) {
    if (bytes.empty() || bytes.size() > kMaxPdfSize) return fail("empty or too large");
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    GError* error = nullptr;
    detail::GObjectPtr<PopplerDocument> document(poppler_document_new_from_bytes(data, nullptr, &error));
    g_bytes_unref(data);
    if (error) g_error_free(error);
    if (!document) return fail("not a PDF document");
    if (poppler_document_get_n_pages(document.get()) < 1) return fail("no page");
    detail::GObjectPtr<PopplerPage> page(poppler_document_get_page(document.get(), 0));
    if (!page) return fail("no page");

    double pageWidth = 0, pageHeight = 0;
    poppler_page_get_size(page.get(), &pageWidth, &pageHeight);
    const ui::Size target = size.value_or(ui::Size{pageWidth, pageHeight});
    if (scale <= 0) scale = ui::Screen::main().scale();
    const double pw = std::round(target.width * scale), ph = std::round(target.height * scale);
    if (pageWidth <= 0 || pageHeight <= 0 || pw < 1 || ph < 1 || pw > ui::Image::kMaxDimension ||
        ph > ui::Image::kMaxDimension) {
        return fail("empty or oversized page");
    }
    detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph)));
    detail::CairoPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), pw / pageWidth, ph / pageHeight);
    poppler_page_render(page.get(), cr.get());
    cr.reset();
    return detail::imageFromSurface(surface.get(), scale);
}

std::shared_ptr<ui::Image> imageFromPdfFile(const std::filesystem::path& path, std::optional<ui::Size> size,
                                            double scale) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec || fileSize > kMaxPdfSize) return fail("empty or too large");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return imageFromPdfData(bytes, size, scale);
}

}  // namespace kartova::render
