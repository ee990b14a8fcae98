#include "kartova/profile/PaymentCardScreens.hpp"

#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "kartova/profile/CreditCardPopupView.hpp"
#include "kartova/profile/CreditCardView.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/keys/ThemeKeysCreditCardPopup.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "render/ImageContext.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/Path.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kartova {

namespace {

constexpr const char* kCardsTitle = "Profile.BottomBarTitle.CreditCard";
constexpr const char* kStoresTitle = "Profile.BottomBarTitle.AdditionalAddresses";

struct CardSample {
    std::int64_t id;
    const char* name;
    const char* hebrewName;
    const char* lastDigits;
    const char* type;
    const char* expiry;
};

constexpr CardSample kCardSamples[] = {
    {9101, "Everyday card", "\u05DB\u05E8\u05D8\u05D9\u05E1 \u05E8\u05D0\u05E9\u05D9", "4242", "Visa", "08/28"},
    {9102, "Family card", "\u05DB\u05E8\u05D8\u05D9\u05E1 \u05DE\u05E9\u05E4\u05D7\u05EA\u05D9", "5100", "MasterCard", "11/27"},
    {9103, "Work card", "\u05DB\u05E8\u05D8\u05D9\u05E1 \u05E2\u05D1\u05D5\u05D3\u05D4", "3344", "IsraCard", "03/29"},
};

// The type picture of a payment means that is not a card: cash paid to the courier, a banknote
// with a coin on it over the means' name, drawn at three times its size so the view never blows
// it up.
std::shared_ptr<const ui::Image> cashOnDeliveryPicture() {
    const bool he = Utilities::isRTL();
    render::ImageContext canvas({240, 150}, false, 3);
    auto& context = canvas.context();
    const auto green = ui::Color::rgb255(11, 110, 79);
    const auto light = ui::Color::rgb255(62, 150, 116);
    const auto paper = ui::Color::rgb255(233, 244, 239);
    context.fillPath(ui::Path::roundedRect({40, 14, 160, 80}, 10), green);
    context.strokePath(ui::Path::roundedRect({48, 22, 144, 64}, 6), paper, 1.5);
    context.fillPath(ui::Path::ovalIn({98, 32, 44, 44}), light);
    for (const ui::Float x : {62.0, 178.0}) context.fillPath(ui::Path::ovalIn({x - 5, 49, 10, 10}), light);
    ui::TextDrawStyle sign;
    sign.font = ui::Font::boldSystem(26);
    sign.color = paper;
    sign.alignment = ui::TextAlignment::center;
    context.drawText(ui::AttributedString("\u20AA"), {98, 32, 44, 44}, sign);
    const auto gold = ui::Color::rgb255(244, 163, 0);
    context.fillPath(ui::Path::ovalIn({170, 66, 40, 40}), ui::Color::rgb255(214, 136, 0));
    context.fillPath(ui::Path::ovalIn({174, 70, 32, 32}), gold);
    ui::TextDrawStyle name;
    name.font = ui::Font::boldSystem(19);
    name.color = ui::Color::rgb255(29, 37, 33);
    name.alignment = ui::TextAlignment::center;
    name.rightToLeft = he;
    context.drawText(ui::AttributedString(he ? "\u05DE\u05D6\u05D5\u05DE\u05DF \u05DC\u05E9\u05DC\u05D9\u05D7" : "Cash on delivery"),
                     {0, 112, 240, 30}, name);
    return canvas.image();
}

// The small card views of two payment means: a saved card over its brand's picture, and another
// payment means in its framed look.
class CreditCardViewsPage : public ui::ViewController {
public:
    const char* typeName() const override { return "CreditCardViewsPage"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
        const ui::Float width = view().bounds().width() - 48;
        const ui::Float height = width * 54 / 85.6;
        card = ui::View::make<CreditCardView>(ui::Rect{24, 100, width, height});
        card->padding = 8;
        card->updateData("XXXX XXXX XXXX 4242", Utilities::isRTL() ? "\u05D3\u05E0\u05D4 \u05DC\u05D5\u05D9" : "Dana Levi",
                         "Visa");
        view().addSubview(card);
        card->layoutIfNeeded();
        // A page that shows the view gives it its brand's picture.
        card->backgroundImageView()->setImage(
            ResourceManager::shared().UIImageBy(keys::theme::CreditCardPopupScreen::Images::visa, true));
        other = ui::View::make<CreditCardView>(ui::Rect{24, 140 + height, width, height});
        other->isCreditCard = false;
        view().addSubview(other);
        other->layoutIfNeeded();
        other->paymeanTypeImage()->setImage(cashOnDeliveryPicture());
    }
    std::shared_ptr<CreditCardView> card;
    std::shared_ptr<CreditCardView> other;
};

// An account page as the profile screen shows it: under the tab's title, in the lower part of the
// screen, as wide as the screen.
class ProfilePageFrame : public ui::ViewController {
public:
    ProfilePageFrame(const char* name, const char* titleKey, std::shared_ptr<ui::ViewController> page)
        : page(std::move(page)), name_(name), titleKey_(titleKey) {}
    const char* typeName() const override { return name_; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
        title = ui::View::make<ui::Label>();
        title->setTextColor(ui::Color::black());
        ThemeBindings::set_text(*title, std::string(titleKey_));
        title->setFont(ui::Font::boldSystem(28));
        title->setTextAlignment(ui::TextAlignment::natural);
        view().addSubview(title);
        addChild(page);
        page->view().setAutoresizingMask(ui::autoresizingNone);
        view().addSubview(page->view().shared_from_this());
        page->didMoveToParent(this);
        layoutPage();
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        layoutPage();
    }
    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<ui::Label> title;

private:
    void layoutPage() {
        const auto size = view().bounds().size;
        const ui::Float top = view().safeAreaInsets().top;
        title->setFrame({24, top + 24, size.width - 48, 40});
        // The tab bar keeps the bottom; the cards take the height a card of their width needs.
        const ui::Float height = std::round(size.width * 1.05);
        const ui::Float y = std::max<ui::Float>(top + 88, (size.height - height) / 2 + 24);
        const ui::Rect frame{0, y, size.width, std::min(height, size.height - y - 24)};
        if (page->view().frame() != frame) page->view().setFrame(frame);
    }
    const char* name_;
    const char* titleKey_;
};

std::shared_ptr<ProfilePageFrame> framed(const char* name, const char* titleKey, std::shared_ptr<ui::ViewController> page) {
    return std::make_shared<ProfilePageFrame>(name, titleKey, std::move(page));
}

CreditCardViewController* cardsPageOf(ui::ViewController& screen) {
    auto* frame = dynamic_cast<ProfilePageFrame*>(&screen);
    return frame ? dynamic_cast<CreditCardViewController*>(frame->page.get()) : nullptr;
}

// The card form as the shopper meets it: the add button of the payment cards page, or a stored
// card opened through the layer's card entry.
class CreditCardFormOpener : public ProfilePageFrame {
public:
    explicit CreditCardFormOpener(bool stored)
        : ProfilePageFrame("CreditCardsPage", kCardsTitle, std::make_shared<CreditCardViewController>()), stored_(stored) {}
    void viewDidAppear(bool animated) override {
        ProfilePageFrame::viewDidAppear(animated);
        auto* page = cardsPageOf(*this);
        if (opened_ || !page) return;
        opened_ = true;
        const auto layer = DefaultProfileCustomizationLayer::active();
        if (!layer) return;
        const auto cards = page->creditCards();
        layer->addCreditCardAction(*page, stored_ && !cards.empty() ? std::optional(cards.front()) : std::nullopt);
    }

private:
    bool stored_;
    bool opened_ = false;
};

void clearPaymentCards() {
    if (const auto user = Manager::DBGetCurrentUser(true)) {
        localRealmWriter([&] { user->creditCards().removeAll(); });
    }
}

}  // namespace

