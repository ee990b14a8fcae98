#include "kartova/checkout/popups/CheckoutCardScreens.hpp"

#include "capture/CaptureDevice.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/popups/CheckoutPopupScreens.hpp"
#include "kartova/checkout/popups/PurchaseAddressesPopupView.hpp"
#include "kartova/checkout/popups/PurchaseCreditCardPopupView.hpp"
#include "kartova/checkout/popups/PurchaseGiftCardsReaderPopupView.hpp"
#include "kartova/checkout/popups/PurchaseStoresPopupView.hpp"
#include "kartova/checkout/views/CheckoutGiftCards.hpp"
#include "kartova/checkout/views/DefaultPurchaseGiftCardCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "media/Authorization.hpp"
#include "objectdb/Database.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

std::shared_ptr<DefaultCheckoutDataModel> openCardsCheckout() {
    const auto& open = DefaultCheckoutManager::manager().purchaseArray;
    return open.empty() ? nullptr : open.front();
}

ui::Rect cardsPopupFrame(const ui::ViewController& page) {
    const auto size = const_cast<ui::ViewController&>(page).view().bounds().size;
    const ui::Float height = LayoutConstants::purchaseViewPopUpHeight();
    return {0, size.height - height, size.width, height};
}

}  // namespace

CheckoutCardPopupPage::CheckoutCardPopupPage(const char* name, Factory factory, bool docked, const char* titleKey)
    : name_(name), factory_(std::move(factory)), docked_(docked), titleKey_(titleKey) {}

void CheckoutCardPopupPage::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view().setBackgroundColor(docked_ ? ui::Color::black().withAlpha(0.3) : ui::Color::rgba(0.95, 0.95, 0.95));
    content = factory_(*this);
    if (content) view().addSubview(content);
    if (titleKey_) {
        titleLabel = ui::View::make<ui::Label>();
        titleLabel->setFont(ui::Font::boldSystem(17));
        titleLabel->setTextColor(ui::Color::black());
        ThemeBindings::set_text(*titleLabel, std::string(titleKey_));
        view().addSubview(titleLabel);
    }
}

void CheckoutCardPopupPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (!content) return;
    if (docked_) {
        content->setFrame(cardsPopupFrame(*this));
    } else {
        const auto width = view().bounds().size.width;
        const ui::Float height = dynamic_cast<DefaultPurchaseSliderCell*>(content.get()) ? DefaultPurchaseSliderCell::rowHeight : 84;
        content->setFrame({0, 120, width, height});
        if (titleLabel) {
            titleLabel->setFrame({16, 84, width - 32, 28});
            titleLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
        }
    }
}

