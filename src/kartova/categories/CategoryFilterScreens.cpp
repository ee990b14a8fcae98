#include "kartova/categories/CategoryFilterScreens.hpp"

#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/cells/FilterClearCell.hpp"
#include "kartova/categories/cells/FilterLeafCell.hpp"
#include "kartova/categories/cells/FilterMainCell.hpp"
#include "kartova/categories/cells/LogoCategoryCell.hpp"
#include "kartova/categories/cells/ShelfCategoryCell.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/categories/views/FilterScaleView.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/Outlets.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

using FilterScreensKind = FilterAttributeType::Kind;

// A small filter tree as the query engine builds it: colours with two of three picked, one
// value no product has any more, a brand range with one brand, and a price range.
struct FilterScreensSample {
    // The attribute's and the range's names, and the colours, in the reader's language.
    static const char* text(const char* english, const char* hebrew) { return Utilities::isRTL() ? hebrew : english; }
    FilterNode root = std::make_shared<AbstractFilterCategory>("Main", FilterAttributeType::plain(FilterScreensKind::main),
                                                               "1", nullptr, 0);
    std::shared_ptr<GroupFilterCategory> colour =
        std::make_shared<GroupFilterCategory>(text("Colour", "צבע"), FilterAttributeType::plain(FilterScreensKind::group), "col",
                                              nullptr, 1);
    // The brands the catalogue groups by their first letters, in the reader's alphabet.
    std::shared_ptr<TwoLevelsFilterCategory> brands = std::make_shared<TwoLevelsFilterCategory>(
        text("A-C", "א-ג"), FilterAttributeType::plain(FilterScreensKind::twoLevels), "A-C", nullptr, 2);
    std::shared_ptr<ScaleFilterCategory> price = std::make_shared<ScaleFilterCategory>(
        text("Price", "מחיר"), FilterAttributeType::plain(FilterScreensKind::scale), "Price", nullptr, 3, 9.99, 20.01);
    std::vector<std::shared_ptr<SimpleFilterCategory>> colours;

    FilterScreensSample() {
        for (const auto* name : {text("Red", "אדום"), text("Blue", "כחול"), text("Green", "ירוק"), text("Violet", "סגול")}) {
            auto value = std::make_shared<SimpleFilterCategory>(
                name, FilterAttributeType::withText(FilterScreensKind::attribute, name), name, nullptr, 0);
            colour->addFilterValue(value);
            colours.push_back(value);
        }
        colours[0]->_IsSelected = true;
        colours[1]->_IsSelected = true;
        colours[3]->_isAvaileble = false;
        for (const auto* name : {text("Acme", "אביב"), text("Bolt", "גלעד")}) {
            brands->addFilterValue(std::make_shared<SimpleFilterCategory>(name, FilterAttributeType::brand(name), name,
                                                                          nullptr, 0));
        }
        price->filterValueCategory = std::make_shared<SimpleFilterCategory>(
            "", FilterAttributeType::price(9.99, 20.01), "PriceSelector", nullptr, 0);
        price->filterValueCategory->_IsSelected = true;
        // Named as the range view names the range the shopper chose.
        price->updateFilterValue(12, 19);
        root->setFilterValues({colour, brands, price});
    }
};

// The filter cells one under the other, as the browser's grid shows them in its two columns.
class FilterCellsGallery : public ui::ViewController {
public:
    const char* typeName() const override { return "FilterCellsGallery"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        const auto addCell = [this](const std::shared_ptr<ui::View>& cell, ui::Rect frame) {
            cell->setFrame(frame);
            view().addSubview(cell);
            cells_.push_back(cell);
        };
        // Two columns over the screen's width, as the filter grid lays its cells out.
        constexpr ui::Float left = 12;
        const ui::Float width = std::floor((view().bounds().size.width - 3 * left) / 2);
        const ui::Float right = 2 * left + width;
        ui::Float y = 70;
        const auto mainCell = [&](const CategoryViewProtocol::Node& node, ui::Float x, bool group) {
            auto cell = group ? ui::View::make<FilterGroupCell>() : ui::View::make<FilterMainCell>();
            addCell(cell, {x, y, width, 60});
            cell->setCategory(node);
        };
        mainCell(sample_.colour, left, true);
        mainCell(sample_.price, right, false);
        y += 72;
        mainCell(sample_.brands, left, false);
        y += 72;
        for (std::size_t i = 0; i < sample_.colour->filterValues.size(); ++i) {
            const auto& node = sample_.colour->filterValues[i];
            const auto x = i % 2 == 0 ? left : right;
            if (std::dynamic_pointer_cast<ClearAllFilterCategory>(node)) {
                auto cell = ui::View::make<FilterClearCell>();
                addCell(cell, {x, y, width, 44});
                cell->setCategory(node);
            } else {
                auto cell = ui::View::make<FilterLeafCell>();
                addCell(cell, {x, y, width, 44});
                cell->setCategory(node);
            }
            if (i % 2 == 1) y += 56;
        }
    }

private:
    FilterScreensSample sample_;
    std::vector<std::shared_ptr<ui::View>> cells_;
};

