#include "support/ScreenTest.hpp"

#include "kartova/signin/CodeInputView.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class RecordingCodeDelegate : public CodeInputViewDelegate {
public:
    void codeInputViewDidFinishWithCode(CodeInputView&, const std::string& code) override {
        reports.push_back("done " + code);
    }
    void codeInputViewDidChangeCode(CodeInputView&, const std::string& code) override {
        reports.push_back("change " + code);
    }
    std::vector<std::string> reports;
};

class CodeInputViewTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto host = std::make_shared<ui::ViewController>();
        show(host);
        code = std::make_shared<CodeInputView>();
        code->setFrame({0, 100, 300, 50});
        code->delegate = listener;
        host->view().addSubview(code);
        ASSERT_TRUE(code->becomeFirstResponder());
    }

    std::vector<std::string> digits() const {
        std::vector<std::string> shown;
        for (const auto& label : code->labelsArray()) shown.push_back(label->text());
        return shown;
    }

    std::shared_ptr<RecordingCodeDelegate> listener = std::make_shared<RecordingCodeDelegate>();
    std::shared_ptr<CodeInputView> code;
};

TEST_F(CodeInputViewTest, FourDigitsCompleteTheCodeBeforeTheLastChangeAndAFifthIsIgnored) {
    EXPECT_EQ(code->keyboardType(), ui::KeyboardType::numberPad);
    keyboard().type("12345");
    EXPECT_EQ(listener->reports, (std::vector<std::string>{"change 1", "change 12", "change 123", "done 1234",
                                                           "change 1234"}));
    EXPECT_EQ(digits(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(code->nextTag(), 5);
}

TEST_F(CodeInputViewTest, DeletingLeavesASpaceAndACorrectedCodeCompletesAgain) {
    keyboard().deleteBackward();  // nothing typed: nothing happens
    EXPECT_TRUE(listener->reports.empty());
    EXPECT_FALSE(code->hasText());

    keyboard().type("12");
    keyboard().deleteBackward();
    EXPECT_EQ(digits()[1], " ");
    EXPECT_EQ(code->currentCode(), "1");
    EXPECT_TRUE(code->hasText());
    keyboard().deleteBackward();
    EXPECT_FALSE(code->hasText());
    EXPECT_EQ(code->currentCode(), "");

    listener->reports.clear();
    keyboard().type("1234");
    keyboard().deleteBackward();
    keyboard().type("9");
    EXPECT_EQ(listener->reports.back(), "change 1239");
    EXPECT_EQ(listener->reports[listener->reports.size() - 2], "done 1239");
}

TEST_F(CodeInputViewTest, LabelsAreCentredLeftToRight) {
    code->layoutIfNeeded();
    std::vector<double> xs;
    for (const auto& label : code->labelsArray()) {
        xs.push_back(label->frame().origin.x);
        EXPECT_DOUBLE_EQ(label->frame().width(), 30);
        EXPECT_DOUBLE_EQ(label->frame().height(), 50);
    }
    const std::vector<double> expected{36, 102, 168, 234};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-9);
}

}  // namespace
}  // namespace kartova
