#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/cells/LogoCategoryCell.hpp"
#include "kartova/categories/cells/ShelfCategoryCell.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/tests/ShelfTestCategory.hpp"


#include "objectdb/Database.hpp"
#include "support/LoopbackServer.hpp"
#include "support/SourceDir.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/StackView.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

// A category node whose pictures are a given list, handed over when asked.
class PicturedCategory : public ShelfTestCategory {
public:
    PicturedCategory(std::string id, std::vector<ImagePair> pairs) : ShelfTestCategory(std::move(id)), pairs_(std::move(pairs)) {}
    void imagesShelf(ImagesCallback success) const override {
        ++asked;
        if (holdAnswer) {
            held = std::move(success);
            return;
        }
        success(pairs_);
    }
    bool holdAnswer = false;
    mutable int asked = 0;
    mutable ImagesCallback held;
    const std::vector<ImagePair>& pairs() const { return pairs_; }

private:
    std::vector<ImagePair> pairs_;
};

std::string tilePng(int side) {
    const auto bytes = ui::Image::filled({static_cast<double>(side), static_cast<double>(side)}, {0, 0.5, 0, 1})->pngData();
    return {bytes.begin(), bytes.end()};
}

class CategoryTiles : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        placeholder = Manager::getProductPlaceHolder(false);
        for (const int side : {20, 30, 40}) {
            test::Reply reply;
            reply.body = tilePng(side);
            reply.contentType = "image/png";
            server.on("GET", "/p" + std::to_string(side) + ".png", reply);
        }
    }

    CategoryViewProtocol::ImagePair pair(int side) const {
        return {server.url("/p" + std::to_string(side) + ".png"), server.url("/s.png")};
    }

    std::shared_ptr<ShelfCategoryCell> tile(const CategoryViewProtocol::Node& node) {
        auto cell = ui::View::make<ShelfCategoryCell>(ui::Rect{20, 100, 120, 110});
        window().addSubview(cell);
        cell->clearCell();
        cell->category = node;
        cell->setCategoryName();
        cell->setImagesForCategories();
        return cell;
    }

    std::vector<std::shared_ptr<ui::ImageView>> pictures(const ShelfCategoryCell& cell) {
        std::vector<std::shared_ptr<ui::ImageView>> views;
        for (const auto& view : cell.viewWithImages->arrangedSubviews()) {
            views.push_back(std::dynamic_pointer_cast<ui::ImageView>(view));
        }
        return views;
    }
    // The pixel width of each picture once `downloads` pictures arrived: 0 for an empty view,
    // -1 for the placeholder.
    std::vector<int> sides(const ShelfCategoryCell& cell, std::size_t downloads) {
        const auto sideOf = [this](const std::shared_ptr<const ui::Image>& image) {
            if (!image) return 0;
            if (image == placeholder) return -1;
            return static_cast<int>(image->size().width * image->scale() + 0.5);
        };
        runUntil([&] {
            std::size_t loaded = 0;
            for (const auto& view : pictures(cell)) loaded += sideOf(view->image()) > 0;
            return loaded >= downloads;
        }, 10);
        drain();
        std::vector<int> result;
        for (const auto& view : pictures(cell)) result.push_back(sideOf(view->image()));
        return result;
    }

    std::shared_ptr<const ui::Image> placeholder;

    test::LoopbackServer server;
};

TEST_F(CategoryTiles, TileGeometry) {
    auto cell = ui::View::make<ShelfCategoryCell>(ui::Rect{0, 0, 120, 110});
    EXPECT_EQ(cell->imageSize, (ui::Size{40, 40}));
    ASSERT_NE(cell->title, nullptr);
    EXPECT_EQ(cell->title->frame(), (ui::Rect{0, 0, 120, 25}));
    EXPECT_EQ(cell->viewWithImages->frame(), (ui::Rect{0, 25, 120, 85}));
    const auto views = pictures(*cell);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0]->transform().a, 0.65);
    EXPECT_EQ(views[1]->transform().a, 0.95);
    EXPECT_EQ(views[2]->transform().a, 0.65);
    for (const auto& view : views) EXPECT_NE(view->image(), nullptr);  // the product placeholder
}

