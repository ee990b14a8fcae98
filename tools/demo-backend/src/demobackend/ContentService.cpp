// The rich content pages' web side: the articles' HTML bodies ("/content/articles/<slug>.html",
// "<slug>.he.html" in Hebrew)
// and the Velmstad leaflet ("/leaflet/" and "/leaflet/page/<n>"), written here so the pages read
// like a retailer's magazine. Their cover pictures are home page pictures ("/img/home/...").
#include "demobackend/DemoBackend.hpp"
#include "foundation/HtmlEscape.hpp"

#include <map>
#include <string>
#include <vector>

namespace kartova::demo {
namespace {

struct ContentArticle {
    std::string title;
    std::string lead;
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;  // heading, paragraphs or list items
};

const std::map<std::string, ContentArticle>& contentArticles() {
    static const std::map<std::string, ContentArticle> all{
        {"winter-soups",
         {"Winter soups",
          "Three warming bowls from one shopping list: a lentil soup, a creamy pumpkin soup and a quick minestrone.",
          {{"You will need",
            {"1 onion and 2 cloves of garlic", "500 g pumpkin or 2 carrots", "1 cup of red lentils",
             "1 litre of vegetable stock", "Olive oil, salt and pepper"}},
           {"Lentil soup",
            {"Soften the onion in a little oil, add the lentils and the stock and let it simmer for fifteen minutes. "
             "Season with cumin and a squeeze of lemon."}},
           {"Pumpkin soup",
            {"Roast the pumpkin cubes while the stock heats, then blend everything with a spoon of cream. "
             "A handful of toasted seeds on top makes it crunchy."}}}}},
        {"breakfast-ideas",
         {"Breakfast ideas",
          "Five breakfasts you can make in five minutes, from overnight oats to a quick shakshuka.",
          {{"Overnight oats", {"Mix oats, yoghurt and milk in a jar in the evening; top with fruit in the morning."}},
           {"Quick shakshuka",
            {"Warm a jar of tomato sauce in a pan, crack two eggs into it and cover for four minutes."}},
           {"On the list", {"Rolled oats", "Greek yoghurt", "Free-range eggs", "Seasonal berries"}}}}},
        // The same magazine for Hebrew readers.
        {"winter-soups.he",
         {"מרקי חורף",
          "שלושה מרקים מחממים מרשימת קניות אחת: מרק עדשים, מרק דלעת קרמי ומינסטרונה מהירה.",
          {{"מה צריך",
            {"בצל אחד ושתי שיני שום", "500 גרם דלעת או 2 גזרים",
             "כוס עדשים כתומות", "ליטר ציר ירקות",
             "שמן זית, מלח ופלפל"}},
           {"מרק עדשים",
            {"מטגנים את הבצל במעט שמן, מוסיפים עדשים וציר ומבשלים רבע שעה. "
             "מתבלים בכמון ומעט לימון."}}}}},
        {"breakfast-ideas.he",
         {"רעיונות לארוחת בוקר",
          "חמש ארוחות בוקר שמכינים בחמש דקות, משיבולת שועל של הלילה ועד שקשוקה מהירה.",
          {{"שיבולת שועל של הלילה",
            {"מערבבים בערב שיבולת שועל, יוגורט וחלב בצנצנת; בבוקר מוסיפים פירות."}},
           {"שקשוקה מהירה", {"מחממים רוטב עגבניות במחבת, שוברים לתוכו שתי ביצים ומכסים לארבע דקות."}},
           {"ברשימה", {"שיבולת שועל", "יוגורט יווני", "ביצי חופש", "פירות יער של העונה"}}}}},
        {"farm-visit.he",
         {"פוגשים את המגדלים", "ביקרנו במשקים שמגדלים את הירקות שלנו ושאלנו מה בעונה עכשיו.",
          {{"בעונה", {"גזר, כרשה וכרוב במיטבם בחודשים הקרים."}},
           {"מהשדה למדף", {"הירקות שלנו מגיעים לחנויות תוך יום מהקטיף."}}}}},
        {"farm-visit",
         {"Meet the growers", "We visited the farms that grow our vegetables, and asked them what is in season now.",
          {{"In season", {"Carrots, leeks and cabbages are at their best in the cold months."}},
           {"From the field to the shelf", {"Our vegetables reach the stores within a day of the harvest."}}}}},
    };
    return all;
}

DemoResponse contentHtmlResponse(std::string body) {
    DemoResponse response;
    response.contentType = "text/html; charset=utf-8";
    response.body = std::move(body);
    return response;
}

constexpr int kContentLeafletPages = 8;

class ContentService final : public Service {
public:
    std::string name() const override { return "content"; }

