#pragma once

#include "ui/core/GraphicsContext.hpp"

#include <string>
#include <vector>

namespace kartova::ui {

/// A drawing context that records what views draw (text and images; shapes as counts), for
/// tests that check what a custom draw(rect) produced without a renderer.
class RecordingGraphicsContext final : public GraphicsContext {
public:
    struct TextCall {
        AttributedString text;
        Rect rect;
        TextDrawStyle style;
    };

    void save() override {}
    void restore() override {}
    void concat(const AffineTransform&) override {}
    void setAlpha(double) override {}
    void clipToRect(const Rect&) override {}
    void clipToPath(const Path&, bool) override {}
    void fillRect(const Rect& rect, const Color&) override { filledRects.push_back(rect); }
    void strokeRect(const Rect&, const Color&, double) override { ++strokes; }
    void fillPath(const Path&, const Color&, bool) override { ++pathFills; }
    void strokePath(const Path&, const Color&, double) override { ++strokes; }
    void drawImage(const Image&, const Rect& rect) override { imageRects.push_back(rect); }
    void drawText(const AttributedString& text, const Rect& rect, const TextDrawStyle& style) override {
        texts.push_back({text, rect, style});
    }

    std::vector<TextCall> texts;
    std::vector<Rect> filledRects;
    std::vector<Rect> imageRects;
    int strokes = 0;
    int pathFills = 0;
};

}  // namespace kartova::ui
