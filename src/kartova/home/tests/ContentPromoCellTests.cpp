#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/home/cells/ContentPromoCell.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

/// What the pages report to the screen holding the cell.
class ContentPromoRecorder : public RichContentViewDelegate {
public:
    void scrollShelfFromRichContent(const std::vector<Product>&, const std::string& titleText, ShelfScrollVector) override {
        calls.push_back("page " + titleText);
    }
    void openFullSize() override { calls.push_back("open"); }
    void closeRichContent() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

/// A screen with one content cell across its top.
class ContentPromoHost : public ui::ViewController {
public:
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        cell = ui::View::make<ContentPromoCell>();
        cell->moveToHost(*this);
        view().addSubview(cell);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        cell->setFrame({0, 100, view().bounds().width(), 300});
        cell->layoutIfNeeded();
    }
    std::shared_ptr<ContentPromoCell> cell;
};

class ContentPromoCellTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 4;
        const auto file = makeTempDir("catalogue") / "catalogue.kdb";
        test::writeSharedCatalogue(spec, file);
        Manager::platformRealmConfigurator(file);
        for (const auto& [id, title] : std::vector<std::pair<int, std::string>>{{1, "Soups"}, {2, "Farm"}, {3, "Breakfast"}}) {
            addContent(id, title);
        }
        ContentManager::main().loadedContent.reset();
        ContentManager::main().focusedContent.reset();
        recorder = std::make_shared<ContentPromoRecorder>();
    }
    void TearDown() override {
        ContentManager::main().loadedContent.reset();
        ContentManager::main().focusedContent.reset();
        BrenmoorScreenTest::TearDown();
    }

    // Each content shows an available product, so turning to it moves its host's shelf.
    static void addContent(std::int64_t id, const std::string& title) {
        auto catalogue = db::Database::open();
        const auto product = catalogue->objects("Product")
                                 .filter("ANY productVariants.productVariantInventoryAvailable == true")
                                 .first()
                                 .get<std::string>("productId");
        catalogue->write([&] {
            catalogue->create("Content",
                              {{"contentId", id},
                               {"contentType", "article"},
                               {"contentTitle", title},
                               {"contentProducts", Json::array({{{"contentProductId", id * 100},
                                                                 {"contentProduct", {{"productId", product}}},
                                                                 {"contentProductOrder", 0}}})}},
                              db::UpdatePolicy::modified);
        });
    }

    std::shared_ptr<ContentPromoHost> showCell() {
        auto host = show(std::make_shared<ContentPromoHost>());
        host->cell->setDelegate(recorder);
        settle();
        return host;
    }

    static std::string titleOf(const ContentPromoCell& cell) { return cell.richContentView->topBar->titleLabel->text(); }

    std::shared_ptr<ContentPromoRecorder> recorder;
};

TEST_F(ContentPromoCellTest, ShowsTheContentsTurnsWithASwipeAndReportsToItsScreen) {
    auto host = showCell();
    auto& cell = *host->cell;
    EXPECT_EQ(titleOf(cell), "Soups");
    EXPECT_EQ(cell.contentId, 1);
    EXPECT_EQ(cell.richContentView->analyticsContext->screen, AnalyticsEvent::Screen::homepage);
    EXPECT_EQ(cell.richContentView->parent(), host.get());

    const auto frame = cell.convertRectTo(cell.bounds(), nullptr);
    const double y = frame.origin.y + frame.height() / 2;
    touch().fling(ui::Point{frame.maxX() - 20, y}, ui::Point{frame.minX() + 20, y});
    settle(3);  // the pager decelerates onto the next page
    EXPECT_EQ(titleOf(cell), "Farm");
    EXPECT_EQ(cell.contentId, 2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"page Farm"}));

    // A content without a body hides the maximise button; a tap on the page asks to open it.
    EXPECT_EQ(cell.richContentView->topBar->maximizeMinimizeButton->alpha(), 0);
    touch().tap(*cell.richContentView->getCurrentRichContentView()->imageView);
    touch().tap(*cell.richContentView->topBar->closeButton);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"page Farm", "open", "close"}));
}

TEST_F(ContentPromoCellTest, ASecondSetupKeepsOnePagesViewFittedToTheContainer) {
    auto host = showCell();
    auto& cell = *host->cell;
    const auto pages = cell.richContentView;
    cell.contentContainerView->setFrame({0, 0, 200, 150});
    cell.setupUI();
    EXPECT_EQ(cell.richContentView, pages);
    EXPECT_EQ(cell.contentContainerView->subviews().size(), 1u);
    EXPECT_EQ(pages->view().frame(), (ui::Rect{0, 0, 200, 150}));
    EXPECT_EQ(host->children().size(), 1u);
}

TEST_F(ContentPromoCellTest, SetupDataPicksTheContentToShow) {
    struct Case {
        const char* data;
        const char* title;
        std::int64_t contentId;
    };
    // Each case starts on the first content.
    const std::vector<Case> cases{
        {"3", "Breakfast", 3},
        {R"({"content_id": 2})", "Farm", 2},
        {"9", "Soups", 9},                     // not there (yet): stays asked for
        {R"({"content_id": "2"})", "Soups", 1},  // not a number
        {R"({"id": 2})", "Soups", 1},
        {"null", "Soups", 1},
    };
    auto host = showCell();
    auto& cell = *host->cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        cell.richContentView->richContentScrollToIndex(1);
        cell.contentId = 1;
        cell.setupData(Json::parse(c.data));
        EXPECT_EQ(titleOf(cell), c.title);
        EXPECT_EQ(cell.contentId, c.contentId);
    }
}

TEST_F(ContentPromoCellTest, PlayFindsAContentThatArrivedAfterItWasAskedFor) {
    auto host = showCell();
    auto& cell = *host->cell;
    cell.setupData(Json(4));
    EXPECT_EQ(titleOf(cell), "Soups");
    addContent(4, "Lunch boxes");
    ContentManager::main().loadedContent.reset();
    cell.play();
    settle();  // the pages go to it a main-queue turn later
    EXPECT_EQ(titleOf(cell), "Lunch boxes");
    EXPECT_EQ(cell.contentId, 4);
    cell.stop();
    EXPECT_EQ(titleOf(cell), "Lunch boxes");
}

TEST_F(ContentPromoCellTest, TheCellsPagesLeaveTheScreenWithIt) {
    auto host = showCell();
    std::weak_ptr<RichContentViewController> pages = host->cell->richContentView;
    host->cell->removeFromSuperview();
    host->cell.reset();
    EXPECT_TRUE(host->children().empty());
    EXPECT_TRUE(pages.expired());
}

}  // namespace
}  // namespace kartova::test
