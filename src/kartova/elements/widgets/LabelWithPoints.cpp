#include "kartova/elements/widgets/LabelWithPoints.hpp"

#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <any>
#include <cmath>

namespace kartova {
namespace {

// The nib: the left points, the title and the right points, the points clipped where they run
// out of room. The points are counted in the system font of size 8 and drawn a size smaller, from
// the outer edges in: they end short of the title, never running into its first and last letters.
std::shared_ptr<ui::View> buildLabelWithPoints(std::any& /*owner*/) {
    auto view = ui::View::make<LabelWithPoints>(ui::Rect{0, 0, 320, 30});
    auto side = [](ui::TextAlignment alignment) {
        auto label = ui::View::make<ui::Label>();
        label->setFont(ui::Font::system(7));
        label->setTextColor(ui::Color::lightGray());
        label->setTextAlignment(alignment);
        label->setClipsToBounds(true);
        return label;
    };
    view->leftLabel = side(ui::TextAlignment::left);
    view->rightLabel = side(ui::TextAlignment::right);
    view->mainLabel = ui::View::make<ui::Label>();
    view->mainLabel->setTextAlignment(ui::TextAlignment::center);

    // The stack holds the three labels; the view places them by their text (see layoutSubviews).
    view->mainStackView = ui::View::make<ui::StackView>();
    view->mainStackView->addSubview(view->leftLabel);
    view->mainStackView->addSubview(view->mainLabel);
    view->mainStackView->addSubview(view->rightLabel);
    view->addSubview(view->mainStackView);

    auto& outlets = ui::outletsOf(*view);
    outlets.add(LabelWithPoints::kNibName, "mainLabel", view->mainLabel);
    outlets.add(LabelWithPoints::kNibName, "leftLabel", view->leftLabel);
    outlets.add(LabelWithPoints::kNibName, "rightLabel", view->rightLabel);
    outlets.add(LabelWithPoints::kNibName, "mainStackView", view->mainStackView);
    return view;
}

}  // namespace

LabelWithPoints::LabelWithPoints() = default;

LabelWithPoints::LabelWithPoints(const ui::Rect& frame) : ui::View(frame) {}

void LabelWithPoints::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(kNibName)) registry.registerNib(kNibName, buildLabelWithPoints);
}

std::shared_ptr<LabelWithPoints> LabelWithPoints::initView(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(kNibName)) return nullptr;
    return registry.loadNib<LabelWithPoints>(kNibName);
}

std::shared_ptr<LabelWithPoints> LabelWithPoints::initView() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return initView(registry);
}

void LabelWithPoints::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!mainStackView || !mainLabel || !leftLabel || !rightLabel) return;
    const auto b = bounds();
    mainStackView->setFrame(b);
    // The title as wide as its text, centred; the points fill the room on either side.
    const ui::Float text =
        std::min<ui::Float>(b.size.width, std::ceil(ui::currentTextMeasurer()->width(mainLabel->text(), mainLabel->font())));
    const ui::Float side = (b.size.width - text) / 2;
    leftLabel->setFrame({0, 0, side, b.size.height});
    mainLabel->setFrame({side, 0, text, b.size.height});
    rightLabel->setFrame({side + text, 0, side, b.size.height});
}

void LabelWithPoints::awakeFromNib() {
    ui::View::awakeFromNib();
    setupLabels();
}

void LabelWithPoints::setupLabels() {
    if (!mainLabel) return;
    ThemeBindings::set_textColor(*mainLabel, std::string(PurchaseTheme::sectionHeaderTextColor));
    mainLabel->setFont(ResourceManager::shared().UIFontBy(PurchaseTheme::headerPointsTextFont));
}

void LabelWithPoints::setText(const std::string& text) {
    if (!mainLabel) return;
    mainLabel->setText(text);
    setNeedsLayout();
    textWidth = ui::currentTextMeasurer()->width(text, mainLabel->font());
}

void LabelWithPoints::addPoints() {
    if (!textWidth || !leftLabel || !rightLabel) return;
    const ui::Float bullet = ui::currentTextMeasurer()->width(kBullet, ui::Font::system(8));
    const ui::Float room = (frame().size.width - *textWidth) * 0.5;
    const long count = bullet > 0 && room > 0 ? static_cast<long>(room / bullet) : 0;
    std::string points;
    for (long i = 0; i < count; ++i) points += kBullet;
    leftLabel->setText(points);
    rightLabel->setText(points);
}

void LabelWithPoints::clear() {
    for (const auto& label : {mainLabel, leftLabel, rightLabel}) {
        if (label) label->setText(std::string());
    }
}

}  // namespace kartova
