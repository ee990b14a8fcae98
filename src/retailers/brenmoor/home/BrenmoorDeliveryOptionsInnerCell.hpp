#pragma once

#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsCellViewModel.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

class DotsIndicatorView;

/// One delivery slot of the home page's time-slot strip: a capsule with the day's number on its
/// leading side and the weekday and month over the hours on the other, or pulsing dots while
/// the slots load. The strip's cell styles it each time it hands it out.
class BrenmoorDeliveryOptionsInnerCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "BrenmoorDeliveryOptionsInnerCell";
    /// The capsule's size in the nib.
    static constexpr double kWidth = 192;
    static constexpr double kHeight = 60;

    const char* typeName() const override { return "BrenmoorDeliveryOptionsInnerCell"; }

    // Outlets, connected by the nib.
    std::shared_ptr<ui::View> cellContainer;
    std::shared_ptr<ui::View> separatorView;
    std::shared_ptr<ui::Label> dayOfWeekLabel;
    std::shared_ptr<ui::Label> deliveryTimeLabel;
    std::shared_ptr<ui::Label> dayLabel;
    std::shared_ptr<ui::Label> monthLabel;
    std::shared_ptr<DotsIndicatorView> dotsIndicatorView;

    void setupCellContainer();
    void setupDayLabel();
    void setupMonthLabel();
    void setupDayOfWeekLabel();
    void setupDeliveryTimeLabel();
    void setupActivityIndicator();
    /// Writes the slot's texts into the four labels.
    void setup(const BrenmoorDeliveryOptionsInnerCellViewModel& slot);

    void layoutSubviews() override;

    /// The nib "BrenmoorDeliveryOptionsInnerCell": the capsule, its separator, four labels and
    /// the dots, with their outlets.
    static void registerNib(ui::ScreenRegistry& registry);
};

}  // namespace kartova
