#include "render/detail/TextEngine.hpp"

#include "render/detail/Blur.hpp"
#include "render/detail/CairoSupport.hpp"
#include "render/detail/FontAccess.hpp"

#include "ui/images/Image.hpp"

#include <fribidi.h>
#include <hb-ot.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::render::detail {

namespace {

// A paragraph's base direction is that of its first letter or direction mark (Unicode's rules P2
// and P3), so a Hebrew line with a Latin word reads in Hebrew order whatever view shows it; a text
// without letters (digits, signs) takes the view's direction.
bool baseDirectionIsRightToLeft(std::string_view utf8, bool viewIsRightToLeft) {
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == gunichar(-1) || c == gunichar(-2)) break;
        // The explicit marks (left-to-right, right-to-left, Arabic letter) are strong too.
        if (c == 0x200E) return false;
        if (c == 0x200F || c == 0x061C) return true;
        const FriBidiCharType type = fribidi_get_bidi_type(FriBidiChar(c));
        if (FRIBIDI_IS_LETTER(type)) return FRIBIDI_IS_RTL(type) != 0;
        p = g_utf8_next_char(p);
    }
    return viewIsRightToLeft;
}

guint16 channel(double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void addColor(PangoAttrList* list, const ui::Color& c, bool background, guint start, guint end) {
    PangoAttribute* color = background ? pango_attr_background_new(channel(c.red), channel(c.green), channel(c.blue))
                                       : pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
    PangoAttribute* alpha = background ? pango_attr_background_alpha_new(std::max<guint16>(1, channel(c.alpha)))
                                       : pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha)));
    for (PangoAttribute* a : {color, alpha}) {
        a->start_index = start;
        a->end_index = end;
        pango_attr_list_insert(list, a);
    }
}

PangoUnderline underlineOf(ui::UnderlineStyle s) {
    switch (s) {
        case ui::UnderlineStyle::none: return PANGO_UNDERLINE_NONE;
        case ui::UnderlineStyle::single: return PANGO_UNDERLINE_SINGLE;
        case ui::UnderlineStyle::thick: return PANGO_UNDERLINE_SINGLE_LINE;
        case ui::UnderlineStyle::doubleLine: return PANGO_UNDERLINE_DOUBLE;
    }
    return PANGO_UNDERLINE_SINGLE;
}

void insert(PangoAttrList* list, PangoAttribute* a, guint start, guint end) {
    a->start_index = start;
    a->end_index = end;
    pango_attr_list_insert(list, a);
}

/// Each replacement character under an attachment becomes a shape of the attachment's size; the
/// shape's data is the image, which the text being drawn keeps alive.
void addAttachmentShapes(PangoAttrList* list, const ui::TextAttachment& attachment, const std::string& s,
                         guint start, guint end) {
    const ui::Rect& b = attachment.bounds;
    PangoRectangle logical{0, int(std::lround(-(b.origin.y + b.height()) * PANGO_SCALE)),
                           int(std::lround(b.width() * PANGO_SCALE)), int(std::lround(b.height() * PANGO_SCALE))};
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBC";  // U+FFFC in UTF-8
    for (std::size_t at = s.find(kReplacement, start); at != std::string::npos && at < end;
         at = s.find(kReplacement, at + kReplacement.size())) {
        PangoAttribute* shape = pango_attr_shape_new_with_data(
            &logical, &logical, const_cast<ui::Image*>(attachment.image.get()), nullptr, nullptr);
        insert(list, shape, guint(at), guint(at + kReplacement.size()));
    }
}

/// Draws an attachment's image where Pango placed its shape (the current point is the shape's
/// baseline origin).
void renderAttachmentShape(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer /*data*/) {
    if (doPath || !attr->data) return;
    const auto& image = *static_cast<const ui::Image*>(attr->data);
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    const double left = x + double(attr->logical_rect.x) / PANGO_SCALE;
    const double top = y + double(attr->logical_rect.y) / PANGO_SCALE;
    const double width = double(attr->logical_rect.width) / PANGO_SCALE;
    const double height = double(attr->logical_rect.height) / PANGO_SCALE;
    SurfacePtr surface = surfaceFromImage(image);
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, width / image.pixelWidth(), height / image.pixelHeight());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

