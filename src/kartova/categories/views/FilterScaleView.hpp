#pragma once

#include "kartova/categories/CategoriesCellProtocol.hpp"
#include "kartova/categories/views/CategoryKovaView.hpp"
#include "kartova/elements/widgets/RangeSeekSlider.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

class ScaleFilterCategory;

/// The page of a price or rating range: a two-handle slider between the range's bounds, a clear
/// button and a label shown while the current query finds no products.
class FilterScaleView : public CategoryKovaView,
                        public CategoriesCellProtocol,
                        public RangeSeekSliderDelegate {
public:
    static constexpr const char* kNibName = "FilterScaleView";

    FilterScaleView();
    explicit FilterScaleView(const ui::Rect& frame);
    ~FilterScaleView() override;
    const char* typeName() const override { return "FilterScaleView"; }

    /// Registers the "FilterScaleView" nib.
    static void registerNib(ui::ScreenRegistry& registry);
    /// The view from its nib.
    static std::shared_ptr<FilterScaleView> instanceFromNib();

    std::weak_ptr<ui::Label> topLabel;
    std::weak_ptr<ui::Button> clearButton;
    std::weak_ptr<RangeSeekSlider> scaleView;
    CategoryViewProtocol::Node mainCategory;
    ui::Float currentMinValue = 0;
    ui::Float currentMaxValue = 0;
    ui::Float firstMinValue = 0;
    ui::Float firstMaxValue = 0;

    void awakeFromNib() override;
    void layoutSubviews() override;

    /// Shows a range node (any other node is only kept).
    void setCategory(const CategoryViewProtocol::Node& category);
    void clearButtonACtion();
    void productManagerNewResult(const foundation::Notification& note);

    // RangeSeekSliderDelegate
    void rangeSeekSliderDidChange(RangeSeekSlider& slider, ui::Float minValue, ui::Float maxValue) override;
    void didEndTouches(RangeSeekSlider& slider) override;

    // CategoriesCellProtocol
    void removeFromParent() override;
    void reload() override {}
    void set(const std::vector<CategoryViewProtocol::Node>&) override {}
    CategoryViewProtocol::Node getMainCategory() const override { return mainCategory; }
    CategoryViewProtocol::Node getSelectedCategory() const override { return nullptr; }
    void deselectAllCells(bool) override {}

private:
    void setUp();
    std::shared_ptr<ScaleFilterCategory> rangeNode() const;
    std::shared_ptr<RangeSeekSlider> slider_;
    std::shared_ptr<ui::Button> clearButton_;
    std::shared_ptr<ui::Label> topLabel_;
    foundation::NotificationObserver resultObserver_;
};

}  // namespace kartova
