#include "kartova/profile/ProfileCardScreens.hpp"

#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <vector>

namespace kartova {
namespace {

/// Three saved cards as the payment cards carousel shows them, the first one active.
class CreditCardCellsScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "CreditCardCellsScreen"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::fromHex("#F4F4F6").value_or(ui::Color::white()));
        struct Sample {
            const char* type;
            const char* lastDigits;
            const char* expiry;
        };
        const bool he = Utilities::isRTL();
        const std::vector<Sample> samples{{"Visa", "4821", he ? "תוקף 09/28" : "Expires 09/28"},
                                          {"MasterCard", "5307", he ? "תוקף 03/27" : "Expires 03/27"},
                                          {"IsraCard", "1190", he ? "תוקף 11/29" : "Expires 11/29"}};
        for (const auto& sample : samples) {
            UserCreditCard card;
            card.set("id", static_cast<std::int64_t>(cells.size() + 1));
            card.set("type", std::optional<std::string>(sample.type));
            card.set("lastDigits", std::optional<std::string>(sample.lastDigits));
            card.set("cardExpirationDate", std::optional<std::string>(sample.expiry));
            cards.push_back(std::move(card));
        }
    }

    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const auto bounds = view().bounds();
        const ui::Float width = bounds.width() - 48;
        const ui::Float height = width * 0.6;
        ui::Float y = view().safeAreaInsets().top + 24;
        if (!cells.empty()) return;
        // The cells are made at their size: a card lays out once, as the carousel makes it.
        for (std::size_t i = 0; i < cards.size(); ++i) {
            auto cell = ui::View::make<CreditCardCell>(ui::Rect{24, y, width, height});
            cell->checkMarkWithAnimation = false;
            cell->setupCell(CreditCardCellViewModel(cards[i], false));
            cell->setState(i == 0 ? CreditCardState::active : CreditCardState::inactive);
            view().addSubview(cell);
            cells.push_back(cell);
            y += height + 20;
        }
    }

    std::vector<std::shared_ptr<CreditCardCell>> cells;
    std::vector<UserCreditCard> cards;
};

}  // namespace

void registerProfileCardScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Profile", "CreditCardCell", ui::ScreenRegistry::factoryOf<CreditCardCellsScreen>());
}

}  // namespace kartova
