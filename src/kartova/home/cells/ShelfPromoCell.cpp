#include "kartova/home/cells/ShelfPromoCell.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/shelfparts/tile/LoyaltyPriceView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Predicate.hpp"
#include "objectdb/Results.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

// The share of the screen's height at which the strip's curve neither grows nor shrinks a tile.
constexpr ui::Float kStripScreenShare = 0.324;

ShelfProducts shelfPromoPersonalShelf() {
    if (auto shelf = Manager::DBGetPersonalShelf(false, std::nullopt)) return std::move(*shelf);
    return std::monostate{};
}

bool shelfPromoBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The stored category a link's "category" parameter names; none when the link names none, or
// names nothing usable.
std::optional<Categories> shelfPromoLinkedCategory(const std::map<std::string, std::string>& params) {
    const auto category = params.find("category");
    if (category == params.end() || category->second.empty() || category->second == "-1") return std::nullopt;
    return Manager::DBGetCategoryByPrimaryKey(db::Value(category->second));
}

}  // namespace

ShelfPromoCell::ShelfPromoCell() {
    using Theme = keys::theme::HomePage::ShelfPromoCell;
    auto& resources = ResourceManager::shared();
    nameTextColor = resources.UIColorBy(Theme::ProductNameColor);
    nameFont = resources.UIFontBy(Theme::ProductNameFont);
    brandTextColor = resources.UIColorBy(Theme::ProductBrandColor);
    brandFont = resources.UIFontBy(Theme::ProductBrandFont);

    topLabel = ui::View::make<ui::Label>();
    productNameLabel = ui::View::make<ui::Label>();
    productNameLabel->setNumberOfLines(2);
    productNameLabel->setTextAlignment(ui::TextAlignment::center);
    productPriceContainerView = ui::View::make<ui::View>();
    shelfView = ui::View::make<ShelfScrollView>();
    shelfFakeGesturesView = ui::View::make<ui::View>();
    for (const auto& view : {std::static_pointer_cast<ui::View>(topLabel), std::static_pointer_cast<ui::View>(shelfView),
                             std::static_pointer_cast<ui::View>(productNameLabel), productPriceContainerView,
                             shelfFakeGesturesView}) {
        contentView()->addSubview(view);
    }
    setUI();
}

ShelfPromoCell::~ShelfPromoCell() {
    if (shelfView) shelfView->shelfDelegate = nullptr;
}

void ShelfPromoCell::setUI() {
    initPriceView();
    shelfView->shelfDelegate = this;
    shelfView->setup(shelfData);
    shelfView->setBackgroundColor(ui::Color::clear());
    // Scrolling and tapping the strip go through the overlay.
    shelfFakeGesturesView->addGestureRecognizer(shelfView->panGestureRecognizer());
    shelfFakeGesturesView->addGestureRecognizer(shelfView->tapGesture());
    contentView()->bringSubviewToFront(shelfFakeGesturesView.get());
    using Theme = keys::theme::HomePage::ShelfPromoCell;
    ThemeBindings::set_text(*topLabel, std::string(keys::text::HomePage::ShelfPormoCell::topLabelText));
    ThemeBindings::set_textColor(*topLabel, std::string(Theme::TopLabelColor));
    ThemeBindings::set_font(*topLabel, std::string(Theme::TopLabelFont));
}

void ShelfPromoCell::initPriceView() {
    if (productPriceView) return;
    if (rawValue(ExtractedLogic::platformID()) == rawValue(PlatformId::halvessa)) {
        productPriceView = LoyaltyPriceView::initFromNib();
    } else {
        auto centred = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
        centred->setBottomDetailsMode(BottomDetailsMode::hidden());
        centred->updateBottomDetailsLabel();
        productPriceView = centred;
    }
    productPriceContainerView->addSubview(productPriceView);
    productPriceView->configure();
    productPriceContainerView->setBackgroundColor(ui::Color::clear());
}

void ShelfPromoCell::layoutSubviews() {
    KovaPromoCell::layoutSubviews();
    placeSubviews();
    if (fillPending_ && shelfView->bounds().size.width > 0) {
        fillPending_ = false;
        const auto settings = std::move(pendingSettings_);
        dispatch::MainQueue::shared().async([weak = std::weak_ptr<ui::View>(weak_from_this()), this, settings] {
            if (weak.lock()) setupCell(settings);
        });
    }
}