TEST_F(CategoryTiles, PicturesTakeTheirPlacesByCount) {
    struct Case {
        std::vector<int> given;
        bool hebrew;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {{20}, false, {0, 20, 0}},
        {{20, 30}, false, {20, 30, 0}},
        {{20, 30}, true, {20, 30, 0}},
        {{20, 30, 40}, false, {20, 30, 40}},
        {{20, 30, 40}, true, {40, 30, 20}},
        {{}, false, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.given) + (c.hebrew ? " he" : ""));
        speak(c.hebrew ? "he" : "en");
        std::vector<CategoryViewProtocol::ImagePair> pairs;
        for (const int side : c.given) pairs.push_back(pair(side));
        auto cell = tile(std::make_shared<PicturedCategory>("7", pairs));
        EXPECT_EQ(sides(*cell, c.given.size()), c.shown);
    }
}

TEST_F(CategoryTiles, PairWithoutShadowLeavesItsViewEmpty) {
    auto cell = tile(std::make_shared<PicturedCategory>(
        "7", std::vector<CategoryViewProtocol::ImagePair>{pair(20), {server.url("/p30.png"), std::nullopt}, pair(40)}));
    EXPECT_EQ(sides(*cell, 2), (std::vector<int>{20, 0, 40}));
}

TEST_F(CategoryTiles, LateAnswerForAnotherCategoryIsDropped) {
    auto first = std::make_shared<PicturedCategory>("7", std::vector<CategoryViewProtocol::ImagePair>{pair(20)});
    first->holdAnswer = true;
    auto cell = tile(first);
    // Reused for another category before the first one's pictures are known.
    auto second = std::make_shared<PicturedCategory>("8", std::vector<CategoryViewProtocol::ImagePair>{});
    cell->clearCell();
    cell->category = second;
    cell->setImagesForCategories();
    ASSERT_TRUE(first->held);
    // Taken out of the category: the held answer keeps the category it was asked for.
    const auto answer = std::move(first->held);
    first->held = nullptr;
    answer(first->pairs());
    drain();
    EXPECT_EQ(server.count("/p20.png"), 0u);
    EXPECT_EQ(sides(*cell, 0), (std::vector<int>{-1, -1, -1}));
}

TEST_F(CategoryTiles, FailedDownloadShowsThePlaceholder) {
    auto cell = tile(std::make_shared<PicturedCategory>(
        "7", std::vector<CategoryViewProtocol::ImagePair>{{server.url("/missing.png"), server.url("/s.png")}}));
    ASSERT_TRUE(runUntil([&] { return server.count("/missing.png") == 1; }, 10));
    EXPECT_TRUE(runUntil([&] { return pictures(*cell)[1]->image() == placeholder; }, 10));
    EXPECT_EQ(pictures(*cell)[0]->image(), nullptr);
}

TEST_F(CategoryTiles, AccessibilityIdentifiersAndSelection) {
    auto cell = tile(std::make_shared<PicturedCategory>("7", std::vector<CategoryViewProtocol::ImagePair>{}));
    cell->setAccessibilityIdentifier(4);
    EXPECT_EQ(cell->title->accessibilityIdentifier(), "shelfCategory_4_title");
    EXPECT_EQ(cell->viewWithImages->accessibilityIdentifier(), "shelfCategory_4_viewWithImages");
    EXPECT_EQ(cell->title->text(), "Category 7");

    auto& resources = ResourceManager::shared();
    cell->setSelected(true);
    EXPECT_EQ(cell->title->backgroundColor(),
              resources.UIColorBy("Shelf.Categories.Cells.Category.SelectedCatLabelBackgroundColor"));
    cell->setSelected(false);
    EXPECT_EQ(cell->title->backgroundColor(), resources.UIColorBy("Shelf.Categories.Cells.Category.CatLabelBackgroundColor"));
    EXPECT_EQ(cell->title->textColor(), resources.UIColorBy("Shelf.Categories.Cells.Category.CatNameTextColor"));
}

TEST_F(CategoryTiles, LogoTileGeometryAndClearing) {
    auto cell = ui::View::make<LogoCategoryCell>(ui::Rect{0, 0, 108, 100});
    EXPECT_EQ(cell->imageSize, (ui::Size{25, 25}));
    const auto logo = cell->createImage({25, 50 - 12.5, 58, 25}, std::nullopt);
    cell->viewWithImages->addSubview(logo);
    EXPECT_EQ(logo->frame(), (ui::Rect{25, 37.5, 58, 25}));
    EXPECT_NE(logo->image(), nullptr);  // the placeholder, nothing to load
    // The tile reuses its image view.
    EXPECT_EQ(cell->createImage({0, 0, 10, 10}, std::nullopt), logo);
    cell->clearCell();
    EXPECT_TRUE(cell->viewWithImages->subviews().empty());
    EXPECT_EQ(cell->title->superview(), cell->contentView().get());
    cell->clearCell();  // nothing left to clear
    EXPECT_TRUE(cell->viewWithImages->subviews().empty());
}

