#include "kartova/categories/views/FilterScaleView.hpp"

#include "kartova/query/ScaleFilterCategory.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/Color.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/View.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace kartova {
namespace {

constexpr const char* kScaleSliderFont = "Shelf.Categories.Views.Scale.SliderTextFont";
constexpr const char* kScaleSliderColor = "Shelf.Categories.Views.Scale.SliderColor";
constexpr const char* kScaleClearText = "Shelf.Categories.Views.Scale.ClearText";
constexpr const char* kScaleClearActiveColor = "Shelf.Categories.Views.Scale.ClearButtonActiveColor";
constexpr const char* kScaleClearDisabledColor = "Shelf.Categories.Views.Scale.ClearButtonDisabledColor";
constexpr const char* kScaleClearFont = "Shelf.Categories.Views.Scale.ClearButtonFont";
constexpr const char* kScaleNoProductFont = "Shelf.Categories.Views.Scale.NoRelevantProductFont";
constexpr const char* kScaleNoProductColor = "Shelf.Categories.Views.Scale.NoRelevantProductColor";
constexpr const char* kScaleNoProductText = "Shelf.Categories.Views.Scale.NoRelevantProductText";

const ui::Color kChosenSpanColor = ui::Color::rgb255(29, 37, 33);

}  // namespace

FilterScaleView::FilterScaleView() : FilterScaleView(ui::Rect{0, 0, 375, 160}) {}

FilterScaleView::FilterScaleView(const ui::Rect& frame) : CategoryKovaView(frame) {
    // The nib's contents: the no-products label, the slider and the clear button.
    topLabel_ = ui::View::make<ui::Label>();
    topLabel_->setTextAlignment(ui::TextAlignment::center);
    slider_ = ui::View::make<RangeSeekSlider>();
    // The line outside the handles wears the theme's slider colour; the span the shopper keeps
    // is inked darker so it reads as chosen on any tint.
    slider_->colorBetweenHandles = kChosenSpanColor;
    clearButton_ = ui::View::make<ui::Button>();
    addSubview(topLabel_);
    addSubview(slider_);
    addSubview(clearButton_);
    topLabel = topLabel_;
    scaleView = slider_;
    clearButton = clearButton_;
    clearButton_->addTarget(this, [this](ui::Control&) { clearButtonACtion(); }, ui::touchUpInside);
    setUp();
}

FilterScaleView::~FilterScaleView() = default;

void FilterScaleView::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(kNibName, [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<FilterScaleView>(); });
}

std::shared_ptr<FilterScaleView> FilterScaleView::instanceFromNib() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(kNibName)) registerNib(registry);
    return registry.loadNib<FilterScaleView>(kNibName);
}

void FilterScaleView::awakeFromNib() {
    CategoryKovaView::awakeFromNib();
    setUp();
}

void FilterScaleView::setUp() {
    auto& resources = ResourceManager::shared();
    if (const auto slider = scaleView.lock()) {
        slider->setMinLabelFont(resources.UIFontBy(kScaleSliderFont));
        slider->setMaxLabelFont(resources.UIFontBy(kScaleSliderFont));
        slider->setTintColor(resources.UIColorBy(kScaleSliderColor));
        slider->setHandleDiameter(20);
        slider->setLineHeight(2);
        // The browser's rows read right to left in a right-to-left language: the lowest price
        // at the right end.
        slider->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                               : ui::SemanticContentAttribute::forceLeftToRight);
        if (const auto self = std::dynamic_pointer_cast<FilterScaleView>(weak_from_this().lock())) {
            slider->delegate = std::static_pointer_cast<RangeSeekSliderDelegate>(self);
        }
    }
    if (const auto button = clearButton.lock()) {
        ThemeBindings::_setTitle(*button, std::string(kScaleClearText), ui::controlStateNormal);
        ThemeBindings::_setTitleColor(*button, std::string(kScaleClearActiveColor), ui::controlStateNormal);
        ThemeBindings::_setTitleColor(*button, std::string(kScaleClearDisabledColor), ui::controlStateDisabled);
        ThemeBindings::set_font(button->titleLabel(), std::string(kScaleClearFont));
        button->setEnabled(false);
    }
    if (const auto label = topLabel.lock()) {
        label->setHidden(true);
        ThemeBindings::set_font(*label, std::string(kScaleNoProductFont));
        ThemeBindings::set_textColor(*label, std::string(kScaleNoProductColor));
    }
    if (!resultObserver_.isActive()) {
        resultObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
            ProductManagerNewResult, [this](const foundation::Notification& note) { productManagerNewResult(note); });
    }
}

