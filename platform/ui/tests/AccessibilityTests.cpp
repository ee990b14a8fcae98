#include "UiTest.hpp"

#include "ui/controls/Stepper.hpp"
#include "ui/testkit/Accessibility.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/AccessibilityElement.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

// A price range with two handles, each its own adjustable element.
class PriceRange : public View {
public:
    class Handle : public AccessibilityElement {
    public:
        Handle(PriceRange* range, double* value, std::string label) : AccessibilityElement(range), value_(value) {
            isAccessibilityElement = true;
            accessibilityLabel = std::move(label);
            accessibilityTraits = accessibilityTraitAdjustable;
            sync();
        }
        void accessibilityIncrement() override {
            *value_ += 5;
            sync();
        }
        void accessibilityDecrement() override {
            *value_ -= 5;
            sync();
        }

    private:
        void sync() { accessibilityValue = std::to_string(int(*value_)); }
        double* value_;
    };

    PriceRange() {
        handles_.push_back(std::make_unique<Handle>(this, &low, "Minimum"));
        handles_.push_back(std::make_unique<Handle>(this, &high, "Maximum"));
        // Its own label view is not read: the container speaks through its elements.
        auto caption = View::make<Label>();
        caption->setText("Price");
        addSubview(caption);
    }
    std::size_t accessibilityElementCount() const override { return handles_.size(); }
    AccessibilityElement* accessibilityElementAt(std::size_t i) const override {
        return i < handles_.size() ? handles_[i].get() : nullptr;
    }

    double low = 10;
    double high = 50;

private:
    std::vector<std::unique_ptr<Handle>> handles_;
};

class AccessibilityTest : public test::UiTest {};

TEST_F(AccessibilityTest, ContainersOfferTheirElementsAndAdjustableOnesStep) {
    auto root = View::make<View>();
    auto title = View::make<Label>();
    title->setText("Filters");
    title->setAccessibilityElement(true);
    auto range = View::make<PriceRange>();
    auto stepper = View::make<Stepper>();
    auto hidden = View::make<Label>();
    hidden->setText("Hidden");
    hidden->setAccessibilityElement(true);
    hidden->setHidden(true);
    for (auto& v : std::vector<std::shared_ptr<View>>{title, range, stepper, hidden}) root->addSubview(v);

    auto items = accessibilityItems(*root);
    std::vector<std::string> read;
    for (const auto& item : items) read.push_back(item.label() + "=" + item.value());
    EXPECT_EQ(read, (std::vector<std::string>{"Filters=", "Minimum=10", "Maximum=50", "=0"}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].view, range.get());
    EXPECT_EQ(range->indexOfAccessibilityElement(*items[2].element), 1u);
    EXPECT_FALSE(title->indexOfAccessibilityElement(*items[2].element).has_value());

    // Adjustable items step; others ignore the swipe.
    items[1].increment();
    items[2].decrement();
    items[3].increment();
    items[0].increment();
    EXPECT_EQ(range->low, 15);
    EXPECT_EQ(range->high, 45);
    EXPECT_EQ(items[1].value(), "15");
    EXPECT_EQ(stepper->value(), 1);
    EXPECT_EQ(items[3].value(), "1");
}

}  // namespace
}  // namespace kartova::ui
