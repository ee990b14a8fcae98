#include "kartova/shelf/strip/ShelfStripScreens.hpp"

#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelf/strip/ShelfIndicatorView.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace kartova {
namespace {

constexpr std::size_t kShelfStripPreviewProducts = 12;

// The strip on a screen of its own: the shelf's background, the strip at the shelf's height and
// the position indicator above it, centred on the third product.
class ShelfScrollViewPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "ShelfScrollViewPreview"; }
    void viewDidLoad() override {
        view().setBackgroundColor(ui::Color::white());
        const ui::Float width = view().bounds().size.width;
        const ui::Float height = view().bounds().size.height;
        indicator = ui::View::make<ShelfIndicatorView>(ui::Rect{0.278 * width, 0.2 * height, 0.444 * width, 1});
        view().addSubview(indicator);
        // The shelf screen gives the strip about a third of the screen: its centre tile at full size.
        strip = ui::View::make<ShelfScrollView>(ui::Rect{0, 0.25 * height, width, 0.324 * height});
        view().addSubview(strip);
        strip->shelfIndicatorDelegate = indicator.get();
        data_.setProducts(std::make_shared<ShelfProvider>(ShelfProviderType::Category, firstProducts(), std::nullopt,
                                                          nullptr, std::nullopt, "", ""),
                          false);
        strip->setup(data_);
        strip->scrollToIndex(std::min(2, strip->productCount() - 1), false, false, 0);
        strip->setContentOffset(strip->contentOffset());
    }
    ~ShelfScrollViewPreview() override {
        if (strip) strip->shelfIndicatorDelegate = nullptr;
    }

    std::shared_ptr<ShelfScrollView> strip;
    std::shared_ptr<ShelfIndicatorView> indicator;

private:
    static std::vector<Product> firstProducts() {
        std::vector<Product> products;
        auto database = db::Database::open();
        if (!database) return products;
        for (const auto& product : database->objects<Product>()) products.push_back(product);
        std::stable_sort(products.begin(), products.end(),
                         [](const Product& a, const Product& b) { return a.productRank() < b.productRank(); });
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
