#include "kartova/categories/CategoriesViewDelegate.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/views/FilterScaleView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/query/ProductManager.hpp"

#include "foundation/NotificationCenter.hpp"
#include "render/Renderer.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Kind = FilterAttributeType::Kind;

class ScalePageRecorder : public CategoriesViewDelegate {
public:
    std::vector<std::string> calls;
    void didSelect(const CategoryViewProtocol::Node& node, bool addToBackStack) override {
        calls.push_back("select " + node->categoryName() + (addToBackStack ? " stacked" : ""));
    }
    void didDeselect(const CategoryViewProtocol::Node& node) override { calls.push_back("deselect " + node->categoryName()); }
};

class FilterScalePage : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        range = std::make_shared<ScaleFilterCategory>("Price", FilterAttributeType::plain(Kind::scale), "Price", nullptr,
                                                      0, 9.99, 20.01);
        value = std::make_shared<SimpleFilterCategory>("Price", FilterAttributeType::price(9.99, 20.01), "Price",
                                                       nullptr, 0);
        range->filterValueCategory = value;
        makePage();
    }

    void makePage() {
        if (page) page->removeFromParent();
        page = FilterScaleView::instanceFromNib();
        ASSERT_NE(page, nullptr);
        page->setFrame({0, 100, 375, 160});
        window().addSubview(page);
        recorder = std::make_shared<ScalePageRecorder>();
        page->delegate = recorder;
        page->layoutIfNeeded();
    }

    RangeSeekSlider& slider() { return *page->scaleView.lock(); }
    ui::Button& clear() { return *page->clearButton.lock(); }
    ui::Label& topLabel() { return *page->topLabel.lock(); }

    // The window point of a handle, and of a value on the slider's line.
    ui::Point handlePoint(bool left) {
        const auto& layer = left ? slider().leftHandle() : slider().rightHandle();
        return slider().convertPointTo(layer->position(), nullptr);
    }
    ui::Point valuePoint(ui::Float target) {
        auto& s = slider();
        const auto line = s.sliderLine()->frame();
        const auto x = line.minX() + s.handleDiameter() / 2 + (target - s.minValue()) / (s.maxValue() - s.minValue()) * line.width();
        return s.convertPointTo({x, line.midY()}, nullptr);
    }
    void drag(bool left, ui::Float target) { touch().pan(handlePoint(left), valuePoint(target), 0.2); }

    std::shared_ptr<ScaleFilterCategory> range;
    std::shared_ptr<SimpleFilterCategory> value;
    std::shared_ptr<FilterScaleView> page;
    std::shared_ptr<ScalePageRecorder> recorder;
};

TEST_F(FilterScalePage, ShowsTheRangeWithWholeBoundsAndTheChosenRange) {
    page->setCategory(range);
    EXPECT_EQ(slider().minValue(), 9);
    EXPECT_EQ(slider().maxValue(), 21);
    EXPECT_EQ(slider().selectedMinValue(), 9);
    EXPECT_EQ(slider().selectedMaxValue(), 21);
    EXPECT_FALSE(clear().isEnabled());
    EXPECT_EQ(slider().minDistance(), 1);
    EXPECT_EQ(slider().handleDiameter(), 20);
    EXPECT_EQ(slider().lineHeight(), 2);

    range->updateFilterValue(12.5, 18.2);
    value->_IsSelected = true;
    makePage();
    page->setCategory(range);
    EXPECT_EQ(slider().selectedMinValue(), 12);
    EXPECT_EQ(slider().selectedMaxValue(), 19);
    EXPECT_TRUE(clear().isEnabled());
    png("categories-filter-scale-chosen");
}

TEST_F(FilterScalePage, DraggingInsideSelectsAndBackToTheBoundClears) {
    page->setCategory(range);
    drag(true, 13);
    EXPECT_NEAR(slider().selectedMinValue(), 13, 0.05);
    ASSERT_EQ(recorder->calls, std::vector<std::string>{"select " + value->filterName});
    EXPECT_TRUE(value->hasType(Kind::price));
    EXPECT_NEAR(value->filterAttributeType->low, 13, 0.05);
    EXPECT_EQ(value->filterAttributeType->high, 21);
    EXPECT_TRUE(clear().isEnabled());

    drag(false, 17);
    EXPECT_NEAR(value->filterAttributeType->high, 17, 0.05);
    EXPECT_NEAR(value->filterAttributeType->low, 13, 0.05);
    EXPECT_EQ(recorder->calls.size(), 2u);

    // Both handles back past their bounds: the whole range is no filter.
    drag(true, 0);
    drag(false, 40);
    EXPECT_EQ(slider().selectedMinValue(), 9);
    EXPECT_EQ(slider().selectedMaxValue(), 21);
    EXPECT_EQ(recorder->calls.back(), "deselect 9.0-21.0");
    EXPECT_FALSE(clear().isEnabled());
}

TEST_F(FilterScalePage, ClearPutsTheHandlesBackAndClearsTheRange) {
    page->setCategory(range);
    drag(false, 15);
    ASSERT_TRUE(clear().isEnabled());
    touch().tap(clear());
    EXPECT_EQ(slider().selectedMinValue(), 9);
    EXPECT_EQ(slider().selectedMaxValue(), 21);
    EXPECT_FALSE(clear().isEnabled());
    EXPECT_EQ(value->filterAttributeType->low, 9);
    EXPECT_EQ(value->filterAttributeType->high, 21);
    EXPECT_EQ(value->filterName, "9.0-21.0");
    EXPECT_EQ(recorder->calls.back(), "deselect 9.0-21.0");
    EXPECT_EQ(page->currentMinValue, 9);
    EXPECT_EQ(page->currentMaxValue, 21);
}