void ShelfPromoCell::placeSubviews() {
    // From the cell's own size: the content view follows it only at its next layout pass.
    const auto size = bounds().size;
    const ui::Float side = 16;
    topLabel->setFrame(ui::Rect{side, 8, size.width - 2 * side, 28});
    topLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    // The strip's curve draws its tiles at their own size in a strip of 0.324 of the screen's
    // height and grows them all in a taller one: at that height, as on the shelf, a side pack
    // reaches past the screen's edge by less than the margin of the name printed on it.
    const ui::Float stripTop = 40;
    const ui::Float screenHeight = ui::Screen::main().bounds().size.height;
    const ui::Float room = std::max<ui::Float>(0, size.height - 40 - 96);
    const ui::Float stripHeight = screenHeight > 0 ? std::min(room, std::round(kStripScreenShare * screenHeight)) : room;
    const auto stripFrame = ui::Rect{0, stripTop, size.width, stripHeight};
    // In a right-to-left language the strip is mirrored by a transform, under which a frame
    // means nothing: it is placed by its size and centre.
    if (shelfView->bounds().size != stripFrame.size || shelfView->center() != stripFrame.center()) {
        shelfView->setBounds({shelfView->bounds().origin, stripFrame.size});
        shelfView->setCenter(stripFrame.center());
    }
    shelfFakeGesturesView->setFrame(stripFrame);
    const ui::Float linesTop = stripTop + stripHeight + 6;
    productNameLabel->setFrame(ui::Rect{side, linesTop, size.width - 2 * side, 46});
    productPriceContainerView->setFrame(ui::Rect{side, linesTop + 48, size.width - 2 * side, 40});
    if (productPriceView) productPriceView->setFrame(productPriceContainerView->bounds());
}

void ShelfPromoCell::setupCell(const std::shared_ptr<HPShelfSectionSettings>& settings) {
    if (dataWasFetched) return;
    if (!isHomeCatalogueReady()) {
        productNameLabel->setText("");
        startLoading();
        return;
    }
    stopLoading();
    placeSubviews();
    if (shelfView->bounds().size.width <= 0) {
        // The strip measures its tiles from its size: it is filled once the cell has one.
        pendingSettings_ = settings;
        fillPending_ = true;
        return;
    }
    fillPending_ = false;
    pendingSettings_ = nullptr;
    std::optional<std::string> content;
    if (settings) {
        if (const auto first = settings->firstItem()) content = first->content;
    }
    if (aisleIdsPending_) return;
    // An aisle of a large catalogue takes the database a few frames to put in rank order: its
    // ids are read on another thread, and the strip is filled when they come.
    if (const auto params = content ? urlParams(*content) : std::nullopt) {
        if (const auto category = shelfPromoLinkedCategory(*params)) {
            readAisleIdsThenFill(category->getAvailableProducts(false));
            return;
        }
    }
    fillStrip(fetchAvailableProducts(content), std::nullopt);
}

void ShelfPromoCell::readAisleIdsThenFill(const db::Results<Product>& products) {
    aisleIdsPending_ = true;
    db::ThreadSafeReference<db::Results<Product>> reference(products);
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated)
        .async([weak = std::weak_ptr<ui::View>(weak_from_this()), this, reference] {
            std::vector<std::string> ids;
            std::optional<Manager::CatalogueStamp> readAt;
            if (const auto database = db::Database::open()) {
                // Taken before the read: a commit meanwhile leaves it stale, and the ids are looked up.
                readAt = Manager::catalogueStamp(*database);
                if (const auto resolved = reference.resolve()) ids = ShelfDataType::detectType(*resolved).productIds();
            }
            dispatch::MainQueue::shared().async([weak, this, ids = std::move(ids), readAt]() mutable {
                if (!weak.lock()) return;
                aisleIdsPending_ = false;
                // An aisle with nothing available shows the personal shelf, as a link that names none.
                if (ids.empty()) return fillStrip(shelfPromoPersonalShelf(), std::nullopt);
                fillStrip(std::move(ids), readAt);
            });
        });
}

void ShelfPromoCell::fillStrip(ShelfProducts products, const std::optional<Manager::CatalogueStamp>& readAt) {
    auto provider = std::make_shared<ShelfProvider>(ShelfProviderType::AlternativeProducts, std::move(products),
                                                    std::nullopt, nullptr, std::nullopt, "", "");
    provider->idsReadAt = readAt;
    shelfData.setProducts(provider, false);
    shelfView->reloadData(true);
    // The strip opens on its second product.
    shelfView->scrollToIndex(1, false, false, 0.3);
    shelfView->scrollToIndex(shelfView->centerProductIndex, false, false, 0.3);
    showCentreProduct();
    isFirstLaunch = false;
    dataWasFetched = true;
}

