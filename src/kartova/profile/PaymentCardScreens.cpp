#include "kartova/profile/PaymentCardScreens.hpp"

#include "kartova/api/RecordSerialization.hpp"
#include "kartova/profile/CreditCardPopupView.hpp"
#include "kartova/profile/CreditCardView.hpp"
#include "kartova/profile/PopUpContainerView.hpp"
#include "kartova/keys/ThemeKeysCreditCardPopup.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"

#include <algorithm>

namespace kartova {

namespace {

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
        other->paymeanTypeImage()->setImage(Utilities::getImage("EmptyTopCardTypeImage"));
    }
    std::shared_ptr<CreditCardView> card;
    std::shared_ptr<CreditCardView> other;
};

// The card form in the popup container, as the payment cards page opens it.
class CreditCardPopupPage : public ui::ViewController, public PopUpDelegate {
public:
    explicit CreditCardPopupPage(bool stored) : stored_(stored) {}
    const char* typeName() const override { return "CreditCardPopupPage"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (container) return;
        std::optional<Json> json;
        if (stored_) {
            const auto cards = installPaymentCardSamples(1);
            if (!cards.empty()) json = toDictionary(cards.front());
        }
        form = CreditCardPopupView::initCreditCardPopupView(json);
        if (!form) return;
        container = ui::View::make<PopUpContainerView>(nullptr, this, form);
        container->delegate = this;
        container->setFrame(view().bounds());
        view().addSubview(container);
        container->animateIn();
    }
    void checkForChanges() override {}

    std::shared_ptr<CreditCardPopupView> form;
    std::shared_ptr<PopUpContainerView> container;

private:
    bool stored_;
};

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

void registerPaymentCardScreens(ui::ScreenRegistry& registry) {
    CreditCardPopupView::registerNib(registry);
    registry.registerScreen("Profile", "CreditCardView", [] { return std::make_shared<CreditCardViewsPage>(); });
    registry.registerScreen("Profile", "CreditCardPopupView", [] { return std::make_shared<CreditCardPopupPage>(false); });
    registry.registerScreen("Profile", "CreditCardPopupView.Stored",
                            [] { return std::make_shared<CreditCardPopupPage>(true); });
}

}  // namespace kartova