// The range page of a price filter with a chosen range.
class FilterScaleGallery : public ui::ViewController {
public:
    const char* typeName() const override { return "FilterScaleGallery"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        page = FilterScaleView::instanceFromNib();
        page->setFrame({0, 80, view().bounds().size.width, 160});
        view().addSubview(page);
        outlets().add("FilterScaleGallery", "page", page);
        page->setCategory(sample_.price);
    }

    std::shared_ptr<FilterScaleView> page;

private:
    FilterScreensSample sample_;
};

// The first level of the catalogue as the browser's tiles: the virtual promotions and
// favourites tiles, then the root's categories by order (a logo tile for a logo category).
class CategoryTilesGallery : public ui::ViewController {
public:
    const char* typeName() const override { return "CategoryTilesGallery"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
    }

    // The catalogue is there once the screen is prepared, which may come after its view loads.
    void viewWillAppear(bool animated) override {
        ui::ViewController::viewWillAppear(animated);
        if (!tiles_.empty()) return;
        const auto root = Manager::DBGetRootCategory();
        std::vector<CategoryViewProtocol::Node> nodes = {std::make_shared<PromotionCategory>(root)};
        auto favourites = std::make_shared<FavoritesCategory>(root);
        favourites->virtualCategoryId = FavoritesCategory::kVirtualIdPrefix + root.categoryId();
        nodes.push_back(favourites);
        for (const auto& row : root.sortedChildren()) {
            if (nodes.size() >= 12) break;
            if (row.categoryViewType() == 1) {
                nodes.push_back(std::make_shared<LogoCategory>(row));
            } else if (row.categoryViewType() == 0) {
                nodes.push_back(std::make_shared<ShelfCategory>(row));
            }
        }
        // Two tiles a row, each half the screen wide as the browser lays out a level (a narrower
        // tile cuts a longer name), the first where the reader starts; the sample keeps its own
        // height, so the page is filled.
        constexpr ui::Float height = 110;
        const ui::Float across = view().bounds().width() > 0 ? view().bounds().width() : ui::Screen::main().bounds().width();
        const ui::Float width = across * 0.5;
        const bool rightToLeft = Utilities::isRTL();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const ui::Float column = static_cast<ui::Float>(i % 2);
            const ui::Float x = rightToLeft ? across - width - column * width : column * width;
            const ui::Rect frame{x, 70 + static_cast<ui::Float>(i / 2) * height, width, height};
            const auto& node = nodes[i];
            if (std::dynamic_pointer_cast<LogoCategory>(node)) {
                auto tile = ui::View::make<LogoCategoryCell>(frame);
                view().addSubview(tile);
                tile->clearCell();
                tile->category = node;
                if (const auto retailer = Manager::DBGetSourceByName(node->categoryName())) {
                    tile->setImagesForMultiRetailer(*retailer);
                }
                tiles_.push_back(tile);
                continue;
            }
            auto tile = ui::View::make<ShelfCategoryCell>(frame);
            view().addSubview(tile);
            tile->clearCell();
            tile->category = node;
            tile->avalibleCategory = true;
            tile->setCategoryName();
            tile->setImagesForCategories();
            tile->setAccessibilityIdentifier(static_cast<std::int64_t>(i));
            tiles_.push_back(tile);
        }
    }

private:
    std::vector<std::shared_ptr<ui::View>> tiles_;
};

}  // namespace

void registerCategoryFilterScreens(ui::ScreenRegistry& registry) {
    FilterMainCell::registerNibs(registry);
    FilterScaleView::registerNib(registry);
    registry.registerScreen("Categories", "FilterCells", ui::ScreenRegistry::factoryOf<FilterCellsGallery>());
    registry.registerScreen("Categories", "FilterScaleView", ui::ScreenRegistry::factoryOf<FilterScaleGallery>());
    registry.registerScreen("Categories", "CategoryTiles", ui::ScreenRegistry::factoryOf<CategoryTilesGallery>());
}

}  // namespace kartova
