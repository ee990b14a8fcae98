#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/layers/Path.hpp"

#include <cstddef>
#include <vector>

namespace kartova::ui {

class Image;

/// How text drawn into a rectangle looks where its runs leave attributes unset, and how it is
/// laid out: a label's own settings.
struct TextDrawStyle {
    Font font = Font::system(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::natural;
    LineBreakMode lineBreakMode = LineBreakMode::byTruncatingTail;
    /// 0: as many lines as fit.
    int numberOfLines = 1;
    /// Lays out right to left (natural alignment then means right).
    bool rightToLeft = false;
    /// Centres the text block vertically in the rectangle (labels do); else it starts at the top.
    bool centerVertically = true;
};

/// What a view's draw(rect) draws into: the current drawing context while a renderer draws the
/// view, in the view's bounds coordinates. Every state change (transform, clip, alpha) lasts
/// until the matching restore.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    virtual void save() = 0;
    virtual void restore() = 0;

    virtual void concat(const AffineTransform& transform) = 0;
    void translate(Float x, Float y) { concat(AffineTransform::translation(x, y)); }
    void scale(Float sx, Float sy) { concat(AffineTransform::scale(sx, sy)); }
    void rotate(Float radians) { concat(AffineTransform::rotation(radians)); }
    /// Multiplies the alpha of everything drawn afterwards.
    virtual void setAlpha(double alpha) = 0;

    virtual void clipToRect(const Rect& rect) = 0;
    virtual void clipToPath(const Path& path, bool evenOdd = false) = 0;

    virtual void fillRect(const Rect& rect, const Color& color) = 0;
    /// The line is centred on the rectangle's edge.
    virtual void strokeRect(const Rect& rect, const Color& color, double lineWidth) = 0;
    virtual void fillPath(const Path& path, const Color& color, bool evenOdd = false) = 0;
    virtual void strokePath(const Path& path, const Color& color, double lineWidth) = 0;

    /// The whole image stretched into `rect`.
    virtual void drawImage(const Image& image, const Rect& rect) = 0;
    /// Lays the text out in `rect` (wrapping, truncation and alignment from the runs' paragraph
    /// styles, else from `style`) and draws it clipped to the rectangle.
    virtual void drawText(const AttributedString& text, const Rect& rect, const TextDrawStyle& style = {}) = 0;

    /// The context drawing is going to on this thread; nullptr when nothing renders.
    static GraphicsContext* current() {
        auto& s = stack();
        return s.empty() ? nullptr : s.back();
    }
    static void push(GraphicsContext* context) { stack().push_back(context); }
    static void pop() {
        auto& s = stack();
        if (!s.empty()) s.pop_back();
    }

private:
    static std::vector<GraphicsContext*>& stack() {
        thread_local std::vector<GraphicsContext*> contexts;
        return contexts;
    }
};

/// Makes a context current for a scope.
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(GraphicsContext& context) { GraphicsContext::push(&context); }
    ~GraphicsContextScope() { GraphicsContext::pop(); }
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;
};

}  // namespace kartova::ui
