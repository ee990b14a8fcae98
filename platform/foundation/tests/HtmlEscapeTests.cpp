#include "foundation/HtmlEscape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kartova::foundation {
namespace {

TEST(HtmlEscape, TheFourMarkupCharactersBecomeEntitiesAndTheRestStays) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Rye bread", "Rye bread"},
        {"Salt & pepper", "Salt &amp; pepper"},
        {"<b>\"bold\"</b>", "&lt;b&gt;&quot;bold&quot;&lt;/b&gt;"},
        {"&amp;", "&amp;amp;"},
        {"it's", "it's"},
        {"לחם & חלב", "לחם &amp; חלב"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(htmlEscaped(text), escaped);
    }
}

}  // namespace
}  // namespace kartova::foundation