ShelfProducts ShelfPromoCell::fetchAvailableProducts(const std::optional<std::string>& content) {
    if (!content) return shelfPromoPersonalShelf();
    const auto params = urlParams(*content);
    if (!params) return shelfPromoPersonalShelf();
    if (params->count("category")) {
        const auto found = shelfPromoLinkedCategory(*params);
        if (!found) return shelfPromoPersonalShelf();
        auto products = found->getAvailableProducts(false);
        // Whether one is available, in stored order: counting them all reads an aisle of a large
        // catalogue on the main queue, and the strip counts its own set.
        if (!products.sorted(std::vector<db::SortDescriptor>{}).first()) return shelfPromoPersonalShelf();
        return products;
    }
    if (const auto listed = params->find("product"); listed != params->end()) {
        const auto ids = linkPieces(listed->second, ',');
        if (ids.empty()) return shelfPromoPersonalShelf();
        if (ids.size() == 1) {
            auto product = Manager::DBGetProductByID(ids.front());
            if (!product) return shelfPromoPersonalShelf();
            return std::vector<Product>{std::move(*product)};
        }
        auto products = Manager::DBGetSortedProductsByIDs(ids);
        if (products.empty()) return shelfPromoPersonalShelf();
        return products;
    }
    return shelfPromoPersonalShelf();
}

std::optional<Product> ShelfPromoCell::getCentralProduct() const {
    const auto index = shelfView->centerProductIndex;
    const auto count = shelfData.products ? static_cast<int>(shelfData.products->size()) : 0;
    if (index < 0 || index >= count) return std::nullopt;
    return shelfData.getProduct(index);
}

std::optional<ui::AttributedString> ShelfPromoCell::productNameText() const {
    const auto product = getCentralProduct();
    if (!product) return std::nullopt;
    const auto name = product->productName();
    auto second = product->productSecondTitle();
    if (shelfPromoBlank(second)) second = product->productBrand();
    ui::TextAttributes nameAttributes;
    nameAttributes.font = nameFont;
    nameAttributes.foregroundColor = nameTextColor;
    if (shelfPromoBlank(second)) return ui::AttributedString(name, nameAttributes);
    ui::AttributedString text(name + "\n" + second, nameAttributes);
    ui::TextAttributes brandAttributes;
    brandAttributes.font = brandFont;
    brandAttributes.foregroundColor = brandTextColor;
    text.addAttributes(brandAttributes, ui::TextRange{name.size() + 1, second.size()});
    return text;
}

void ShelfPromoCell::showCentreProduct() {
    const auto product = getCentralProduct();
    if (!product) return;
    if (previousCenterPrd && previousCenterPrd->productId() == product->productId()) return;
    if (productPriceView) {
        const bool customLabel = Manager::defaultsGetBool(Platform::Modules::K_Custom_Price_Label_Support,
                                                          DataStorageIdentificators::platform, false);
        auto symbol = CurrencySymbolType::after;
        if (customLabel) {
            symbol = CurrencySymbolType::hidden;
        } else if (const auto shelfLayer = std::dynamic_pointer_cast<ShelfCustomizationLayer>(
                       CustomizationLayer::current()->shelfCustomizationLayer())) {
            symbol = shelfLayer->priceCurrencySymbolType();
        }
        productPriceView->showProductPriceLabel(*product, symbol, true);
    }
    if (const auto text = productNameText()) {
        productNameLabel->setAttributedText(*text);
        if (productNameLabel->alpha() == 0) {
            const auto label = productNameLabel;
            ui::View::animate(0.3, [label] { label->setAlpha(1); });
        }
    } else {
        productNameLabel->setAlpha(0);
    }
    previousCenterPrd = product;
}

void ShelfPromoCell::shelfDidScroll(ShelfScrollView&) {
    showCentreProduct();
}

void ShelfPromoCell::shelfDidSelectProduct(const Product& product, ShelfScrollView& shelf) {
    if (delegate) delegate->homeCell(*this, shelf.centerProductIndex);
    if (const auto layer = DefaultHomePageCustomizationLayer::current()) {
        if (const auto& provider = layer->homePageActionProvider()) provider->performShelfSectionAction(product);
    }
}

}  // namespace kartova
