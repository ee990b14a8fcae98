#include "kartova/elements/extensions/LabelExtensions.hpp"

#include "kartova/resources/ResourceManager.hpp"
#include "ui/animation/FadeTransition.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/TextLayout.hpp"
#include "ui/text/TextMeasurer.hpp"

namespace kartova {

namespace LabelExtensions {

std::optional<ui::Rect> boundingRectForCharacterRange(const ui::Label& label, ui::TextRange range) {
    const auto text = label.effectiveAttributedText();
    if (text.length() == 0) return std::nullopt;
    ui::TextLayoutStyle style;
    style.font = label.font();
    style.numberOfLines = label.numberOfLines();
    style.lineBreakMode = label.lineBreakMode();
    style.alignment = ui::TextAlignment::left;  // coordinates of the text container, not the label
    const ui::TextLayout layout(text, style, label.bounds().size);
    const auto rect = layout.boundingRectForRange(range);
    if (rect.isNull()) return std::nullopt;
    return rect;
}

void addCharacterSpacing(ui::Label& label, double kernValue) {
    if (label.text().empty()) return;
    ui::AttributedString spaced(label.text());
    if (spaced.length() == 0) return;
    ui::TextAttributes kern;
    kern.kern = kernValue;
    spaced.addAttributes(kern, {0, spaced.length() - 1});
    label.setAttributedText(std::move(spaced));
}

void strike(ui::Label& label, std::optional<ui::Color> color) {
    const auto stroke = color.value_or(label.textColor());
    if (label.text().empty()) return;
    const auto whole = boundingRectForCharacterRange(label, {0, label.attributedText().length()});
    if (!whole) return;
    const auto bounds = label.bounds();
    const ui::Rect rect{whole->origin.x, whole->origin.y, label.sizeThatFits(bounds.size).width, whole->size.height};
    const double dx = (bounds.size.width - rect.size.width) / 2;
    const double dy = (bounds.size.height - rect.size.height) / 2;
    ui::Path path;
    path.moveTo({rect.maxX() + dx, rect.minY() + dy});
    path.lineTo({rect.minX() + dx, rect.maxY() + dy});

    std::shared_ptr<ui::ShapeLayer> line;
    for (const auto& sublayer : label.layer().sublayers()) {
        if (auto shape = std::dynamic_pointer_cast<ui::ShapeLayer>(sublayer); shape && shape->name() == strikeLineName) {
            line = shape;
        }
    }
    const bool isNew = !line;
    if (isNew) line = ui::ShapeLayer::create();
    line->setName(strikeLineName);
    line->setPath(path);
    line->setFillColor(std::nullopt);
    line->setLineWidth(0.75);
    line->setStrokeColor(stroke);
    if (isNew) label.layer().addSublayer(line);
    label.layoutIfNeeded();
}

}  // namespace LabelExtensions

double LabelFontToHeightDependant::fontToFitHeight() const {
    double minimum = 10;
    double maximum = 100;
    double average = minimum + (maximum - minimum) / 2;
    if (text().empty()) return average;
    const auto measurer = ui::currentTextMeasurer();
    const ui::AttributedString line(text());
    while (minimum <= maximum) {
        average = minimum + (maximum - minimum) / 2;
        const double difference = frame().size.height - measurer->measure(line, font().withSize(average)).height;
        if (average == minimum || average == maximum) return difference < 0 ? average - 1 : average;
        if (difference < 0) {
            maximum = average - 1;
        } else if (difference > 0) {
            minimum = average + 1;
        } else {
            return average;
        }
    }
    return average;
}

void LabelFontToHeightDependant::layoutSubviews() {
    ui::Label::layoutSubviews();
    const double size = fontToFitHeight();
    if (font().pointSize != size) setFont(font().withSize(size));
}

namespace ButtonExtensions {

void underline(ui::Button& button) {
    const auto& title = button.titleLabel().text();
    if (title.empty()) return;
    ui::AttributedString styled(title);
    ui::TextAttributes underlined;
    underlined.underlineStyle = ui::UnderlineStyle::single;
    styled.addAttributes(underlined, {0, styled.length()});
    button.setAttributedTitle(styled, ui::controlStateNormal);
}

void changeImageAnimated(ui::Button& button, const std::optional<std::string>& imageKeyPath) {
    if (!imageKeyPath) return;
    const auto image = ResourceManager::shared().UIImageBy(*imageKeyPath, true);
    if (!button.imageView().image() || !image) return;
    ui::FadeTransition fade(0.3);
    fade.timingFunction = ui::MediaTimingFunction::easeOut();
    button.imageView().layer().addAnimation(fade, "animateContents");
    button.setImage(image, ui::controlStateNormal);
}

std::pair<ui::EdgeInsets, ui::EdgeInsets> arrange(ui::Size titleSize, const ui::Rect& imageRect,
                                                  TitlePosition position, double spacing) {
    const double iw = imageRect.size.width;
    const double ih = imageRect.size.height;
    const double tw = titleSize.width;
    const double th = titleSize.height;
    ui::EdgeInsets title;
    ui::EdgeInsets image;
    switch (position) {
        case TitlePosition::top:
            title = {-(ih + th + spacing), -iw, 0, 0};
            image = {0, 0, 0, -tw};
            break;
        case TitlePosition::bottom:
            title = {ih + th + spacing, -iw, 0, 0};
            image = {0, 0, 0, -tw};
            break;
        case TitlePosition::left:
            title = {0, -2 * iw, 0, 0};
            image = {0, 0, 0, -(2 * tw + spacing)};
            break;
        case TitlePosition::right:
            title = {0, 0, 0, -spacing};
            break;
        case TitlePosition::none: break;
    }
    return {title, image};
}

namespace {
void place(ui::Button& button, std::shared_ptr<const ui::Image> image, ui::Size titleSize, TitlePosition position,
           double spacing, unsigned state) {
    button.imageView().setContentMode(ui::ContentMode::center);
    button.setImage(std::move(image), state);
    const auto imageRect = button.imageRectForContentRect(button.frame());
    const auto [title, imageInsets] = arrange(titleSize, imageRect, position, spacing);
    button.setTitleEdgeInsets(title);
    button.setImageEdgeInsets(imageInsets);
    button.titleLabel().setContentMode(ui::ContentMode::center);
}
}  // namespace

void set(ui::Button& button, std::shared_ptr<const ui::Image> image, const std::string& title,
         TitlePosition position, double spacing, unsigned state) {
    const auto size = ui::currentTextMeasurer()->measure(ui::AttributedString(title), button.titleLabel().font());
    place(button, std::move(image), size, position, spacing, state);
    button.setTitle(title, state);
}

void set(ui::Button& button, std::shared_ptr<const ui::Image> image, const ui::AttributedString& title,
         TitlePosition position, double spacing, unsigned state) {
    const auto size = ui::currentTextMeasurer()->measure(title, button.titleLabel().font());
    place(button, std::move(image), size, position, spacing, state);
    button.setAttributedTitle(title, state);
}

void updateFillAndBorderColorForDots(ui::PageControl& pageControl, const ui::Color& fill, const ui::Color& border,
                                     double borderWidth) {
    const auto& dots = pageControl.dots();
    for (std::size_t index = 0; index < dots.size(); ++index) {
        auto& dot = *dots[index];
        dot.setBackgroundColor(static_cast<long>(index) == pageControl.currentPage() ? fill : ui::Color::clear());
        dot.layer().setCornerRadius(dot.frame().size.height / 2);
        dot.layer().setBorderColor(border);
        dot.layer().setBorderWidth(borderWidth);
    }
}

}  // namespace ButtonExtensions

}  // namespace kartova