/// A struck range (UTF-8 bytes) and what its line is drawn with.
struct TextEngineStrike {
    guint start = 0;
    guint end = 0;
    std::optional<ui::Color> color;  // none: the text's colour
    std::optional<ui::Font> font;    // none: the block's font
    double rise = 0;
};

PangoAttrList* attributesOf(const ui::AttributedString& text, std::vector<TextEngineStrike>* strikes = nullptr) {
    PangoAttrList* list = pango_attr_list_new();
    const std::string& s = text.string();
    for (const auto& run : text.runs()) {
        const auto start = guint(ui::utf8OffsetOfUtf16(s, run.range.location));
        const auto end = guint(ui::utf8OffsetOfUtf16(s, run.range.end()));
        const ui::TextAttributes& a = run.attributes;
        if (a.font) {
            PangoFontDescription* desc = FontAccess::describe(*a.font);
            insert(list, pango_attr_font_desc_new(desc), start, end);
            pango_font_description_free(desc);
        }
        if (a.attachment && a.attachment->image) addAttachmentShapes(list, *a.attachment, s, start, end);
        if (a.foregroundColor) addColor(list, *a.foregroundColor, false, start, end);
        if (a.backgroundColor && !a.backgroundColor->isClear()) addColor(list, *a.backgroundColor, true, start, end);
        // Kerning is laid into the glyphs' advances once the lines are made (kernGlyphs).
        if (a.baselineOffset) insert(list, pango_attr_rise_new(int(*a.baselineOffset * PANGO_SCALE)), start, end);
        if (a.underlineStyle && *a.underlineStyle != ui::UnderlineStyle::none) {
            insert(list, pango_attr_underline_new(underlineOf(*a.underlineStyle)), start, end);
            if (a.underlineColor) {
                const auto& c = *a.underlineColor;
                insert(list, pango_attr_underline_color_new(channel(c.red), channel(c.green), channel(c.blue)), start,
                       end);
            }
        }
        // Pango strikes at the font's strikeout offset, about half the x-height: below the middle of
        // digits and capitals. The line is drawn after the glyphs instead (drawStrikes).
        if (a.strikethroughStyle && *a.strikethroughStyle != ui::UnderlineStyle::none && strikes) {
            strikes->push_back({start, end, a.strikethroughColor ? a.strikethroughColor : a.foregroundColor, a.font,
                                a.baselineOffset.value_or(0)});
        }
    }
    return list;
}

bool truncating(ui::LineBreakMode mode) {
    return mode == ui::LineBreakMode::byTruncatingHead || mode == ui::LineBreakMode::byTruncatingMiddle ||
           mode == ui::LineBreakMode::byTruncatingTail;
}

struct Laid {
    GObjectPtr<PangoLayout> layout;
    TextBlock block;
    double topInset = 0;  // y of the first line's top in layout coordinates
    /// Where the layout starts in a rectangle of the asked width (unwrapped text aligns itself).
    double xOffset = 0;
    /// The layout has lines below the shown ones.
    bool hidesLines = false;
};

