#include "kartova/basket/BuyButtonStateViews.hpp"
#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kartova {
namespace {

class CountingBuyDelegate : public BuyButtonViewDelegate {
public:
    void buyButtonDidTouch() override { ++taps; }
    int taps = 0;
};

class BuyButtonHost : public ui::ViewController {
public:
    const char* typeName() const override { return "BuyButtonHost"; }
    void viewDidLoad() override {
        button = ui::View::make<DefaultBuyButtonView>(ui::Rect{0, 300, view().bounds().size.width, 60});
        view().addSubview(button);
    }
    std::shared_ptr<DefaultBuyButtonView> button;
};

class BuyButtonTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        host_ = show(std::make_shared<BuyButtonHost>());
        button().delegate = &delegate_;
    }
    DefaultBuyButtonView& button() { return *host_->button; }
    std::vector<const ui::View*> stateChildren() {
        std::vector<const ui::View*> children;
        for (const auto& child : button().subviews()) {
            if (dynamic_cast<DefaultBuyButtonStateView*>(child.get())) children.push_back(child.get());
        }
        return children;
    }
    static std::shared_ptr<DefaultBuyButtonViewDataModel> sum(const char* amount) {
        return std::make_shared<DefaultBuyButtonViewDataModel>(amount, std::nullopt, std::nullopt);
    }
    ui::Label& labelOf(BuyButtonViewState state) {
        return *std::dynamic_pointer_cast<BuyButtonViewWithAlternatingText>(button().viewFor(state))->buyLabel;
    }

    std::shared_ptr<BuyButtonHost> host_;
    CountingBuyDelegate delegate_;
};

TEST_F(BuyButtonTest, StartsInProgressRunningAndAloneThenChangesForReal) {
    EXPECT_EQ(button().state, BuyButtonViewState::inProgress);
    ASSERT_EQ(stateChildren(), std::vector<const ui::View*>{button().viewForInProccess.get()});
    EXPECT_TRUE(button().viewForInProccess->isAnimating);
    EXPECT_FALSE(button().viewForInProccess->isHidden());

    button().changeState(BuyButtonViewState::notAllowToPurchase, nullptr, false);
    EXPECT_EQ(button().currentView, button().viewForNotAllowToPurchase);
    advance(0.25);
    EXPECT_EQ(stateChildren(), std::vector<const ui::View*>{button().viewForNotAllowToPurchase.get()});
    // The stopped in-progress view hides and drops its dots.
    EXPECT_FALSE(button().viewForInProccess->isAnimating);
    EXPECT_TRUE(button().viewForInProccess->isHidden());
    EXPECT_TRUE(button().viewForInProccess->containerView->layer().sublayers().empty());
}

TEST_F(BuyButtonTest, QuickChangesLeaveOnlyTheLastStateView) {
    using S = BuyButtonViewState;
    struct Case {
        const char* name;
        std::vector<S> changes;
    };
    for (const auto& c : {Case{"A to B to C", {S::allowToPurchase, S::emptyCart, S::maintenance}},
                          Case{"A to B back to A", {S::allowToPurchase, S::emptyCart, S::allowToPurchase}}}) {
        SCOPED_TRACE(c.name);
        button().changeState(S::userIsAnonymous, nullptr, false);
        advance(0.5);
        for (const auto state : c.changes) {
            button().changeState(state, sum("10.00"), true);
            advance(0.05);
        }
        advance(0.5);
        const auto last = button().viewFor(c.changes.back());
        EXPECT_EQ(stateChildren(), std::vector<const ui::View*>{last.get()});
        EXPECT_EQ(last->alpha(), 1);
        EXPECT_TRUE(last->isAnimating);
    }
}