std::vector<UserCreditCard> installPaymentCardSamples(int count) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return {};
    const bool hebrew = Utilities::isRTL();
    const auto samples = std::min<int>(count, static_cast<int>(std::size(kCardSamples)));
    localRealmWriterWithRealm([&](db::Database& database) {
        auto record = *user;
        for (int i = 0; i < samples; ++i) {
            const auto& sample = kCardSamples[i];
            auto card = UserCreditCard(database.create("UserCreditCard",
                                                       {{"id", sample.id},
                                                        {"name", hebrew ? sample.hebrewName : sample.name},
                                                        {"cardToken", "tok-" + std::to_string(sample.id)},
                                                        {"cardExpirationDate", sample.expiry},
                                                        {"lastDigits", sample.lastDigits},
                                                        {"type", sample.type}},
                                                       db::UpdatePolicy::all));
            bool listed = false;
            for (const auto& held : record.creditCards()) listed = listed || held.id() == sample.id;
            if (!listed) record.creditCards().append(card);
        }
        if (!record.active()) record.setLink("active", database.create("ActiveUserSection", Json::object()));
        if (samples > 1) record.active()->set("creditCard", kCardSamples[1].id);
    });
    std::vector<UserCreditCard> cards;
    if (const auto fresh = Manager::DBGetCurrentUser(false)) {
        for (const auto& card : fresh->creditCards()) cards.push_back(card);
    }
    return cards;
}

void registerPaymentCardScreens(ui::ScreenRegistry& registry) { CreditCardPopupView::registerNib(registry); }

void registerPaymentCardSampleScreens(ui::ScreenRegistry& registry) {
    registerPaymentCardScreens(registry);
    registry.registerScreen("Profile", "CreditCardView", [] { return std::make_shared<CreditCardViewsPage>(); });

    registry.registerScreen("Profile", CreditCardViewController::kIdentifier,
                            [] { return framed("CreditCardsPage", kCardsTitle, std::make_shared<CreditCardViewController>()); });
    registry.registerFixture("Profile", CreditCardViewController::kIdentifier,
                             [](ui::ViewController&) { installPaymentCardSamples(3); });
    registry.registerScreen("Profile", std::string(CreditCardViewController::kIdentifier) + ".Empty",
                            [] { return framed("CreditCardsPage", kCardsTitle, std::make_shared<CreditCardViewController>()); });
    registry.registerFixture("Profile", std::string(CreditCardViewController::kIdentifier) + ".Empty",
                             [](ui::ViewController&) { clearPaymentCards(); });

    for (const bool stored : {false, true}) {
        const std::string name = stored ? "CreditCardPopupView.Stored" : "CreditCardPopupView";
        registry.registerScreen("Profile", name, [stored] { return std::make_shared<CreditCardFormOpener>(stored); });
        registry.registerFixture("Profile", name, [](ui::ViewController&) { installPaymentCardSamples(3); });
    }

    // The favourite stores page; its fixture (which needs a catalogue) comes with the gallery.
    registry.registerScreen("Profile", AdditionalAddressViewController::kIdentifier,
                            [] { return framed("FavouriteStoresPage", kStoresTitle, std::make_shared<AdditionalAddressViewController>()); });
    registry.registerScreen("Profile", std::string(AdditionalAddressViewController::kIdentifier) + ".Empty",
                            [] { return framed("FavouriteStoresPage", kStoresTitle, std::make_shared<AdditionalAddressViewController>()); });
}

}  // namespace kartova
