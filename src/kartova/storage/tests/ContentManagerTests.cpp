#include "kartova/storage/ContentManager.hpp"

#include "CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::ElementsAre;

class RecordingDelegate : public ContentManagerDelegate {
public:
    void reloadContentAndScroll(const std::optional<Content>& toContent) override {
        calls.push_back(toContent ? toContent->contentId() : -1);
    }
    std::vector<std::int64_t> calls;
};

class ContentQueriesTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        product("in");
        product("out", {}, {{{"productVariantInventoryAvailable", false}}});
        product("off", {{"productIsActive", false}});
    }
    void content(std::int64_t id, const char* type, const char* title, std::vector<const char*> products) {
        Json entries = Json::array();
        for (auto p : products) entries.push_back({{"contentProductId", nextEntry_++}, {"contentProduct", {{"productId", p}}}});
        create("Content", {{"contentId", id}, {"contentType", type}, {"contentTitle", title}, {"contentProducts", entries}});
    }
    static std::vector<std::int64_t> idsOf(const std::optional<db::Results<Content>>& contents) {
        std::vector<std::int64_t> ids;
        if (contents) {
            for (const auto& c : *contents) ids.push_back(c.contentId());
        }
        return ids;
    }
    static std::int64_t idOf(const std::optional<Content>& c) { return c ? c->contentId() : -1; }
    std::int64_t nextEntry_ = 1;
};

TEST_F(ContentQueriesTest, ShownContentsAndTheirOrder) {
    content(4, "video", "v4", {"in"});
    content(1, "video", "v1", {});
    content(3, "article", "a3", {"out", "in"});
    content(2, "article", "a2", {"out", "off"});
    content(5, "article", "a5", {});
    EXPECT_THAT(idsOf(Manager::DBGetAllRichContents()), ElementsAre(3, 5, 1, 4));
    catalogServices().isRTL = [] { return true; };
    EXPECT_THAT(idsOf(Manager::DBGetAllRichContents()), ElementsAre(5, 3, 4, 1));
}

TEST_F(ContentQueriesTest, PositionsInTheLoadedList) {
    content(1, "article", "a", {});
    content(2, "article", "b", {});
    EXPECT_EQ(Manager::getRichContentByIndex(0), std::nullopt);
    auto& manager = ContentManager::main();
    manager.loadedContent = Manager::DBGetAllRichContents();
    EXPECT_EQ(Manager::richContentIndexById(2), 1u);
    EXPECT_EQ(Manager::richContentIndexById(9), std::nullopt);
    EXPECT_EQ(idOf(Manager::getRichContentByIndex(1)), 2);
    EXPECT_EQ(Manager::getRichContentByIndex(-1), std::nullopt);
    EXPECT_EQ(Manager::getRichContentByIndex(2), std::nullopt);
    EXPECT_EQ(idOf(Manager::DBGetRichContentByID(1, &db())), 1);
    EXPECT_EQ(Manager::DBGetRichContentByID(7), std::nullopt);
}

TEST_F(ContentQueriesTest, TitleWordsNarrowTheContents) {
    content(1, "article", "Summer salads with feta", {});
    content(2, "article", "Summer drinks", {});
    content(3, "article", "Winter soups", {});
    content(4, "article", "Summer salads with tuna", {});
    EXPECT_EQ(idOf(Manager::richContentWithTitle("SUMMER-salads and tuna")), 4);
    EXPECT_EQ(idOf(Manager::richContentWithTitle("summer drinks")), 2);
    // The second word matches nothing and a third follows: the first word's first content.
    EXPECT_EQ(idOf(Manager::richContentWithTitle("summer pizza extra")), 1);
    EXPECT_EQ(Manager::richContentWithTitle("summer pizza"), std::nullopt);
    for (const char* text : {"and summer", "+ summer", " summer", "-summer"}) {
        EXPECT_EQ(Manager::richContentWithTitle(text), std::nullopt) << text;
    }
}

TEST_F(ContentQueriesTest, TitleIndexNeedsTheContentInTheList) {
    content(1, "article", "Shown", {"in"});
    content(2, "article", "Hidden", {"out"});
    ContentManager::main().loadedContent = Manager::DBGetAllRichContents();
    EXPECT_EQ(Manager::richContentIndexWithContentTitle("shown"), 0u);
    EXPECT_EQ(Manager::richContentIndexWithContentTitle("hidden"), std::nullopt);
}

TEST_F(ContentQueriesTest, ContentsOfAProductOncePerEntry) {
    content(1, "article", "twice", {"in", "in"});
    content(2, "video", "once", {"in"});
    std::vector<std::int64_t> ids;
    for (const auto& c : Manager::getRichContentsByProduct(*db().object<Product>(db::Value("in")))) ids.push_back(c.contentId());
    EXPECT_THAT(ids, ElementsAre(1, 1, 2));
}

TEST_F(ContentQueriesTest, ResetKeepsASurvivingFocus) {
    content(1, "article", "a", {});
    content(2, "article", "b", {});
    auto delegate = std::make_shared<RecordingDelegate>();
    auto& manager = ContentManager::main();
    manager.delegate = delegate;
    manager.focusedContent = Manager::DBGetRichContentByID(2);
    manager.resetIfNeeded();
    EXPECT_EQ(idOf(manager.focusedContent), 2);
    EXPECT_EQ(manager.loadedContent->count(), 2u);

    db().write([&] { db().remove(*db().object<Content>(db::Value(2))); });
    manager.resetIfNeeded();
    EXPECT_EQ(manager.focusedContent, std::nullopt);
    EXPECT_THAT(delegate->calls, ElementsAre(2, 1));
}

}  // namespace
}  // namespace kartova
