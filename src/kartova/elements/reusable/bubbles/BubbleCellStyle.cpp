#include "kartova/elements/reusable/bubbles/BubbleCellStyle.hpp"

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/View.hpp"

#include <algorithm>

namespace kartova::BubbleCellStyle {

double cornerRadius(const KovaBubble& bubble, double width) {
    const double roundness = std::clamp(bubble.roundnessScale.value_or(1.0), 0.0, 1.0);
    return roundness * width * 0.5;
}

void applyRoundness(ui::View& view, const KovaBubble& bubble, double width) {
    view.layer().setCornerRadius(cornerRadius(bubble, width));
}

void applyBorder(ui::View& view, const KovaBubble& bubble) {
    view.layer().setBorderColor(bubble.borderColor.value_or(ui::Color::black()));
    view.layer().setBorderWidth(bubble.borderWidth.value_or(0.0));
}

void rasterize(ui::View& view) {
    view.layer().setShouldRasterize(true);
    view.layer().setRasterizationScale(ui::Screen::main().scale());
}

bool formsURL(std::string_view text) {
    if (text.empty()) return false;
    constexpr std::string_view kNeverUnescaped = " \"<>\\^`{|}";
    return std::none_of(text.begin(), text.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x21 || u == 0x7f || kNeverUnescaped.find(c) != std::string_view::npos;
    });
}

void placeImageView(std::shared_ptr<ui::ImageView>& image, ui::View* container, const ui::Rect& frame) {
    if (image) {
        image->setFrame(frame);
        return;
    }
    image = ui::View::make<ui::ImageView>(frame);
    if (container) container->addSubview(image);
}

}  // namespace kartova::BubbleCellStyle