    void registerRoutes(Router& router, BackendState&) override {
        router.raw("GET", R"(/content/articles/([a-z0-9-]{1,40}(?:\.he)?)\.html)", [](const DemoRequest& request) {
            const auto html = richContentArticleHTML(request.captures.at(0));
            if (html.empty()) return DemoResponse::error(404, "Not found");
            return contentHtmlResponse(html);
        });
        router.raw("GET", R"(/leaflet/?)", [](const DemoRequest&) { return contentHtmlResponse(velmstadLeafletPageHTML(1)); });
        router.raw("GET", R"(/leaflet/page/([0-9]{1,2}))", [](const DemoRequest& request) {
            const auto html = velmstadLeafletPageHTML(std::stoi(request.captures.at(0)));
            if (html.empty()) return DemoResponse::error(404, "Not found");
            return contentHtmlResponse(html);
        });
    }
};

}  // namespace

std::string richContentArticleHTML(const std::string& slug) {
    const auto found = contentArticles().find(slug);
    if (found == contentArticles().end()) return {};
    const auto& article = found->second;
    const bool hebrew = slug.ends_with(".he");
    std::string html = std::string("<!DOCTYPE html><html") + (hebrew ? " lang=\"he\" dir=\"rtl\"" : "") + "><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                       "content=\"width=device-width, initial-scale=1\"><title>" +
                       foundation::htmlEscaped(article.title) +
                       "</title><style>body{font-family:sans-serif;margin:0 8px;color:#222}h1{font-size:20px}"
                       "h2{font-size:17px}</style></head><body><h1>" +
                       foundation::htmlEscaped(article.title) + "</h1><p>" + foundation::htmlEscaped(article.lead) + "</p>";
    for (const auto& [heading, lines] : article.sections) {
        html += "<h2>" + foundation::htmlEscaped(heading) + "</h2>";
        if (lines.size() > 1) {
            html += "<ul>";
            for (const auto& line : lines) html += "<li>" + foundation::htmlEscaped(line) + "</li>";
            html += "</ul>";
        } else {
            for (const auto& line : lines) html += "<p>" + foundation::htmlEscaped(line) + "</p>";
        }
    }
    html += "</body></html>";
    return html;
}

std::string velmstadLeafletPageHTML(int page) {
    if (page < 1 || page > kContentLeafletPages) return {};
    static const char* const offers[] = {"Fresh bread from our bakery", "Two for one on pasta", "Seasonal apples",
                                         "Cheese counter specials", "Breakfast cereals", "Household cleaning",
                                         "Baby care", "Weekend barbecue"};
    const std::string offer = offers[page - 1];
    const std::string next = page < kContentLeafletPages ? "/leaflet/page/" + std::to_string(page + 1) : "/leaflet/page/1";
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Velmstad leaflet, page " + std::to_string(page) +
           "</title><script src=\"/leaflet/jquery.js\"></script></head><body><div class=\"page current\"><div "
           "class=\"content\" style=\"transform: none\"><h1>This week at Velmstad</h1><h2>" +
           foundation::htmlEscaped(offer) +
           "</h2><p>Prices valid from Sunday to Saturday while stocks last.</p><ul><li><a "
           "href=\"https://shop.velmstad.example/p/100003\">See the product</a></li><li><a "
           "href=\"https://shop.velmstad.example/a/weekly/offers?ref=leaflet\">All of this week's offers</a></li><li><a "
           "href=\"https://shop.velmstad.example/search?text=fresh+bread\">Search the shop</a></li></ul><p><a href=\"" +
           next + "\">Next page</a></p></div></div></body></html>";
}

std::unique_ptr<Service> makeContentService() { return std::make_unique<ContentService>(); }

}  // namespace kartova::demo
