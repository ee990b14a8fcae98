#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsInnerCell.hpp"

#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using BrenmoorInnerTheme = keys::theme::HomePage::DeliveryOptionsCell;

// The capsule's inner layout, left to right; mirrored for a right-to-left language so that the
// day always leads: the day's number, a separator, then the weekday and the month over the hours.
constexpr double kBrenmoorSlotPadding = 14;
constexpr double kBrenmoorSlotDayWidth = 30;
constexpr double kBrenmoorSlotGap = 6;

double brenmoorTextWidth(const ui::Label& label) {
    if (label.text().empty()) return 0;
    return std::ceil(ui::currentTextMeasurer()->measure(ui::AttributedString(label.text()), label.font()).width) + 1;
}

// The weekday and the month read as one text: one space of the month's font apart, less the
// point the weekday's measure rounds up by.
double brenmoorWordGap(const ui::Label& month) {
    return std::max(1.0, ui::currentTextMeasurer()->measure(ui::AttributedString(" "), month.font()).width - 1);
}

void brenmoorStyleSlotLabel(ui::Label& label, const char* font, const char* colour) {
    ThemeBindings::set_font(label, std::string(font));
    ThemeBindings::set_textColor(label, std::string(colour));
    label.setTextAlignment(ui::TextAlignment::right);
}

}  // namespace

void BrenmoorDeliveryOptionsInnerCell::setupCellContainer() {
    ThemeBindings::setT_backgroundColor(*cellContainer, std::string(BrenmoorInnerTheme::containerDeselectedBackgroundColor));
    cellContainer->layer().setCornerRadius(cellContainer->frame().size.height / 2);
    cellContainer->setClipsToBounds(true);
}

void BrenmoorDeliveryOptionsInnerCell::setupDayLabel() {
    brenmoorStyleSlotLabel(*dayLabel, BrenmoorInnerTheme::dayLabelTextFont, BrenmoorInnerTheme::dayLabelDeselectedTextColor);
}

void BrenmoorDeliveryOptionsInnerCell::setupMonthLabel() {
    brenmoorStyleSlotLabel(*monthLabel, BrenmoorInnerTheme::monthLabelTextFont,
                           BrenmoorInnerTheme::monthLabelDeselectedTextColor);
}

void BrenmoorDeliveryOptionsInnerCell::setupDayOfWeekLabel() {
    brenmoorStyleSlotLabel(*dayOfWeekLabel, BrenmoorInnerTheme::dayOfWeekLabelTextFont,
                           BrenmoorInnerTheme::dayOfWeekLabelDeselectedTextColor);
}

void BrenmoorDeliveryOptionsInnerCell::setupDeliveryTimeLabel() {
    brenmoorStyleSlotLabel(*deliveryTimeLabel, BrenmoorInnerTheme::deliveryTimeLabelTextFont,
                           BrenmoorInnerTheme::deliveryTimeLabelDeselectedTextColor);
}

void BrenmoorDeliveryOptionsInnerCell::setupActivityIndicator() {
    // Looked up once: the dots keep this colour through theme changes.
    const auto theme = ThemeManager::listDict();
    if (const auto tint = ThemeManager::UIColorBy(BrenmoorInnerTheme::loadingIndicatorTintColor, theme.get())) {
        dotsIndicatorView->setTintColor(*tint);
        dotsIndicatorView->color = *tint;
    }
    ThemeBindings::setT_backgroundColor(*dotsIndicatorView,
                                        std::string(BrenmoorInnerTheme::containerDeselectedBackgroundColor));
    dotsIndicatorView->padding = cellContainer->bounds().size.height / 4;
}

void BrenmoorDeliveryOptionsInnerCell::setup(const BrenmoorDeliveryOptionsInnerCellViewModel& slot) {
    dayLabel->setText(slot.day);
    monthLabel->setText(slot.month);
    dayOfWeekLabel->setText(slot.dayOfWeek);
    deliveryTimeLabel->setText(slot.deliveryTimeSpan);
    // The weekday's width places the month.
    setNeedsLayout();
}

void BrenmoorDeliveryOptionsInnerCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    const bool rtl = Utilities::isRTL();
    const auto place = [&](ui::View& view, double x, double y, double w, double h) {
        view.setFrame({rtl ? width - x - w : x, y, w, h});
    };
    cellContainer->setFrame(bounds);
    dotsIndicatorView->setFrame(cellContainer->bounds());
    const double line = height / 2 - 6;
    // The day, the separator and the texts stand together, in the middle of a capsule wider than
    // they need (the strip widens its capsules to show only whole ones).
    const double lead = kBrenmoorSlotDayWidth + 2 * kBrenmoorSlotGap + 1;
    const double weekdayText = brenmoorTextWidth(*dayOfWeekLabel);
    const double monthText = brenmoorTextWidth(*monthLabel);
    const double wordGap = brenmoorWordGap(*monthLabel);
    const double needed = std::max(weekdayText + (monthText > 0 ? wordGap + monthText : 0),
                                   brenmoorTextWidth(*deliveryTimeLabel));
    const double room = std::max(0.0, width - 2 * kBrenmoorSlotPadding - lead);
    const double textWidth = needed > 0 ? std::min(room, needed) : room;
    const double start = kBrenmoorSlotPadding + std::max(0.0, (room - textWidth) / 2);
    place(*dayLabel, start, 0, kBrenmoorSlotDayWidth, height);
    const double separatorX = start + kBrenmoorSlotDayWidth + kBrenmoorSlotGap;
    place(*separatorView, separatorX, 12, 1, std::max(0.0, height - 24));
    const double textX = separatorX + 1 + kBrenmoorSlotGap;
    const double weekdayWidth = std::min(textWidth, weekdayText);
    place(*dayOfWeekLabel, textX, 6, weekdayWidth, line);
    const double monthX = textX + weekdayWidth + wordGap;
    // No wider than its text, so that it stays a space from the weekday when the hours are wider.
    place(*monthLabel, monthX, 6, std::min(monthText, std::max(0.0, textX + textWidth - monthX)), line);
    place(*deliveryTimeLabel, textX, height / 2, textWidth, line);
}

void BrenmoorDeliveryOptionsInnerCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(kNibName)) return;
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> {
        const ui::Rect frame{0, 0, kWidth, kHeight};
        auto cell = ui::View::make<BrenmoorDeliveryOptionsInnerCell>();
        cell->setFrame(frame);
        cell->cellContainer = ui::View::make<ui::View>(frame);
        cell->separatorView = ui::View::make<ui::View>();
        cell->dayOfWeekLabel = ui::View::make<ui::Label>();
        cell->deliveryTimeLabel = ui::View::make<ui::Label>();
        // The hours shrink a little rather than lose their end in a larger font.
        cell->deliveryTimeLabel->setAdjustsFontSizeToFitWidth(true);
        cell->deliveryTimeLabel->setMinimumScaleFactor(0.8);
        cell->dayLabel = ui::View::make<ui::Label>();
        cell->monthLabel = ui::View::make<ui::Label>();
        // A long month after a long weekday ("Wednesday September") shrinks to fit the line.
        cell->monthLabel->setAdjustsFontSizeToFitWidth(true);
        cell->monthLabel->setMinimumScaleFactor(0.65);
        cell->dotsIndicatorView = ui::View::make<DotsIndicatorView>(frame);
        cell->contentView()->addSubview(cell->cellContainer);
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 cell->separatorView, cell->dayOfWeekLabel, cell->deliveryTimeLabel, cell->dayLabel, cell->monthLabel,
                 cell->dotsIndicatorView}) {
            cell->cellContainer->addSubview(view);
        }
        auto& outlets = ui::outletsOf(*cell);
        outlets.add(kNibName, "cellContainer", cell->cellContainer);
        outlets.add(kNibName, "separatorView", cell->separatorView);
        outlets.add(kNibName, "dayOfWeekLabel", cell->dayOfWeekLabel);
        outlets.add(kNibName, "deliveryTimeLabel", cell->deliveryTimeLabel);
        outlets.add(kNibName, "dayLabel", cell->dayLabel);
        outlets.add(kNibName, "monthLabel", cell->monthLabel);
        outlets.add(kNibName, "dotsIndicatorView", cell->dotsIndicatorView);
        cell->layoutIfNeeded();
        return cell;
    });
}

}  // namespace kartova