TEST_F(CategoryTiles, ImageSeriesTitleFollowsSelection) {
    auto cell = ui::View::make<ImageSeriesCategoryCell>(ui::Rect{0, 0, 120, 110});
    auto& resources = ResourceManager::shared();
    EXPECT_EQ(cell->viewWithImages->frame(), (ui::Rect{0, 25, 120, 85}));
    cell->setSelected(true);
    EXPECT_EQ(cell->title->backgroundColor(),
              resources.UIColorBy("Shelf.Categories.Cells.Category.SelectedCatLabelBackgroundColor"));
    EXPECT_EQ(cell->title->textColor(), resources.UIColorBy("Shelf.Categories.Cells.Category.SelectedCatNameTextColor"));
    EXPECT_NE(resources.UIColorBy("Shelf.Categories.Cells.Category.SelectedCatNameTextColor"),
              resources.UIColorBy("Shelf.Categories.Cells.Category.CatNameTextColor"));
    cell->setSelected(false);
    EXPECT_EQ(cell->title->backgroundColor(), resources.UIColorBy("Shelf.Categories.Cells.Category.CatLabelBackgroundColor"));
    EXPECT_EQ(cell->title->textColor(), resources.UIColorBy("Shelf.Categories.Cells.Category.CatNameTextColor"));
}

// A logo tile showing the club logo of a catalogue retailer.
class LogoTiles : public CategoryTiles {
protected:
    void SetUp() override {
        CategoryTiles::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        database = kartova::test::openDatabase();
        ASSERT_NE(database, nullptr);
    }
    void TearDown() override {
        database.reset();
        CategoryTiles::TearDown();
    }
    Retailer retailer(const std::string& logo) {
        db::Object object;
        database->write([&] {
            object = database->create("Retailer", Json{{"retailerId", 3}, {"retailerName", "Brenmoor Fresh"},
                                                       {"retailerClubLogo", logo}},
                                      db::UpdatePolicy::modified);
        });
        return Retailer(object);
    }
    std::shared_ptr<db::Database> database;
};

TEST_F(LogoTiles, LogoCentredWithSideMargins) {
    auto cell = ui::View::make<LogoCategoryCell>(ui::Rect{0, 0, 108, 100});
    window().addSubview(cell);
    cell->setImagesForMultiRetailer(retailer(server.url("/p40.png")));
    ASSERT_EQ(cell->viewWithImages->subviews().size(), 1u);
    const auto logo = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithImages->subviews()[0]);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->frame(), (ui::Rect{25, 37.5, 58, 25}));
    EXPECT_TRUE(runUntil([&] { return logo->image() && logo->image() != placeholder; }, 10));
    EXPECT_EQ(static_cast<int>(logo->image()->size().width * logo->image()->scale() + 0.5), 40);

    // The next use clears the tile and shows the new logo in one view.
    cell->clearCell();
    cell->setImagesForMultiRetailer(retailer("not an address"));
    ASSERT_EQ(cell->viewWithImages->subviews().size(), 1u);
    const auto again = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithImages->subviews()[0]);
    EXPECT_EQ(again->image(), placeholder);
    drain();
    EXPECT_EQ(server.count("/p40.png"), 1u);
}

