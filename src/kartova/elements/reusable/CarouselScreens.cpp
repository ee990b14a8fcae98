#include "kartova/elements/reusable/CarouselScreens.hpp"

#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

struct CarouselPreviewProduct {
    const char* name;
    const char* hebrewName;
    const char* price;
};

constexpr std::array<CarouselPreviewProduct, 6> kCarouselPreviewProducts{{
    {"Whole milk 1 L", "חלב מלא 1 ליטר", "5.90"},
    {"Sourdough loaf", "כיכר מחמצת", "14.50"},
    {"Free-range eggs x12", "ביצי חופש 12 יחידות", "22.90"},
    {"Greek yoghurt 500 g", "יוגורט יווני 500 גרם", "9.80"},
    {"Olive oil 750 ml", "שמן זית 750 מ\"ל", "34.90"},
    {"Ground coffee 250 g", "קפה טחון 250 גרם", "27.00"},
}};

// The product's name in the reader's language.
const char* carouselPreviewName(const CarouselPreviewProduct& product) {
    return Utilities::isRTL() ? product.hebrewName : product.name;
}

// What a card shows: the name, the price and the address of the picture.
struct CarouselPreviewItem {
    std::string name;
    std::string price;
    std::string picture;
};

std::string carouselPreviewPrice(double amount) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", amount);
    return std::string("₪ ") + text.data();
}

// The catalogue's first available products with their pictures when one is installed; the
// samples, which have no packshots, otherwise.
std::vector<CarouselPreviewItem> carouselPreviewItems() {
    std::vector<CarouselPreviewItem> items;
    if (const auto database = db::Database::open()) {
        const auto products = database->objects<Product>().filter("productInventoryAvailable == true");
        for (std::size_t i = 0; i < products.count() && items.size() < kCarouselPreviewProducts.size(); ++i) {
            const auto product = products[i];
            const auto price = product.currentPrice();
            const auto urls = product.imageURL(1);
            if (!price || !urls || !urls->imageURL) continue;
            items.push_back({product.productName(), carouselPreviewPrice(*price), *urls->imageURL});
        }
    }
    if (!items.empty()) return items;
    for (const auto& product : kCarouselPreviewProducts) {
        items.push_back({carouselPreviewName(product), std::string("₪ ") + product.price, std::string()});
    }
    return items;
}

// A product-like card: picture, name and price on the theme's card colours.
class CarouselPreviewCard : public ReusebleCell {
public:
    CarouselPreviewCard() {
        using Card = keys::theme::BottomCardViews::AddressCard;
        const ui::Size size{240, 300};
        card = ui::View::make<ui::View>(ui::Rect{{0, 0}, size});
        ThemeBindings::setT_backgroundColor(*card, std::string(Card::addressCardBackgroundColor));
        card->layer().setCornerRadius(16);
        // The texts read in the language's direction.
        card->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                             : ui::SemanticContentAttribute::forceLeftToRight);
        ElementCustomization::setShadow(*card, keys::theme::BasketView::CartPickerView::minusButton);
        addSubview(card);
        picture = ui::View::make<ui::ImageView>(ui::Rect{20, 20, 200, 170});
        picture->setContentMode(ui::ContentMode::scaleAspectFit);
        picture->layer().setCornerRadius(12);
        card->addSubview(picture);
        name = ui::View::make<ui::Label>(ui::Rect{16, 204, 208, 44});
        name->setNumberOfLines(2);
        name->setTextAlignment(ui::TextAlignment::natural);
        ThemeBindings::set_font(*name, std::string(Card::addressCardNameLabelTextFont));
        ThemeBindings::set_textColor(*name, std::string(Card::addressCardNameLabelTextColor));
        card->addSubview(name);
        price = ui::View::make<ui::Label>(ui::Rect{16, 252, 208, 28});
        price->setTextAlignment(ui::TextAlignment::natural);
        ThemeBindings::set_font(*price, std::string(ProfileControllerTheme::plusButtonBottomSubLabelFont));
        ThemeBindings::set_textColor(*price, std::string(Card::topLabelTextColor));
        card->addSubview(price);
    }
    const char* typeName() const override { return "CarouselPreviewCard"; }
    void prepareForReuse() override {
        name->setText("");
        price->setText("");
    }
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> name;
    std::shared_ptr<ui::Label> price;
};

// A screen holding a scaled carousel of sample products with moving buttons.
class ScalledViewPreview : public ui::ViewController, public ScalledCollectionViewDelegate {
public:
    const char* typeName() const override { return "ScalledViewPreview"; }
    void viewDidLoad() override {
        items_ = carouselPreviewItems();
        view().setBackgroundColor(ui::Color::white());
        const ui::Float width = view().bounds().size.width;
        carousel = std::make_shared<ScalledView>(ui::Rect{0, 120, width, 420}, true, false);
        carousel->scalledLayout->configurator.itemSize = {240, 300};
        carousel->scalledLayout->configurator.itemMegaSize = {240, 300};
        carousel->collectionView->registerCell<CarouselPreviewCard>("product");
        carousel->delegate = this;
        view().addSubview(carousel);
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (loaded_) return;
        loaded_ = true;
        carousel->reloadData(false, false, true);
        carousel->collectionView->scrollToIndex(1, false, false, false);
        carousel->showButtons(false);
    }
    ~ScalledViewPreview() override {
        if (carousel) carousel->delegate = nullptr;
    }
    int numberOfItems() override { return static_cast<int>(items_.size()); }
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& view, int index) override {
        auto cell = view.dequeueReusableCell("product", index);
        if (auto card = std::dynamic_pointer_cast<CarouselPreviewCard>(cell); card && index >= 0 && index < numberOfItems()) {
            const auto& item = items_[static_cast<std::size_t>(index)];
            card->name->setText(item.name);
            card->price->setText(item.price);
            // The product's picture as the picture cache holds it; what a product without one
            // shows otherwise.
            auto picture = item.picture.empty() ? nullptr : KVImageDownloader::cache().object(item.picture);
            card->picture->setImage(picture ? std::move(picture) : Manager::getProductPlaceHolder(false));
        }
        return cell;
    }
    std::optional<std::string> scaledScrollTopLabelText(int index) override {
        if (index < 0 || index >= numberOfItems()) return std::nullopt;
        return items_[static_cast<std::size_t>(index)].name;
    }
    // Cards the shopper can add to and take from, so both buttons are drawn enabled.
    bool shouldDisableDeleteButton() override { return false; }
    bool shouldDisableAddButton() override { return false; }

    std::shared_ptr<ScalledView> carousel;

private:
    std::vector<CarouselPreviewItem> items_;
    bool loaded_ = false;
};

}  // namespace

void registerCarouselScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Elements", "ScalledView", ui::ScreenRegistry::factoryOf<ScalledViewPreview>());
}

}  // namespace kartova
