#include "kartova/elements/extensions/ViewDecorations.hpp"

#include "kartova/util/ColorExtensions.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/VisualFormat.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kartova {

namespace {
/// A whole theme text as a number; none for anything else (blanks around it are allowed).
std::optional<double> themeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

namespace ViewExtensions {

void dropShadow(ui::View& view, ShadowType type) {
    const auto black = ui::Color::black();
    const auto white = ui::Color::white();
    switch (type) {
        case ShadowType::lightBottom: dropShadow(view, black, 0.16f, {0, 3}, 6, true, true); break;
        case ShadowType::smallBottom: dropShadow(view, black, 0.33f, {1, 1}, 3, true, true); break;
        case ShadowType::dark: dropShadow(view, black, 0.33f, {0, 0}, 6, true, true); break;
        case ShadowType::none:
            dropShadow(view, black, 0, {0, 0}, 0, true, true);
            view.layer().setShouldRasterize(false);
            break;
        case ShadowType::top: dropShadow(view, black, 0.33f, {0, 0}, 3, true, false); break;
        case ShadowType::light: dropShadow(view, ui::Color::darkGray(), 0.16f, {0, 0}, 6, true, true); break;
        case ShadowType::white: dropShadow(view, white, 0.16f, {0, 2}, 4, true, true); break;
        case ShadowType::creditCard: dropShadow(view, white, 0.3f, {0, -1}, 1, true, true); break;
        case ShadowType::creditCardTwo: dropShadow(view, black, 0.8f, {0, 1}, 0.5, true, true); break;
        case ShadowType::platformCard: addPlatformCardShadow(view); break;
    }
}

void addPlatformCardShadow(ui::View& view) {
    using Keys = keys::theme::Cards::Shadow;
    const auto& resources = ResourceManager::shared();
    const double radius = themeNumber(resources.stringBy(Keys::radius)).value_or(8);
    const auto colorText = resources.stringBy(Keys::color);
    const auto color = colorText.empty() ? ui::Color::black() : ColorExtensions::fromHexString(colorText);
    const double offsetY = themeNumber(resources.stringBy(Keys::offsetY)).value_or(0);
    const double offsetX = themeNumber(resources.stringBy(Keys::offsetX)).value_or(0);
    const auto opacity = static_cast<float>(themeNumber(resources.stringBy(Keys::opacity)).value_or(0.5));
    dropShadow(view, color, opacity, {offsetX, offsetY}, radius, true, true);
}

void setCardView(ui::View& view, double radius, double shadowRadius, ui::Size offset, float shadowOpacity,
                 const ui::Color& shadowColor) {
    auto& layer = view.layer();
    layer.setCornerRadius(radius);
    layer.setBorderColor(ui::Color::clear());
    layer.setBorderWidth(radius);  // invisible: the border colour is clear
    layer.setShadowOpacity(shadowOpacity);
    layer.setShadowColor(shadowColor);
    layer.setShadowRadius(shadowRadius);
    layer.setShadowOffset(offset);
    layer.setMasksToBounds(false);
    layer.setShouldRasterize(true);
    layer.setRasterizationScale(ui::Screen::main().scale());
}

std::vector<std::shared_ptr<ui::View>> addBorder(ui::View& view, unsigned edges, const ui::Color& color,
                                                 double thickness) {
    struct Edge {
        ViewEdge edge;
        const char* name;
        const char* across;
        const char* along;
    };
    static constexpr Edge kEdges[] = {
        {edgeTop, "top", "V:|-(0)-[top(==thickness)]", "H:|-(0)-[top]-(0)-|"},
        {edgeLeft, "left", "H:|-(0)-[left(==thickness)]", "V:|-(0)-[left]-(0)-|"},
        {edgeRight, "right", "H:[right(==thickness)]-(0)-|", "V:|-(0)-[right]-(0)-|"},
        {edgeBottom, "bottom", "V:[bottom(==thickness)]-(0)-|", "H:|-(0)-[bottom]-(0)-|"},
    };
    std::vector<std::shared_ptr<ui::View>> borders;
    for (const auto& edge : kEdges) {
        if ((edges & edge.edge) == 0) continue;
        auto border = ui::View::make<ui::View>(ui::Rect{});
        border->setBackgroundColor(color);
        border->setTranslatesAutoresizingMaskIntoConstraints(false);
        view.addSubview(border);
        const ui::VisualFormatViews views{{edge.name, border}};
        view.addConstraints(ui::constraintsWithVisualFormat(edge.across, {{"thickness", thickness}}, views));
        view.addConstraints(ui::constraintsWithVisualFormat(edge.along, {}, views));
        borders.push_back(std::move(border));
    }
    return borders;
}

void addLine(ui::View& view, ui::Point from, ui::Point to, const ui::Color& color) {
    ui::Path path;
    path.moveTo(from);
    path.lineTo(to);
    auto line = ui::ShapeLayer::create();
    line->setPath(path);
    line->setStrokeColor(color);
    line->setLineWidth(1);
    line->setLineJoin(ui::LineJoin::round);
    view.layer().insertSublayer(line, 0);
}

void addAsSubviewAndAlignByConstrains(const std::shared_ptr<ui::View>& view, ui::View& container, unsigned edges,
                                      ui::EdgeInsets insets) {
    container.addSubview(view);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    using ui::LayoutAttribute;
    const auto pin = [&](LayoutAttribute attribute, double constant) {
        ui::LayoutConstraint::make(view.get(), attribute, ui::LayoutRelation::equal, &container, attribute, 1, constant)
            ->setActive(true);
    };
    if (edges & edgeTop) pin(LayoutAttribute::top, insets.top);
    if (edges & edgeLeft) pin(LayoutAttribute::leading, insets.left);
    if (edges & edgeRight) pin(LayoutAttribute::trailing, -insets.right);
    if (edges & edgeBottom) pin(LayoutAttribute::bottom, -insets.bottom);
}

}  // namespace ViewExtensions

}  // namespace kartova