void FilterScaleView::layoutSubviews() {
    CategoryKovaView::layoutSubviews();
    const auto size = bounds().size;
    constexpr ui::Float margin = 16;
    if (topLabel_) topLabel_->setFrame({margin, 8, size.width - 2 * margin, 22});
    if (slider_) slider_->setFrame({margin, 30, size.width - 2 * margin, 65});
    if (clearButton_) clearButton_->setFrame({(size.width - 160) / 2, 100, 160, 36});
}

std::shared_ptr<ScaleFilterCategory> FilterScaleView::rangeNode() const {
    return std::dynamic_pointer_cast<ScaleFilterCategory>(mainCategory);
}

void FilterScaleView::setCategory(const CategoryViewProtocol::Node& category) {
    mainCategory = category;
    const auto range = rangeNode();
    const auto slider = scaleView.lock();
    if (!range || !slider) return;
    if (!slider->delegate.lock()) setUp();

    const bool own = range->currentCategoryFiltersOnly();
    const auto lower = std::floor(own ? range->singleMinValue : range->minValue);
    const auto upper = std::ceil(own ? range->singleMaxValue : range->maxValue);
    slider->setMinValue(lower);
    slider->setMaxValue(upper);
    firstMinValue = lower;
    firstMaxValue = upper;
    slider->setMinDistance(1);

    const bool chosen = range->filterValueCategory && range->filterValueCategory->_IsSelected;
    slider->setSelectedMinValue(chosen ? range->getSelectedMinValue() : lower);
    slider->setSelectedMaxValue(chosen ? range->getSelectedMaxValue() : upper);
    slider->refresh();
    // The handles show the range now: lifting a finger without a move keeps it.
    currentMinValue = slider->selectedMinValue();
    currentMaxValue = slider->selectedMaxValue();

    if (const auto button = clearButton.lock()) {
        button->setEnabled(!(slider->selectedMinValue() == slider->minValue() &&
                             slider->selectedMaxValue() == slider->maxValue()));
    }
}

void FilterScaleView::rangeSeekSliderDidChange(RangeSeekSlider& slider, ui::Float minValue, ui::Float maxValue) {
    if (const auto button = clearButton.lock()) {
        button->setEnabled(!(maxValue == slider.maxValue() && minValue == slider.minValue()));
    }
    currentMaxValue = maxValue;
    currentMinValue = minValue;
}

void FilterScaleView::didEndTouches(RangeSeekSlider& slider) {
    const auto range = rangeNode();
    if (!range || !range->filterValueCategory) return;
    range->updateFilterValue(currentMinValue, currentMaxValue);
    const CategoryViewProtocol::Node value = range->filterValueCategory;
    const auto owner = delegate.lock();
    const auto button = clearButton.lock();
    if (currentMaxValue == slider.maxValue() && currentMinValue == slider.minValue()) {
        if (button) button->setEnabled(false);
        if (owner) owner->didDeselect(value);
    } else {
        if (owner) owner->didSelect(value, false);
        if (button) button->setEnabled(true);
    }
}

void FilterScaleView::clearButtonACtion() {
    const auto range = rangeNode();
    const auto slider = scaleView.lock();
    if (!range || !slider || !range->filterValueCategory) return;
    slider->setSelectedMinValue(firstMinValue);
    slider->setSelectedMaxValue(firstMaxValue);
    if (const auto button = clearButton.lock()) button->setEnabled(false);
    currentMinValue = firstMinValue;
    currentMaxValue = firstMaxValue;
    range->updateFilterValue(currentMinValue, currentMaxValue);
    if (const auto owner = delegate.lock()) owner->didDeselect(range->filterValueCategory);
    slider->refresh();
}

void FilterScaleView::productManagerNewResult(const foundation::Notification& note) {
    const auto& info = note.userInfo();
    if (!info.is_object()) return;
    const auto count = info.find("count");
    if (count == info.end() || !count->is_number_integer()) return;
    const auto label = topLabel.lock();
    if (!label) return;
    if (count->get<std::int64_t>() < 1) {
        ThemeBindings::set_text(*label, std::string(kScaleNoProductText));
        label->setHidden(false);
    } else {
        label->setHidden(true);
    }
}

void FilterScaleView::removeFromParent() {
    if (superview()) removeFromSuperview();
}

}  // namespace kartova