TEST_F(FilterScalePage, NoProductsLabelFollowsTheQueryResults) {
    page->setCategory(range);
    EXPECT_TRUE(topLabel().isHidden());
    auto& centre = foundation::NotificationCenter::defaultCenter();
    centre.post(ProductManagerNewResult, nullptr, Json{{"count", 0}});
    EXPECT_FALSE(topLabel().isHidden());
    EXPECT_FALSE(topLabel().text().empty());
    EXPECT_NE(topLabel().text(), "Shelf.Categories.Views.Scale.NoRelevantProductText");
    centre.post(ProductManagerNewResult, nullptr, Json{{"other", 0}});
    EXPECT_FALSE(topLabel().isHidden());
    centre.post(ProductManagerNewResult, nullptr, Json{{"count", 3}});
    EXPECT_TRUE(topLabel().isHidden());
    centre.post(ProductManagerNewResult);
    EXPECT_TRUE(topLabel().isHidden());
}

TEST_F(FilterScalePage, OtherNodesAreOnlyKept) {
    page->setCategory(range);
    auto leaf = std::make_shared<SimpleFilterCategory>("Acme", FilterAttributeType::brand("Acme"), "Acme", nullptr, 0);
    page->setCategory(leaf);
    EXPECT_EQ(page->getMainCategory(), leaf);
    EXPECT_EQ(slider().minValue(), 9);
    EXPECT_EQ(slider().maxValue(), 21);
    touch().tap(clear());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(page->getSelectedCategory(), nullptr);
}

// In Hebrew the range reads right to left, as the browser's rows do: the lowest price at the
// right end, the highest at the left, and the lower handle dragged leftwards raises the lower
// bound. English keeps the lowest price on the left.
TEST_F(FilterScalePage, HebrewPutsTheLowerBoundOnTheRight) {
    speak("he");
    makePage();
    page->setCategory(range);
    const auto line = slider().sliderLine()->frame();
    EXPECT_DOUBLE_EQ(slider().leftHandle()->position().x, line.maxX()) << "9 at the right end";
    EXPECT_DOUBLE_EQ(slider().rightHandle()->position().x, line.minX()) << "21 at the left end";
    EXPECT_GT(slider().minLabel()->frame().midX(), slider().maxLabel()->frame().midX());
    EXPECT_EQ(slider().minLabel()->plainText(), "9");

    // The point of 12 counted from the right end.
    const auto x = slider().bounds().width() - (line.minX() + slider().handleDiameter() / 2 + (12 - 9) / 12.0 * line.width());
    touch().pan(handlePoint(true), slider().convertPointTo({x, line.midY()}, nullptr), 0.2);
    EXPECT_NEAR(slider().selectedMinValue(), 12, 0.05);
    EXPECT_EQ(slider().selectedMaxValue(), 21);
    EXPECT_NEAR(slider().leftHandle()->position().x,
                line.maxX() - (slider().selectedMinValue() - 9) / 12.0 * line.width(), 1e-9);
    EXPECT_GT(handlePoint(true).x, handlePoint(false).x);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0], "select " + value->filterName);
    png("categories-filter-scale-he");

    speak("en");
    makePage();
    page->setCategory(range);
    EXPECT_DOUBLE_EQ(slider().leftHandle()->position().x, slider().sliderLine()->frame().minX());
    EXPECT_LT(handlePoint(true).x, handlePoint(false).x);
}

// The chosen span between the handles is drawn apart from the line outside them, so the shopper
// sees which prices she kept, in both languages.
TEST_F(FilterScalePage, TheChosenSpanStandsOutFromTheLineOutsideIt) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        range->updateFilterValue(12.5, 18.2);
        value->_IsSelected = true;
        makePage();
        page->setCategory(range);
        page->layoutIfNeeded();
        const auto image = render::renderView(*page, {.scale = 2});
        ASSERT_TRUE(image);
        const auto line = slider().sliderLine()->frame();
        const ui::Float y = line.minY() + line.height() / 2;
        const auto low = slider().leftHandle()->position().x;
        const auto high = slider().rightHandle()->position().x;
        // Halfway between the handles, and halfway between the line's end and the nearer handle.
        const ui::Float inside = (low + high) / 2;
        const ui::Float outside = line.maxX() - (line.maxX() - std::max(low, high)) / 2;
        const auto sample = [&](ui::Float x) {
            const auto point = slider().convertPointTo({x, y}, page.get());
            return image->pixel(static_cast<int>(point.x * 2), static_cast<int>(point.y * 2));
        };
        const auto chosen = sample(inside);
        const auto rest = sample(outside);
        const double apart = std::abs(chosen.red - rest.red) + std::abs(chosen.green - rest.green) +
                             std::abs(chosen.blue - rest.blue);
        EXPECT_GT(apart, 0.3) << "chosen span " << chosen.red << "," << chosen.green << "," << chosen.blue
                              << "; the line outside " << rest.red << "," << rest.green << "," << rest.blue;
        value->_IsSelected = false;
        range->updateFilterValue(9.99, 20.01);
    }
}

}  // namespace
}  // namespace kartova