/// Kerning as the platform means it: the space after each character of its range, so a kerned
/// character stands apart from the one that follows it (Pango's letter spacing would put half of
/// it before the character). The laid lines' glyphs take it in their advances; the lines'
/// extents, measured later, include it.
void kernGlyphs(PangoLayout* layout, const ui::AttributedString& text) {
    struct Kern {
        guint start;
        guint end;
        int amount;
    };
    std::vector<Kern> kerns;
    const std::string& s = text.string();
    for (const auto& run : text.runs()) {
        if (!run.attributes.kern || *run.attributes.kern == 0) continue;
        kerns.push_back({guint(ui::utf8OffsetOfUtf16(s, run.range.location)), guint(ui::utf8OffsetOfUtf16(s, run.range.end())),
                         int(std::lround(*run.attributes.kern * PANGO_SCALE))});
    }
    if (kerns.empty()) return;
    for (GSList* lines = pango_layout_get_lines(layout); lines; lines = lines->next) {
        auto* line = static_cast<PangoLayoutLine*>(lines->data);
        for (GSList* runs = line ? line->runs : nullptr; runs; runs = runs->next) {
            auto* run = static_cast<PangoGlyphItem*>(runs->data);
            if (!run || !run->glyphs || !run->item) continue;
            PangoGlyphString* glyphs = run->glyphs;
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                // One cluster's advance grows once, at its last glyph.
                if (i + 1 < glyphs->num_glyphs && glyphs->log_clusters[i + 1] == glyphs->log_clusters[i]) continue;
                const auto byte = guint(run->item->offset + glyphs->log_clusters[i]);
                for (const auto& kern : kerns) {
                    if (byte >= kern.start && byte < kern.end) {
                        glyphs->glyphs[i].geometry.width += kern.amount;
                        break;
                    }
                }
            }
        }
    }
}