void installCheckoutCardsSample(ui::ViewController& screen) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    std::vector<std::string> storeIds;
    if (const auto catalogue = db::Database::open()) {
        const auto stores = catalogue->objects<Store>();
        for (std::size_t i = 0; i < stores.count() && storeIds.size() < 3; ++i) storeIds.push_back(stores[i].storeId());
    }
    if (storeIds.empty()) storeIds.push_back("1");
    const std::string storeId = storeIds.front();
    localRealmWriterWithRealm([&](db::Database& database) {
        struct Sample {
            std::int64_t id;
            const char* name;
            const char* city;
            const char* street;
            const char* house;
            const char* location;
        };
        // The address cards show the name and a map of the place; a Hebrew reader's addresses are
        // written in Hebrew.
        const bool hebrew = Utilities::isRTL();
        const Sample english[] = {{501, "Home", "Haifa", "Herzl", "12", "POINT(32.8143 34.9956)"},
                                  {502, "Work", "Tel Aviv", "Dizengoff", "101", "POINT(32.0800 34.7740)"},
                                  {503, "Parents", "Holon", "Sokolov", "7", "POINT(32.0158 34.7795)"}};
        const Sample translated[] = {{501, "בית", "חיפה", "הרצל", "12", "POINT(32.8143 34.9956)"},
                                     {502, "עבודה", "תל אביב", "דיזנגוף", "101", "POINT(32.0800 34.7740)"},
                                     {503, "הורים", "חולון", "סוקולוב", "7", "POINT(32.0158 34.7795)"}};
        for (const auto& sample : hebrew ? translated : english) {
            auto address = UserAddress(database.create("UserAddress",
                                                       {{"addressId", sample.id}, {"name", sample.name},
                                                        {"city", sample.city}, {"street", sample.street}, {"house", sample.house},
                                                        {"location", sample.location}, {"storeId", storeId},
                                                        {"isDeliveryAvailable", true}},
                                                       db::UpdatePolicy::all));
            auto record = *user;
            if (record.addresses().count() < 3) record.addresses().append(address);
        }
        for (const auto& [id, name, digits] : {std::tuple{7001, "Visa", "4242"}, std::tuple{7002, "Mastercard", "5100"}}) {
            auto card = UserCreditCard(database.create(
                "UserCreditCard", {{"id", id}, {"name", name}, {"type", name}, {"lastDigits", digits}}, db::UpdatePolicy::all));
            auto record = *user;
            if (record.creditCards().count() < 2) record.creditCards().append(card);
        }
        auto record = *user;
        auto active = record.active();
        if (!active) {
            record.setLink("active", database.create("ActiveUserSection", Json::object()));
            active = record.active();
        }
        active->set("address", std::int64_t{501});
        active->set("creditCard", std::int64_t{7001});
        if (record.getFavoriteStores().count() == 0) {
            for (const auto& id : storeIds) {
                auto favourite =
                    FavoriteStore(database.create("FavoriteStore", {{"favoriteStoreID", id}}, db::UpdatePolicy::all));
                record.getFavoriteStores().append(favourite);
                if (id == storeId) record.setLink("favoriteStore", favourite);
            }
        }
    });
    const auto checkout = installTimeslotsSampleCheckout();
    checkout->shippingDetails->activeAddress = UserAddress::getAddress(501);
    checkout->creditCard = ActivationUtility::findActive<UserCreditCard>();
    screen.view();
    if (auto* page = dynamic_cast<CheckoutCardPopupPage*>(&screen); page && page->content) {
        if (auto* hosting = dynamic_cast<CheckoutPopupLifecycle*>(page->content.get())) hosting->popupWillOpen();
    }
}

void installCheckoutSliderSample(ui::ViewController& screen) {
    const auto checkout = installTimeslotsSampleCheckout();
    auto store = checkout->getCheckoutRealm();
    const auto catalogue = db::Database::open();
    if (!store || !catalogue) return;
    const auto products =
        catalogue->objects<Product>().filter("productInventoryAvailable == true AND productIsActive == true");
    std::vector<DefaultCheckoutProduct> added;
    for (std::size_t i = 0; i < products.count() && added.size() < 4; ++i) {
        if (auto suggestion = DefaultCheckoutDataModel::createCheckoutProduct(products[i], *store)) {
            added.push_back(std::move(*suggestion));
        }
    }
    store->write([&] {
        for (auto& product : added) store->add(product);
    });
    checkout->setSliderProductsData();
    screen.view();
    if (auto* page = dynamic_cast<CheckoutCardPopupPage*>(&screen)) {
        if (auto* slider = dynamic_cast<DefaultPurchaseSliderCell*>(page->content.get())) slider->setProducts(checkout->sliderProducts);
    }
}