TEST_F(LogoTiles, NameColourFollowsTheKindOfCategory) {
    const auto category = [this](const std::string& id, std::int64_t viewType) {
        db::Object object;
        database->write([&] {
            object = database->create("Categories", Json{{"categoryId", id}, {"categoryName", "Category " + id},
                                                         {"categoryViewType", viewType}},
                                      db::UpdatePolicy::modified);
        });
        return Categories(object);
    };
    Manager::defaultsSave(Json("#ff8800"), Platform::Data::SpecialPromoType::K_Color, DataStorageIdentificators::platform);
    auto& resources = ResourceManager::shared();
    const auto theme = [&](const char* key) { return resources.UIColorBy(std::string("Shelf.Categories.Cells.Category.") + key); };
    struct Case {
        const char* name;
        CategoryViewProtocol::Node node;
        bool selected;
        ui::Color colour;
    };
    const std::vector<Case> cases = {
        {"plain", std::make_shared<ShelfCategory>(category("5", 0)), false, theme("CatNameTextColor")},
        {"plain, selected", std::make_shared<ShelfCategory>(category("5", 0)), true, theme("SelectedCatNameTextColor")},
        {"promotion type, selected", std::make_shared<ShelfCategory>(category("6", -1000)), true,
         theme("SelectedPromotionCatNameTextColor")},
        {"special type", std::make_shared<ShelfCategory>(category("7", -3500)), false, ui::Color::rgb255(255, 136, 0)},
        {"special type too", std::make_shared<ShelfCategory>(category("8", -4000)), true, ui::Color::rgb255(255, 136, 0)},
        {"favourites", std::make_shared<FavoritesCategory>(category("9", 0)), false, theme("FavoriteNameTextColor")},
    };
    ASSERT_NE(theme("SelectedCatNameTextColor"), theme("SelectedPromotionCatNameTextColor"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = ui::View::make<ShelfCategoryCell>(ui::Rect{0, 0, 120, 110});
        cell->clearCell();
        cell->setSelected(c.selected);
        cell->category = c.node;
        cell->setCategoryName();
        EXPECT_EQ(cell->title->text(), c.node->categoryName());
        EXPECT_EQ(cell->title->textColor(), c.colour);
    }
}

TEST_F(LogoTiles, ASelectionAfterFillingGivesTheNameItsSelectedColour) {
    database->write([&] {
        database->create("Categories", Json{{"categoryId", "5"}, {"categoryName", "Dairy"}, {"categoryViewType", 0}},
                         db::UpdatePolicy::modified);
        database->create("Categories", Json{{"categoryId", "6"}, {"categoryName", "Deals"}, {"categoryViewType", -1000}},
                         db::UpdatePolicy::modified);
    });
    auto& resources = ResourceManager::shared();
    const auto theme = [&](const char* key) { return resources.UIColorBy(std::string("Shelf.Categories.Cells.Category.") + key); };
    struct Case {
        const char* id;
        const char* normal;
        const char* selected;
    };
    for (const auto& c : std::vector<Case>{{"5", "CatNameTextColor", "SelectedCatNameTextColor"},
                                           {"6", "PromotionCatNameTextColor", "SelectedPromotionCatNameTextColor"}}) {
        SCOPED_TRACE(c.id);
        const auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(std::string(c.id)));
        ASSERT_TRUE(row);
        auto cell = ui::View::make<ShelfCategoryCell>();
        cell->clearCell();
        cell->category = std::make_shared<ShelfCategory>(*row);
        cell->setCategoryName();
        ASSERT_EQ(cell->title->textColor(), theme(c.normal));
        // The level selects the tile after filling it, as the browser does for its chosen leaf.
        cell->setSelected(true);
        EXPECT_EQ(cell->title->textColor(), theme(c.selected));
        EXPECT_EQ(cell->title->backgroundColor(), theme("SelectedCatLabelBackgroundColor"));
        cell->setSelected(false);
        EXPECT_EQ(cell->title->textColor(), theme(c.normal));
    }
}

TEST_F(CategoryTiles, TheNameAndPicturesFollowTheSizeTheGridGives) {
    // Made with its default size, then given the grid's item size, as a level dequeues it.
    auto cell = ui::View::make<ShelfCategoryCell>();
    window().addSubview(cell);
    cell->setFrame({0, 100, 187, 92});
    cell->clearCell();
    const auto big = ui::Image::filled({400, 400}, ui::Color::white());
    for (const auto& view : pictures(*cell)) view->setImage(big);
    settle();
    EXPECT_EQ(cell->title->frame(), (ui::Rect{0, 0, 187, 25}));
    EXPECT_EQ(cell->viewWithImages->frame(), (ui::Rect{0, 25, 187, 67}));
    for (const auto& view : pictures(*cell)) {
        // Inside the tile, however large the picture.
        const auto box = view->convertRectTo(view->bounds(), cell.get());
        EXPECT_GE(box.minY(), 25 - 0.5);
        EXPECT_LE(box.maxY(), 92 + 0.5);
    }
    EXPECT_TRUE(cell->clipsToBounds());
}

}  // namespace
}  // namespace kartova