/// Everything here runs under the font lock.
Laid layOut(PangoContext* context, const ui::AttributedString& text, const ui::TextDrawStyle& style, double width,
            double height, std::vector<TextEngineStrike>* strikes = nullptr) {
    // A paragraph style on the first run sets the block's alignment, breaking and spacing.
    const ui::ParagraphStyle* paragraph = nullptr;
    if (!text.runs().empty() && text.runs().front().attributes.paragraphStyle) {
        paragraph = &*text.runs().front().attributes.paragraphStyle;
    }
    const ui::TextAlignment alignment = paragraph ? paragraph->alignment : style.alignment;
    const ui::LineBreakMode mode = paragraph ? paragraph->lineBreakMode : style.lineBreakMode;

    const bool rightToLeftText = baseDirectionIsRightToLeft(text.string(), style.rightToLeft);
    pango_context_set_base_dir(context, rightToLeftText ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    PangoLayout* l = layout.get();
    pango_layout_set_auto_dir(l, FALSE);
    PangoFontDescription* desc = FontAccess::describe(style.font);
    pango_layout_set_font_description(l, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(l, text.string().c_str(), int(text.string().size()));
    PangoAttrList* attrs = attributesOf(text, strikes);
    pango_layout_set_attributes(l, attrs);
    pango_attr_list_unref(attrs);

    // Alignments are visual here (Pango mirrors them only with automatic direction, which is
    // off): natural is the side the text starts on.
    switch (alignment) {
        case ui::TextAlignment::natural:
            pango_layout_set_alignment(l, style.rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
            break;
        case ui::TextAlignment::left: pango_layout_set_alignment(l, PANGO_ALIGN_LEFT); break;
        case ui::TextAlignment::right: pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT); break;
        case ui::TextAlignment::center: pango_layout_set_alignment(l, PANGO_ALIGN_CENTER); break;
        case ui::TextAlignment::justified:
            pango_layout_set_alignment(l, style.rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
            pango_layout_set_justify(l, TRUE);
            break;
    }
    if (paragraph) {
        if (paragraph->lineSpacing > 0) pango_layout_set_spacing(l, int(paragraph->lineSpacing * PANGO_SCALE));
        if (paragraph->lineHeightMultiple > 0) pango_layout_set_line_spacing(l, float(paragraph->lineHeightMultiple));
    }

    // One clipped line is set unwrapped and cut at the edge; everything else wraps.
    const bool wraps = width > 0 && !(mode == ui::LineBreakMode::byClipping && style.numberOfLines == 1);
    if (wraps) {
        pango_layout_set_width(l, int(width * PANGO_SCALE));
        pango_layout_set_wrap(l, mode == ui::LineBreakMode::byCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        if (truncating(mode)) {
            pango_layout_set_ellipsize(l, mode == ui::LineBreakMode::byTruncatingHead     ? PANGO_ELLIPSIZE_START
                                          : mode == ui::LineBreakMode::byTruncatingMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                          : PANGO_ELLIPSIZE_END);
            if (style.numberOfLines > 0) {
                pango_layout_set_height(l, -style.numberOfLines);
            } else if (height > 0) {
                pango_layout_set_height(l, int(height * PANGO_SCALE));
            }
        }
    }

    kernGlyphs(l, text);
    Laid laid{std::move(layout), {}, 0};
    const int total = pango_layout_get_line_count(l);
    const int shown = style.numberOfLines > 0 ? std::min(total, style.numberOfLines) : total;
    double top = 0, bottom = 0, right = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(l);
    int index = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        if (index == 0) top = double(logical.y) / PANGO_SCALE;
        bottom = double(logical.y + logical.height) / PANGO_SCALE;
        right = std::max(right, double(logical.width) / PANGO_SCALE);
        ++index;
    } while (index < shown && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    laid.block.size = text.string().empty() ? ui::Size{0, bottom - top} : ui::Size{right, bottom - top};
    laid.block.lineCount = shown;
    laid.block.truncated = shown < total || pango_layout_is_ellipsized(l);
    laid.hidesLines = shown < total;
    laid.topInset = top;
    if (!wraps && width > 0) {
        const PangoAlignment a = pango_layout_get_alignment(l);
        if (a == PANGO_ALIGN_CENTER) {
            laid.xOffset = (width - right) / 2;
        } else if (a == PANGO_ALIGN_RIGHT) {
            laid.xOffset = width - right;
        }
    }
    return laid;
}

/// The height of the font's capitals (and lining digits) in user units; Pango's metrics do not
/// carry it, HarfBuzz reads it from the font's tables.
double textEngineCapHeight(PangoFont* font, double pointSize) {
    hb_font_t* hb = font ? pango_font_get_hb_font(font) : nullptr;
    if (!hb) return 0;
    // A font without the value in its tables gets HarfBuzz's estimate from its glyphs.
    hb_position_t cap = 0;
    int xScale = 0, yScale = 0;
    hb_font_get_scale(hb, &xScale, &yScale);
    hb_ot_metrics_get_position_with_fallback(hb, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap);
    if (yScale == 0 || cap <= 0) return 0;
    return double(cap) / yScale * pointSize;
}

/// Draws each struck range's line through the middle of the capitals and digits, in the range's
/// colour (else the text's), as thick as the font's own strikeout. The origin is the layout's.
void drawStrikes(cairo_t* cr, PangoContext* context, PangoLayout* layout, const std::vector<TextEngineStrike>& strikes,
                 const ui::TextDrawStyle& style, double originX, double originY, int shownLines) {
    if (strikes.empty()) return;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int index = 0;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        const double baseline = originY + double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        const int lineStart = line->start_index;
        const int lineEnd = line->start_index + line->length;
        for (const TextEngineStrike& strike : strikes) {
            const int from = std::max(int(strike.start), lineStart);
            const int to = std::min(int(strike.end), lineEnd);
            if (from >= to) continue;
            const ui::Font& font = strike.font ? *strike.font : style.font;
            PangoFontDescription* desc = FontAccess::describe(font);
            PangoFont* loaded = pango_context_load_font(context, desc);
            pango_font_description_free(desc);
            double thickness = std::max(1.0, font.pointSize / 16);
            double above = textEngineCapHeight(loaded, font.pointSize) / 2;  // baseline to the line's middle
            if (loaded) {
                PangoFontMetrics* metrics = pango_font_get_metrics(loaded, nullptr);
                const int fontThickness = pango_font_metrics_get_strikethrough_thickness(metrics);
                if (fontThickness > 0) thickness = double(fontThickness) / PANGO_SCALE;
                if (above <= 0) {
                    above = double(pango_font_metrics_get_strikethrough_position(metrics)) / PANGO_SCALE -
                            thickness / 2;
                }
                pango_font_metrics_unref(metrics);
                g_object_unref(loaded);
            }
            int* ranges = nullptr;
            int count = 0;
            pango_layout_line_get_x_ranges(line, from, to, &ranges, &count);
            setColor(cr, strike.color.value_or(style.color));
            const double middle = baseline - strike.rise - above;
            for (int i = 0; i < count; ++i) {
                const double left = originX + double(ranges[2 * i]) / PANGO_SCALE;
                const double right = originX + double(ranges[2 * i + 1]) / PANGO_SCALE;
                cairo_rectangle(cr, left, middle - thickness / 2, right - left, thickness);
            }
            cairo_fill(cr);
            g_free(ranges);
        }
        ++index;
    } while (index < shownLines && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

}  // namespace

TextBlock layOutText(const ui::AttributedString& text, const ui::TextDrawStyle& style, double width, double height) {
    auto fonts = FontAccess::acquire();
    return layOut(fonts.context, text, style, width, height).block;
}

void drawText(cairo_t* cr, const ui::AttributedString& text, const ui::Rect& rect, const ui::TextDrawStyle& style) {
    if (text.string().empty() || rect.width() <= 0 || rect.height() <= 0) return;
    auto fonts = FontAccess::acquire();
    const ui::Rect r = rect.standardized();
    std::vector<TextEngineStrike> strikes;
    Laid laid = layOut(fonts.context, text, style, r.size.width, r.size.height, &strikes);
    const double blockHeight = laid.block.size.height;
    const double y = style.centerVertically ? r.origin.y + (r.size.height - blockHeight) / 2 : r.origin.y;

    cairo_save(cr);
    cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cr);
    // Lines past the line limit stay hidden.
    if (laid.hidesLines) {
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, y + blockHeight - r.origin.y);
        cairo_clip(cr);
    }
    // A text shadow (the first run's, for the whole block: labels give every run the same)
    // is the glyphs' coverage in the shadow colour, offset and blurred.
    const ui::TextShadow* shadow = nullptr;
    for (const auto& run : text.runs()) {
        if (run.attributes.shadow) {
            shadow = &*run.attributes.shadow;
            break;
        }
    }
    if (shadow) cairo_push_group(cr);
    pango_cairo_context_set_shape_renderer(fonts.context, renderAttachmentShape, nullptr, nullptr);
    setColor(cr, style.color);
    cairo_move_to(cr, r.origin.x + laid.xOffset, y - laid.topInset);
    const guint serial = pango_layout_get_serial(laid.layout.get());
    pango_cairo_update_layout(cr, laid.layout.get());
    // The cairo context's font set-up may lay the lines anew, without their kerning.
    if (pango_layout_get_serial(laid.layout.get()) != serial) kernGlyphs(laid.layout.get(), text);
    pango_cairo_show_layout(cr, laid.layout.get());
    drawStrikes(cr, fonts.context, laid.layout.get(), strikes, style, r.origin.x + laid.xOffset, y - laid.topInset,
                laid.block.lineCount);
    if (shadow) {
        PatternPtr glyphs(cairo_pop_group(cr));
        double dx = shadow->offset.width, dy = shadow->offset.height, blur = shadow->blurRadius, unused = 0;
        cairo_user_to_device_distance(cr, &dx, &dy);
        cairo_user_to_device_distance(cr, &blur, &unused);
        if (SurfacePtr alpha = blurredAlphaOf(glyphs.get(), std::hypot(blur, unused) / 2)) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            setColor(cr, shadow->color.value_or(ui::Color::black().withAlpha(1.0 / 3)));
            cairo_mask_surface(cr, alpha.get(), dx, dy);
            cairo_restore(cr);
        }
        cairo_set_source(cr, glyphs.get());
        cairo_paint(cr);
    }
    cairo_restore(cr);
    // The shared context must not keep this surface's transform.
    pango_context_set_matrix(fonts.context, nullptr);
}

}  // namespace kartova::render::detail
