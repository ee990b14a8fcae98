#include "kartova/elements/reusable/CarouselScreens.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <array>
#include <string>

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
    int numberOfItems() override { return static_cast<int>(kCarouselPreviewProducts.size()); }
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& view, int index) override {
        auto cell = view.dequeueReusableCell("product", index);
        if (auto card = std::dynamic_pointer_cast<CarouselPreviewCard>(cell)) {
            const auto& product = kCarouselPreviewProducts[static_cast<std::size_t>(index) % kCarouselPreviewProducts.size()];
            card->name->setText(carouselPreviewName(product));
            card->price->setText(std::string("₪ ") + product.price);
            // The samples have no packshots: each card shows what a product without one shows.
            card->picture->setImage(Manager::getProductPlaceHolder(false));
        }
        return cell;
    }
    std::optional<std::string> scaledScrollTopLabelText(int index) override {
        if (index < 0 || index >= numberOfItems()) return std::nullopt;
        return std::string(carouselPreviewName(kCarouselPreviewProducts[static_cast<std::size_t>(index)]));
    }
    bool shouldDisableDeleteButton() override { return false; }
    bool shouldDisableAddButton() override { return true; }

    std::shared_ptr<ScalledView> carousel;

private:
    bool loaded_ = false;
};

}  // namespace

void registerCarouselScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Elements", "ScalledView", ui::ScreenRegistry::factoryOf<ScalledViewPreview>());
}

}  // namespace kartova
