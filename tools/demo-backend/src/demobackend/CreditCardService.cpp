// Saved payment cards: GET "creditCards/validate" (optional query "cid") answers {"url"} of the
// card page, POST "creditCards" saves a card typed into the app's own form ({"firstName",
// "lastName", "cardNumber", "cvv", "expirationDate" "MM/yy", optional "idNumber"}; answers the
// saved card), DELETE "creditCards/<id>" removes a card. The card page ("/creditCards/page/<key>",
// what the app opens in a web view: a card entry form in the shopper's language, with the
// amount of the basket last priced) saves a demo card for the user who asked for it, or
// renews the card "cid" named, and moves on to the confirm page "/card/validation/confirm/success"
// ("/card/validation/confirm/fail" when the card is gone); each key opens the page once. Cards reach the app with the
// profile, in the SDK's record form ("id", "name", "cardToken", "cardExpirationDate",
// "lastDigits", "type", "createdAt", "updatedAt"); no card number is ever kept.
#include "demobackend/DemoBackend.hpp"
#include "demobackend/UserData.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>

namespace kartova::demo {

/// The card page's title as its address carries it, escaped.
constexpr std::string_view kPageTitleQuery = "Payment%20card";
namespace {

using namespace userdata;

constexpr const char* kConfirmSuccess = "/card/validation/confirm/success";
constexpr const char* kConfirmFail = "/card/validation/confirm/fail";

// `next`: the confirm page the card page moves on to, as the processor's pages do.
DemoResponse page(int status, std::string_view message, std::string_view next = {}) {
    DemoResponse response;
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    std::string head;
    if (!next.empty()) head = "<head><meta http-equiv=\"refresh\" content=\"0; url=" + std::string(next) + "\"></head>";
    response.body = "<!DOCTYPE html><html>" + head + "<body><p>" + std::string(message) + "</p></body></html>";
    return response;
}

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 12 to 19 digits whose check digit holds.
bool isCardNumber(const std::string& number) {
    if (number.size() < 12 || number.size() > 19 || !allDigits(number)) return false;
    int sum = 0;
    bool doubled = false;
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        int digit = *it - '0';
        if (doubled && (digit *= 2) > 9) digit -= 9;
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

bool isValidity(const std::string& text) {
    if (text.size() != 5 || text[2] != '/' || !allDigits(text.substr(0, 2)) || !allDigits(text.substr(3))) return false;
    const int month = std::stoi(text.substr(0, 2));
    return month >= 1 && month <= 12;
}

// The brand names the app knows, by the number's first digits.
std::string brandOf(const std::string& number) {
    const int two = std::stoi(number.substr(0, 2));
    if (number[0] == '4') return "Visa";
    if ((two >= 51 && two <= 55) || (two >= 22 && two <= 27)) return "MasterCard";
    if (two == 34 || two == 37) return "American";
    if (two == 36 || two == 38 || two == 30) return "diners";
    return "IsraCard";
}

class CreditCardService final : public Service {
public:
    std::string name() const override { return kCreditCards; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("GET", "creditCards/validate", Access::user, [this, &state](const DemoRequest& request) {
            std::optional<std::int64_t> cardId;
            if (const auto cid = request.queryValue("cid")) {
                cardId = integerOf(Json(*cid));
                if (!cardId) return DemoResponse::error(400, "\"cid\" must be a card id");
            }
            const auto host = request.header("Host");
            if (host.empty()) return DemoResponse::error(400, "Host header missing");
            // The page speaks the shopper's language: the one a caller asks in, else the one the
            // configuration has the application speak (its first language), as the app's backend
            // calls name none. Read before the account is locked: the state shares one lock.
            auto asked = request.header("Accept-Language");
            if (asked.empty()) asked = state.languages().value_or("en");
            const std::string language = asked.starts_with("he") ? "he" : "en";
            return withUser(state, request, [&](DemoUser& user) {
                if (cardId && !findById(section(user, kCreditCards), "id", *cardId)) {
                    return DemoResponse::error(404, "No such card");
                }
                const auto key = newKey(Visit{user.id, cardId, language});
                // A processor's address carries escaped query values: the app must load it as written.
                return DemoResponse::data(
                    Json{{"url", "http://" + host + "/creditCards/page/" + key + "?title=" + std::string(kPageTitleQuery)}});
            });
        });

        router.api("POST", "creditCards", Access::user, [this, &state](const DemoRequest& request) {
            const auto& body = request.json;
            if (!body.is_object()) return DemoResponse::error(400, "The body must be a JSON object");
            if (const auto key = notText(body, {"firstName", "lastName", "cardNumber", "cvv", "expirationDate", "idNumber"})) {
                return DemoResponse::error(400, "\"" + *key + "\" must be text");
            }
            const auto number = request.text("cardNumber");
            if (!isCardNumber(number)) return DemoResponse::error(422, "This card number is not valid");
            const auto cvv = request.text("cvv");
            if ((cvv.size() != 3 && cvv.size() != 4) || !allDigits(cvv)) {
                return DemoResponse::error(422, "The security code must be three or four digits");
            }
            const auto expiry = request.text("expirationDate");
            if (!isValidity(expiry)) return DemoResponse::error(422, "\"expirationDate\" must read MM/yy");
            const auto holder = request.text("firstName") + " " + request.text("lastName");
            return withUser(state, request, [&](DemoUser& user) {
                // Only the last digits and a token are kept, never the number or the code.
                auto& card = saveCard(user, nextId_++);
                card["name"] = holder;
                card["cardExpirationDate"] = expiry;
                card["lastDigits"] = number.substr(number.size() - 4);
                card["type"] = brandOf(number);
                return DemoResponse::data(card);
            });
        });

        router.api("DELETE", R"(creditCards/(\d+))", Access::user, [&state](const DemoRequest& request) {
            const auto id = idOf(request.captures.at(0));
            return withUser(state, request, [&](DemoUser& user) {
                if (!id || !removeById(section(user, kCreditCards), "id", *id)) return DemoResponse::error(404, "No such card");
                auto& active = activeOf(user);
                if (integerOf(active.value("creditCard", Json())) == id) active.erase("creditCard");
                return DemoResponse::data(Json::object());
            });
        });

        router.raw("GET", "/creditCards/page/([A-Za-z0-9]+)", [this, &state](const DemoRequest& request) {
            const auto visit = takeKey(request.captures.at(0));
            if (!visit) return page(404, "This page has expired.", kConfirmFail);
            bool saved = false;
            std::optional<std::string> amount;
            state.updateUser(visit->userId, [&](DemoUser& user) {
                if (const auto last = user.data.find(kLastPrice); last != user.data.end() && last->is_string()) {
                    amount = last->get<std::string>();
                }
                if (visit->cardId) {
                    auto* card = findById(section(user, kCreditCards), "id", *visit->cardId);
                    if (!card) return;
                    (*card)["updatedAt"] = timestamp();
                    saved = true;
                    return;
                }
                saveCard(user, nextId_++);
                saved = true;
            });
            if (!saved) return page(404, "This card is gone.", kConfirmFail);
            // The processor's form: it saves the card as soon as it opens and moves on to the
            // confirm page by itself, as the processor does once the shopper pays.
            DemoResponse form;
            form.contentType = "text/html; charset=utf-8";
            form.body = cardEntryPageHtml(visit->language, amount, kConfirmSuccess);
            return form;
        });

        // The processor's confirm pages, which the app recognises and does not show.
        router.raw("GET", kConfirmSuccess, [](const DemoRequest&) { return page(200, "Card confirmed."); });
        router.raw("GET", kConfirmFail, [](const DemoRequest&) { return page(200, "The card was not accepted."); });
    }

private:
    struct Visit {
        std::int64_t userId = 0;
        std::optional<std::int64_t> cardId;
        std::string language = "en";
    };

    std::string newKey(Visit visit) {
        static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::lock_guard lock(mutex_);
        std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
        std::string key;
        for (int i = 0; i < 32; ++i) key += alphabet[pick(random_)];
        visits_[key] = visit;
        return key;
    }

    std::optional<Visit> takeKey(const std::string& key) {
        std::lock_guard lock(mutex_);
        const auto it = visits_.find(key);
        if (it == visits_.end()) return std::nullopt;
        auto visit = it->second;
        visits_.erase(it);
        return visit;
    }

    std::atomic<std::int64_t> nextId_{9001};
    std::mutex mutex_;
    std::mt19937_64 random_{std::random_device{}()};
    std::map<std::string, Visit> visits_;
};

}  // namespace

namespace userdata {

Json& saveCard(DemoUser& user, std::int64_t id) {
    auto& cards = section(user, kCreditCards);
    const auto now = timestamp();
    auto digits = std::to_string((4242 + id) % 10000);
    digits.insert(0, 4 - digits.size(), '0');
    cards.push_back(Json{{"id", id},
                         {"name", "Card " + std::to_string(cards.size() + 1)},
                         {"cardToken", "tok-" + std::to_string(id)},
                         {"cardExpirationDate", "12/30"},
                         {"lastDigits", digits},
                         {"type", "VISA"},
                         {"createdAt", now},
                         {"updatedAt", now}});
    return cards.back();
}

}  // namespace userdata

std::string cardEntryPageHtml(const std::string& language, const std::optional<std::string>& amount, std::string_view next) {
    const bool hebrew = language == "he";
    struct Texts {
        const char *heading, *intro, *amountCaption, *number, *validity, *validityHint, *code, *codeHint, *holderId,
            *holderIdHint, *pay, *save, *secured;
    };
    static constexpr Texts english{"Secure card payment",
                                   "Brenmoor's orders are paid through this secure page.",
                                   "Amount to pay",
                                   "Card number",
                                   "Expiry date",
                                   "MM / YY",
                                   "Security code",
                                   "3 digits on the back",
                                   "Card holder's ID number",
                                   "9 digits",
                                   "Pay",
                                   "Save card",
                                   "Your card details travel encrypted and are never kept by the shop."};
    static constexpr Texts hebrewTexts{"תשלום מאובטח בכרטיס אשראי",
                                       "התשלום על הזמנות ברנמור מתבצע בעמוד מאובטח זה.",
                                       "סכום לתשלום",
                                       "מספר כרטיס",
                                       "תוקף",
                                       "חודש / שנה",
                                       "קוד אבטחה",
                                       "3 ספרות בגב הכרטיס",
                                       "תעודת זהות של בעל הכרטיס",
                                       "9 ספרות",
                                       "לתשלום",
                                       "שמירת כרטיס",
                                       "פרטי הכרטיס נשלחים מוצפנים ואינם נשמרים בחנות."};
    const Texts& t = hebrew ? hebrewTexts : english;
    // The shekel sign right before the figures in both languages, as the application writes amounts.
    const std::string money = amount ? "\u20AA" + *amount : std::string();
    std::string body = "<h1>" + std::string(t.heading) + "</h1><p>" + t.intro + "</p>";
    if (amount) body += "<h2>" + std::string(t.amountCaption) + ": " + money + "</h2>";
    body += "<form method=\"post\"><label>" + std::string(t.number) +
            "</label><input type=\"text\" inputmode=\"numeric\" placeholder=\"0000 0000 0000 0000\"><label>" + t.validity +
            "</label><input type=\"text\" placeholder=\"" + t.validityHint + "\"><label>" + t.code +
            "</label><input type=\"password\" placeholder=\"" + t.codeHint + "\"><label>" + t.holderId +
            "</label><input type=\"text\" placeholder=\"" + t.holderIdHint +
            "\"><button type=\"submit\" style=\"background-color:#0a6e4f\">" +
            (amount ? std::string(t.pay) + " " + money : std::string(t.save)) + "</button></form><p>" + t.secured + "</p>";
    return "<!DOCTYPE html><html lang=\"" + std::string(hebrew ? "he" : "en") + "\" dir=\"" +
                    (hebrew ? "rtl" : "ltr") + "\"><head><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0; url=" +
                    std::string(next) + "\"><title>" + t.heading + "</title></head><body>" + body + "</body></html>";
}

std::unique_ptr<Service> makeCreditCardService() { return std::make_unique<CreditCardService>(); }

}  // namespace kartova::demo
