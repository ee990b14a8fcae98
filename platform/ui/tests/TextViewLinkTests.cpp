#include "UiTest.hpp"

#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/TextView.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

class LinkDelegate : public TextViewDelegate {
public:
    bool shouldInteractWithURL(TextView&, const std::string& url, TextRange range) override {
        asked.push_back(url + " " + std::to_string(range.location) + "+" + std::to_string(range.length));
        return allow;
    }
    std::vector<std::string> asked;
    bool allow = false;
};

class TextViewLinkTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        view = View::make<TextView>(Rect{10, 100, 300, 120});
        view->setEditable(false);
        AttributedString text("Read our privacy notice before you join.");
        TextAttributes link;
        link.link = "https://example.com/privacy";
        text.addAttributes(link, {9, 14});
        view->setAttributedText(text);
        view->setDelegate(&delegate);
        window->addSubview(view);
        window->layoutIfNeeded();
    }

    // The middle of the characters of `range`, in the window.
    Point centreOf(TextRange range) {
        const Rect r = view->rectForRange(range);
        return view->convertPointTo({r.midX(), r.midY()}, nullptr);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<TextView> view;
    LinkDelegate delegate;
};

TEST_F(TextViewLinkTest, TapOnLinkedTextAsksTheDelegateWhichDecidesWhetherItOpens) {
    TouchDriver touches(window);
    touches.tap(centreOf({12, 3}));
    EXPECT_EQ(delegate.asked, (std::vector<std::string>{"https://example.com/privacy 9+14"}));
    EXPECT_TRUE(Application::shared().openedURLs().empty());

    delegate.allow = true;
    touches.tap(centreOf({9, 1}));
    drain();
    EXPECT_EQ(Application::shared().openedURLs(), (std::vector<std::string>{"https://example.com/privacy"}));

    // Plain words, and blank space past the text's end, are no link.
    delegate.asked.clear();
    touches.tap(centreOf({0, 4}));
    touches.tap(view->convertPointTo({290, 110}, nullptr));
    EXPECT_TRUE(delegate.asked.empty());
    EXPECT_FALSE(view->linkAt(view->convertPointFrom(centreOf({30, 4}), nullptr)).has_value());
}

TEST_F(TextViewLinkTest, EditableOrUnselectableTextOpensNoLinks) {
    TouchDriver touches(window);
    view->setSelectable(false);
    touches.tap(centreOf({12, 3}));
    view->setSelectable(true);
    view->setEditable(true);
    touches.tap(centreOf({12, 3}));
    EXPECT_TRUE(delegate.asked.empty());
    EXPECT_TRUE(view->isEditing());
}

TEST_F(TextViewLinkTest, LinkTextAttributesStyleOnlyTheLinkedRunsBeforeAndAfterTheText) {
    TextAttributes underline;
    underline.underlineStyle = UnderlineStyle::single;
    view->setLinkTextAttributes(underline);
    const auto check = [&] {
        const auto& text = view->attributedText();
        EXPECT_EQ(text.attributesAt(9).underlineStyle, UnderlineStyle::single);
        EXPECT_EQ(text.attributesAt(22).underlineStyle, UnderlineStyle::single);
        EXPECT_EQ(text.attributesAt(22).link, "https://example.com/privacy") << "the link stays";
        EXPECT_FALSE(text.attributesAt(8).underlineStyle);
        EXPECT_FALSE(text.attributesAt(23).underlineStyle);
    };
    check();
    // A text set later gets the same style.
    AttributedString next("Read our privacy notice before you join.");
    TextAttributes link;
    link.link = "https://example.com/privacy";
    next.addAttributes(link, {9, 14});
    view->setAttributedText(next);
    check();
}

}  // namespace
}  // namespace kartova::ui
