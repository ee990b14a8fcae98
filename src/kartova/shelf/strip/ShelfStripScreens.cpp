#include "kartova/shelf/strip/ShelfStripScreens.hpp"

#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

constexpr std::size_t kShelfStripPreviewProducts = 12;
constexpr std::size_t kShelfStripPreviewMinimum = 4;

// The strip on a screen of its own: the shelf's background and the strip at the shelf's height,
// centred on the third product of one aisle, of those a shopper can buy (one she cannot is drawn
// grey, which only the shelf's price line would explain).
class ShelfScrollViewPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "ShelfScrollViewPreview"; }
    void viewDidLoad() override {
        view().setBackgroundColor(ui::Color::white());
        const ui::Float width = view().bounds().size.width;
        const ui::Float height = view().bounds().size.height;
        // The shelf screen gives the strip about a third of the screen: its centre tile at full size.
        strip = ui::View::make<ShelfScrollView>(ui::Rect{0, 0.25 * height, width, 0.324 * height});
        view().addSubview(strip);
        data_.setProducts(std::make_shared<ShelfProvider>(ShelfProviderType::Category, firstProducts(), std::nullopt,
                                                          nullptr, std::nullopt, "", ""),
                          false);
        strip->setup(data_);
        strip->scrollToIndex(std::min(2, strip->productCount() - 1), false, false, 0);
        strip->setContentOffset(strip->contentOffset());
    }
    std::shared_ptr<ShelfScrollView> strip;

private:
    static std::vector<Product> firstProducts() {
        std::vector<Product> products;
        auto database = db::Database::open();
        if (!database) return products;
        for (const auto& product : database->objects<Product>()) {
            if (product.productIsActive() && product.productInventoryAvailable()) products.push_back(product);
        }
        std::stable_sort(products.begin(), products.end(),
                         [](const Product& a, const Product& b) { return a.productRank() < b.productRank(); });
        // A shelf holds one aisle: the fullest one, by rank, when it has enough to fill the strip.
        std::map<std::string, std::vector<Product>> aisles;
        std::vector<std::string> order;
        for (const auto& product : products) {
            const auto aisle = product.productCategory();
            if (!aisle) continue;
            auto& shelf = aisles[aisle->categoryId()];
            if (shelf.empty()) order.push_back(aisle->categoryId());
            shelf.push_back(product);
        }
        const std::vector<Product>* fullest = nullptr;
        for (const auto& id : order) {
            if (!fullest || aisles[id].size() > fullest->size()) fullest = &aisles[id];
        }
        if (fullest && fullest->size() >= kShelfStripPreviewMinimum) products = *fullest;
        if (products.size() > kShelfStripPreviewProducts) products.resize(kShelfStripPreviewProducts);
        return products;
    }

    ShelfViewControllerDataManager data_;
};

}  // namespace

void registerShelfStripScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "ShelfScrollView", ui::ScreenRegistry::factoryOf<ShelfScrollViewPreview>());
}

}  // namespace kartova