TEST_F(BuyButtonTest, TheSameStateOnlyRefreshesItsAmountWithoutAFade) {
    button().changeState(BuyButtonViewState::allowToPurchase, sum("12.50"), false);
    advance(0.5);
    auto& label = labelOf(BuyButtonViewState::allowToPurchase);
    EXPECT_NE(label.text().find("12.50"), std::string::npos) << label.text();

    button().changeState(BuyButtonViewState::allowToPurchase, sum("31.00"), true);
    EXPECT_NE(label.text().find("31.00"), std::string::npos) << label.text();
    EXPECT_EQ(button().viewForAllowToPurchase->alpha(), 1);

    button().changeState(BuyButtonViewState::allowToPurchase, nullptr, true);
    EXPECT_NE(label.text().find("31.00"), std::string::npos);
}

TEST_F(BuyButtonTest, EveryStatePassesTapsOn) {
    using S = BuyButtonViewState;
    int expected = 0;
    for (const auto state : {S::userIsAnonymous, S::allowToPurchase, S::allowPartially, S::notAllowToPurchase,
                             S::maintenance, S::emptyCart, S::inProgress}) {
        SCOPED_TRACE(toString(state));
        button().changeState(state, nullptr, false);
        advance(0.5);
        touch().tap(button());
        settle(0.2);
        EXPECT_EQ(delegate_.taps, ++expected);
    }
    EXPECT_EQ(button().accessibilityIdentifier(), "buyButton");
}

TEST_F(BuyButtonTest, AlternatingStatesCycleTheirTextsEveryFourSeconds) {
    button().changeState(BuyButtonViewState::userIsAnonymous, sum("8.40"), false);
    auto& label = labelOf(BuyButtonViewState::userIsAnonymous);
    const std::string first = label.text();
    EXPECT_NE(first.find("8.40"), std::string::npos) << first;
    advance(3.9);
    EXPECT_EQ(label.text(), first);
    // The tick fades out for 0.5 s, changes the text while invisible and fades back in.
    advance(0.35);
    EXPECT_EQ(label.text(), first);
    advance(0.3);
    EXPECT_NE(label.text(), first);
    EXPECT_EQ(label.text().find("8.40"), std::string::npos);
    advance(0.6);
    EXPECT_EQ(label.alpha(), 1);
    advance(4.0);
    EXPECT_EQ(label.text(), first);

    // A state with one text keeps it on every tick.
    button().changeState(BuyButtonViewState::maintenance, sum("8.40"), false);
    auto& maintenance = labelOf(BuyButtonViewState::maintenance);
    const std::string title = maintenance.text();
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title.find("8.40"), std::string::npos);
    advance(9);
    EXPECT_EQ(maintenance.text(), title);
}

TEST_F(BuyButtonTest, BelowTheMinimumShowsTheMissingAmountAndSwapsWithTheMinimum) {
    auto& view = dynamic_cast<BuyButtonViewForNotAllowToPurchaseState&>(*button().viewForNotAllowToPurchase);
    const std::string minimumLine = view.minOrderLabel->text();
    // Without every amount nothing changes.
    button().changeState(BuyButtonViewState::notAllowToPurchase,
                         std::make_shared<DefaultBuyButtonViewDataModel>(std::nullopt, std::nullopt, "50.00"), false);
    EXPECT_EQ(view.minOrderLabel->text(), minimumLine);
    EXPECT_EQ(view.firstLabelInStackView->text(), "");

    button().changeState(BuyButtonViewState::notAllowToPurchase,
                         std::make_shared<DefaultBuyButtonViewDataModel>("49.99", "0.01", "50.00"), false);
    EXPECT_NE(view.firstLabelInStackView->text().find("49.99"), std::string::npos);
    EXPECT_NE(view.secondLabelInStackView->text().find("0.01"), std::string::npos);
    EXPECT_NE(view.minOrderLabel->text().find("50.00"), std::string::npos);
    EXPECT_EQ(view.stackView->alpha(), 1);
    EXPECT_EQ(view.minOrderLabel->alpha(), 0);
    advance(5.1);
    EXPECT_EQ(view.stackView->alpha(), 0);
    EXPECT_EQ(view.minOrderLabel->alpha(), 1);
    advance(4.0);
    EXPECT_EQ(view.stackView->alpha(), 1);
    EXPECT_EQ(view.minOrderLabel->alpha(), 0);
}

}  // namespace
}  // namespace kartova