void registerCheckoutCardScreens(ui::ScreenRegistry& registry) {
    PurchaseAddressesPopupView::registerNib(registry);
    PurchaseStoresPopupView::registerNib(registry);
    PurchaseCreditCardPopupView::registerNib(registry);
    PurchaseGiftCardsReaderPopupView::registerNib(registry);
    DefaultPurchaseSliderProductCell::registerNib(registry);

    registry.registerScreen("Purchase", PurchaseAddressesPopupView::nibName, [] {
        return std::make_shared<CheckoutCardPopupPage>(
            "PurchaseAddressesPopupPage",
            [](CheckoutCardPopupPage& page) -> std::shared_ptr<ui::View> {
                PurchaseAddressesPopupView::Host host;
                host.checkout = openCardsCheckout;
                return ui::View::make<PurchaseAddressesPopupView>(cardsPopupFrame(page), std::move(host), &page);
            },
            true);
    });
    registry.registerScreen("Purchase", PurchaseStoresPopupView::nibName, [] {
        return std::make_shared<CheckoutCardPopupPage>(
            "PurchaseStoresPopupPage",
            [](CheckoutCardPopupPage& page) -> std::shared_ptr<ui::View> {
                return ui::View::make<PurchaseStoresPopupView>(cardsPopupFrame(page), PurchaseStoresPopupView::Host{}, &page);
            },
            true);
    });
    registry.registerScreen("Purchase", PurchaseCreditCardPopupView::nibName, [] {
        return std::make_shared<CheckoutCardPopupPage>(
            "PurchaseCreditCardPopupPage",
            [](CheckoutCardPopupPage& page) -> std::shared_ptr<ui::View> {
                PurchaseCreditCardPopupView::Host host;
                host.checkout = openCardsCheckout;
                return ui::View::make<PurchaseCreditCardPopupView>(cardsPopupFrame(page), std::move(host), &page);
            },
            true);
    });
    registry.registerScreen("Purchase", PurchaseGiftCardsReaderPopupView::nibName, [] {
        return std::make_shared<CheckoutCardPopupPage>(
            "PurchaseGiftCardsReaderPopupPage",
            [](CheckoutCardPopupPage& page) -> std::shared_ptr<ui::View> {
                PurchaseGiftCardsReaderPopupView::Host host;
                host.detectedCode = [](CheckoutCardReaderTarget, const std::string& code) {
                    return applyGiftCardNumber(openCardsCheckout().get(), code);
                };
                return ui::View::make<PurchaseGiftCardsReaderPopupView>(cardsPopupFrame(page), std::move(host));
            },
            true);
    });
    registry.registerScreen("Purchase", DefaultPurchaseGiftCardCell::reuseIdentifier, [] {
        return std::make_shared<CheckoutCardPopupPage>(
            "GiftCardRowPage",
            [](CheckoutCardPopupPage&) -> std::shared_ptr<ui::View> {
                auto row = ui::View::make<DefaultPurchaseGiftCardCell>();
                row->host.setGiftCard = [](const std::string& number) {
                    return applyGiftCardNumber(openCardsCheckout().get(), number);
                };
                return row;
            },
            false, PurchaseLocalized::addGiftCardHeader);
    });
    registry.registerScreen("Purchase", DefaultPurchaseSliderCell::reuseIdentifier, [] {
        return std::make_shared<CheckoutCardPopupPage>(
            "SuggestedProductsRowPage",
            [](CheckoutCardPopupPage&) -> std::shared_ptr<ui::View> { return ui::View::make<DefaultPurchaseSliderCell>(); },
            false, PurchaseLocalized::SliderCell::sliderSectionHeader);
    });
    registry.registerFixture("Purchase", PurchaseAddressesPopupView::nibName, installCheckoutCardsSample);
    registry.registerFixture("Purchase", PurchaseStoresPopupView::nibName, installCheckoutCardsSample);
    registry.registerFixture("Purchase", PurchaseCreditCardPopupView::nibName, installCheckoutCardsSample);
    registry.registerFixture("Purchase", PurchaseGiftCardsReaderPopupView::nibName, [](ui::ViewController& screen) {
        media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
        installTimeslotsSampleCheckout();
        screen.view();
        if (auto* page = dynamic_cast<CheckoutCardPopupPage*>(&screen); page && page->content) {
            if (auto* reader = dynamic_cast<PurchaseGiftCardsReaderPopupView*>(page->content.get())) {
                reader->barCodeView->initAV();
                reader->popupWillOpen();
                // Once the popup has started its camera (queued), a gift card's code is held up to it.
                std::weak_ptr<BarcodeReaderView> weakReader = reader->barCodeView;
                dispatch::MainQueue::shared().async([weakReader] {
                    const auto view = weakReader.lock();
                    const auto camera = capture::CaptureDevice::defaultDevice(media::MediaType::video);
                    if (!view || !camera) return;
                    const auto size = view->bounds().size;
                    const auto scale = ui::Screen::main().scale();
                    camera->show(capture::pictureOfPrintedCode("GC48201937", int(size.width * scale), int(size.height * scale)));
                });
            }
        }
    });
    registry.registerFixture("Purchase", DefaultPurchaseGiftCardCell::reuseIdentifier,
                             [](ui::ViewController& screen) { installTimeslotsSampleCheckout(), screen.view(); });
}

}  // namespace kartova
