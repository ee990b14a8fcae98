#include "CatalogGenerator.hpp"
#include "Foods.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/List.hpp"

#include <minizip/zip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <unistd.h>

namespace kartova::catalog_generator {

namespace {

// Values come from a hash of (seed, what, index), never from a library distribution, so the
// same catalogue comes out on every platform and standard library.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
std::uint64_t roll(std::uint32_t seed, std::uint64_t what, std::uint64_t index) {
    return mix(mix(mix(seed) ^ what) ^ index);
}
/// 0 <= result < n.
std::uint64_t pick(std::uint32_t seed, std::uint64_t what, std::uint64_t index, std::uint64_t n) {
    return n == 0 ? 0 : roll(seed, what, index) % n;
}
double unit(std::uint32_t seed, std::uint64_t what, std::uint64_t index) {
    return static_cast<double>(roll(seed, what, index) >> 11) / 9007199254740992.0;
}
double cents(double value) { return std::round(value * 100.0) / 100.0; }

constexpr std::array kTopCategories = {"Dairy & Eggs", "Bakery", "Fruit & Vegetables", "Meat & Fish", "Pantry",
                                       "Drinks", "Snacks & Sweets", "Household", "Personal Care", "Frozen"};
// The aisles under each top category, in its order.
constexpr std::size_t kNamedAisles = 6;
constexpr std::array<std::array<const char*, kNamedAisles>, kTopCategories.size()> kSubCategories = {{
    {"Milk & Cream", "Cheese", "Yogurt & Eggs", "Butter & Spreads", "Desserts", "Plant Milks"},
    {"Bread", "Cakes & Pastries", "Rolls & Wraps", "Gluten-Free", "Challah & Festive Breads", "Crackers & Breadsticks"},
    {"Fresh Fruit", "Vegetables", "Herbs & Salads", "Citrus", "Mushrooms", "Dried Fruit"},
    {"Poultry", "Beef & Lamb", "Fish & Seafood", "Sausages & Deli", "Turkey", "Smoked Fish"},
    {"Pasta & Rice", "Sauces & Oils", "Breakfast", "Canned Goods", "Spices", "Baking"},
    {"Water", "Juices", "Coffee & Tea", "Soft Drinks", "Wine & Beer", "Syrups & Cordials"},
    {"Chocolate", "Biscuits", "Crisps & Nuts", "Sweets & Gum", "Cereal Bars", "Popcorn & Pretzels"},
    {"Cleaning", "Paper & Tissues", "Laundry", "Foil & Bags", "Dishwasher", "Air Fresheners"},
    {"Hair Care", "Oral Care", "Soap & Body", "Deodorants", "Shaving", "Skin Care"},
    {"Frozen Vegetables", "Ice Cream", "Ready Meals", "Frozen Fish", "Frozen Pastry", "Chips & Potatoes"},
}};
// The same tree as a Hebrew reader's catalogue names it.
constexpr std::array<const char*, kTopCategories.size()> kHebrewTopCategories = {
    "מוצרי חלב וביצים", "מאפייה", "פירות וירקות", "בשר ודגים", "מזווה",
    "משקאות", "חטיפים ומתוקים", "משק בית", "טיפוח אישי", "קפואים"};
constexpr std::array<std::array<const char*, kNamedAisles>, kTopCategories.size()> kHebrewSubCategories = {{
    {"חלב ושמנת", "גבינות", "יוגורט וביצים", "חמאה וממרחים", "קינוחים", "חלב צמחי"},
    {"לחם", "עוגות ומאפים", "לחמניות וטורטיות", "ללא גלוטן", "חלות ולחמי חג", "קרקרים ומקלות"},
    {"פירות טריים", "ירקות", "עשבי תיבול וסלטים", "הדרים", "פטריות", "פירות יבשים"},
    {"עוף", "בקר וכבש", "דגים ופירות ים", "נקניקים ומעדניה", "הודו", "דגים מעושנים"},
    {"פסטה ואורז", "רטבים ושמנים", "ארוחת בוקר", "שימורים", "תבלינים", "אפייה"},
    {"מים", "מיצים", "קפה ותה", "משקאות קלים", "יין ובירה", "תרכיזים וסירופים"},
    {"שוקולד", "עוגיות", "חטיפים ואגוזים", "סוכריות ומסטיקים", "חטיפי דגנים", "פופקורן ובייגלה"},
    {"ניקיון", "נייר וממחטות", "כביסה", "נייר כסף ושקיות", "מדיח כלים", "מטהרי אוויר"},
    {"טיפוח שיער", "היגיינת הפה", "סבון וגוף", "דאודורנטים", "גילוח", "טיפוח העור"},
    {"ירקות קפואים", "גלידה", "ארוחות מוכנות", "דגים קפואים", "בצקים קפואים", "צ'יפס ותפוחי אדמה"},
}};
// A shop with more aisles than these names gives a named aisle its further sections, each
// selling what that aisle sells ("%s" is the aisle's name).
constexpr std::array kAisleSections = {"Imported %s", "%s Deals", "%s Selection", "Family-Size %s"};
constexpr std::array<const char*, kAisleSections.size()> kHebrewAisleSections = {"%s מחו\"ל", "מבצעי %s", "מבחר %s",
                                                                                 "%s במארז משפחתי"};
static_assert(kMaxAislesPerTop == static_cast<int>(kNamedAisles * (1 + kAisleSections.size())));
// What each aisle sells, in the order of kSubCategories: a product's picture and name follow its aisle.
constexpr std::array<std::array<std::array<const char*, 4>, kNamedAisles>, kTopCategories.size()> kAisleFoods = {{
    {{{"Milk", "Cream", "Butter", ""}, {"Cheese", "Cottage Cheese", "Feta", ""}, {"Yogurt", "Eggs", "", ""},
      {"Salted Butter", "Margarine", "Cream Cheese", ""}, {"Chocolate Pudding", "Rice Pudding", "", ""},
      {"Oat Milk", "Soy Milk", "Almond Milk", ""}}},
    {{{"Bread", "Sourdough Loaf", "", ""}, {"Croissants", "Muffins", "Apple Pie", ""}, {"Bread Rolls", "Tortilla Wraps", "Pitta Bread", ""},
      {"Gluten-Free Bread", "Rice Cakes", "", ""}, {"Challah", "Brioche", "", ""}, {"Breadsticks", "Crispbread", "", ""}}},
    {{{"Apples", "Bananas", "Lemons", "Strawberries"}, {"Potatoes", "Onions", "Carrots", "Tomatoes"}, {"Basil", "Parsley", "Lettuce", ""},
      {"Oranges", "Grapefruit", "Clementines", ""}, {"Button Mushrooms", "Portobello Mushrooms", "", ""},
      {"Dates", "Raisins", "Dried Apricots", ""}}},
    {{{"Chicken Breast", "Chicken Thighs", "", ""}, {"Beef Mince", "Lamb Chops", "", ""}, {"Salmon", "Cod", "Prawns", ""},
      {"Sausages", "Sliced Turkey", "Salami", ""}, {"Turkey Breast", "Turkey Mince", "", ""},
      {"Smoked Salmon", "Pickled Herring", "", ""}}},
    {{{"Pasta", "Rice", "Flour", "Sugar"}, {"Tomato Sauce", "Olive Oil", "Honey", "Strawberry Jam"}, {"Cornflakes", "Porridge Oats", "Muesli", ""},
      {"Chickpeas", "Sweetcorn", "Tuna", ""}, {"Paprika", "Cumin", "Black Pepper", ""},
      {"Baking Powder", "Vanilla Extract", "Cocoa Powder", ""}}},
    {{{"Water", "Sparkling Water", "", ""}, {"Orange Juice", "Apple Juice", "", ""}, {"Coffee", "Tea", "", ""},
      {"Cola", "Lemonade", "", ""}, {"Red Wine", "White Wine", "Lager", ""}, {"Lemon Cordial", "Raspberry Syrup", "", ""}}},
    {{{"Dark Chocolate", "Milk Chocolate", "", ""}, {"Cookies", "Crackers", "", ""}, {"Crisps", "Almonds", "Peanuts", ""},
      {"Gummy Bears", "Chewing Gum", "Lollipops", ""}, {"Granola Bars", "Protein Bars", "", ""}, {"Popcorn", "Pretzels", "", ""}}},
    {{{"Dish Soap", "Surface Cleaner", "", ""}, {"Paper Towels", "Tissues", "Toilet Paper", ""}, {"Laundry Detergent", "Fabric Softener", "", ""},
      {"Aluminium Foil", "Cling Film", "Freezer Bags", ""}, {"Dishwasher Tablets", "Rinse Aid", "", ""},
      {"Air Freshener", "Scented Candles", "", ""}}},
    {{{"Shampoo", "Conditioner", "", ""}, {"Toothpaste", "Toothbrush", "Mouthwash", ""}, {"Hand Soap", "Shower Gel", "Body Lotion", ""},
      {"Deodorant", "Body Spray", "", ""}, {"Razors", "Shaving Foam", "", ""}, {"Face Cream", "Sun Cream", "Lip Balm", ""}}},
    {{{"Frozen Peas", "Frozen Spinach", "", ""}, {"Vanilla Ice Cream", "Chocolate Ice Cream", "", ""}, {"Lasagne", "Pizza", "", ""},
      {"Fish Fingers", "Frozen Salmon", "", ""}, {"Puff Pastry", "Frozen Bourekas", "", ""}, {"Oven Chips", "Hash Browns", "", ""}}},
}};
// The first three aisles of each top category: the staples a catalogue without aisles stocks.
constexpr std::size_t kStapleAisles = 3;
using AisleFoods = std::array<const char*, 4>;
std::size_t aisleFoodCount(const AisleFoods& foods) {
    return static_cast<std::size_t>(std::count_if(foods.begin(), foods.end(), [](const char* food) { return *food != 0; }));
}
/// The staple aisles' foods, for a catalogue without categories.
std::vector<std::string_view> allFoods() {
    std::vector<std::string_view> foods;
    for (const auto& top : kAisleFoods) {
        for (std::size_t aisle = 0; aisle < kStapleAisles; ++aisle) {
            for (const char* food : top[aisle]) {
                if (*food) foods.emplace_back(food);
            }
        }
    }
    return foods;
}

/// The named aisle an aisle number (from 1) stands for: itself, or the one it is a section of.
std::size_t namedAisleOf(int aisle) { return static_cast<std::size_t>(aisle - 1) % kNamedAisles; }

/// The name of a top category's aisle number `aisle` (from 1): a named aisle, then the sections
/// of each named aisle in turn.
std::string aisleName(std::size_t top, int aisle, bool hebrew) {
    const auto& names = (hebrew ? kHebrewSubCategories : kSubCategories)[top];
    const char* named = names[namedAisleOf(aisle)];
    const auto section = static_cast<std::size_t>(aisle - 1) / kNamedAisles;
    if (section == 0) return named;
    const std::string form = (hebrew ? kHebrewAisleSections : kAisleSections)[section - 1];
    const auto at = form.find("%s");
    return form.substr(0, at) + named + form.substr(at + 2);
}

/// The foods of the aisle a category id names ("c3-1": the third top category's first aisle; a
/// section sells what its named aisle does); the staples for any other id.
std::vector<std::string_view> foodsOf(const std::string& categoryId) {
    int top = 0, aisle = 0;
    if (std::sscanf(categoryId.c_str(), "c%d-%d", &top, &aisle) != 2 || top < 1 ||
        top > static_cast<int>(kAisleFoods.size()) || aisle < 1) {
        return allFoods();
    }
    const auto& foods = kAisleFoods[static_cast<std::size_t>(top - 1)][namedAisleOf(aisle)];
    return {foods.begin(), foods.begin() + static_cast<std::ptrdiff_t>(aisleFoodCount(foods))};
}

std::string_view pickFood(const CatalogSpec& spec, std::uint64_t index, const std::vector<std::string_view>& foods) {
    return foods[pick(spec.seed, 2, index, foods.size())];
}

// What the shop sells of a food, found by its name.
const foods::Food& foodOf(std::string_view food) {
    static const auto byName = [] {
        std::unordered_map<std::string_view, const foods::Food*> table;
        for (const auto& entry : foods::kFoods) table.emplace(entry.food, &entry);
        return table;
    }();
    const auto found = byName.find(food);
    if (found == byName.end()) throw std::logic_error("no such food: " + std::string(food));
    return *found->second;
}

std::size_t varietyCount(const foods::Food& food) {
    return static_cast<std::size_t>(std::count_if(food.varieties.begin(), food.varieties.end(),
                                                  [](const foods::Variety& v) { return *v.english != 0; }));
}
std::size_t sizeCount(const foods::Food& food) {
    return static_cast<std::size_t>(std::count_if(food.sizes.begin(), food.sizes.end(), [](int size) { return size > 0; }));
}

// The makers of a kind an aisle stocks, most known first: the kind's named makers, then the
// houses' lines of the kind.
const std::vector<std::string>& makersOfKind(foods::Makers kind) {
    static const auto all = [] {
        std::array<std::vector<std::string>, foods::kMakers.size()> lists;
        for (std::size_t k = 0; k < lists.size(); ++k) {
            auto& list = lists[k];
            for (const char* named : foods::kMakers[k]) list.emplace_back(named);
            for (std::size_t h = 0; h < foods::kHouses.size() && list.size() < foods::kMostMakers; ++h) {
                auto line = std::string(foods::kHouses[(h + k) % foods::kHouses.size()]) + " " + foods::kMakerKinds[k];
                if (std::find(list.begin(), list.end(), line) == list.end()) list.push_back(std::move(line));
            }
        }
        return lists;
    }();
    return all[static_cast<std::size_t>(kind)];
}

// The makers that stock a food: those of the named aisle that sells it.
const std::vector<std::string>& makersOf(std::string_view food) {
    static const auto byFood = [] {
        std::unordered_map<std::string_view, foods::Makers> table;
        for (std::size_t top = 0; top < kAisleFoods.size(); ++top) {
            for (std::size_t aisle = 0; aisle < kNamedAisles; ++aisle) {
                for (const char* name : kAisleFoods[top][aisle]) {
                    if (*name) table.emplace(name, foods::kAisleMakers[top][aisle]);
                }
            }
        }
        return table;
    }();
    return makersOfKind(byFood.at(food));
}

// The units after a size, as the catalogue's reader writes them, and what a weighed food says in
// their place: it comes in no pack, the shopper picks how much.
struct Units {
    const char* gram;
    const char* kilogram;
    const char* millilitre;
    const char* litre;
    const char* pieces;
    const char* metres;
    const char* single;
    const char* byWeight;
};
constexpr Units kEnglishUnits{"g", "kg", "ml", "l", "pcs", "m", "Per unit", "Sold by weight"};
constexpr Units kHebrewUnits{"גרם", "ק\"ג", "מ\"ל", "ליטר", "יח'", "מטר", "ליחידה", "נמכר במשקל"};

// A figure as a pack prints it: "1.5", "330".
std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The second title: a pack's size (grams below a kilogram, then kilograms; millilitres below a
// litre, then litres), or that a weighed food is sold by weight.
std::string sizeText(const foods::Food& food, int size, bool hebrew) {
    const Units& units = hebrew ? kHebrewUnits : kEnglishUnits;
    switch (food.unit) {
        case foods::Unit::weighed: return units.byWeight;
        case foods::Unit::gram:
            return size >= 1000 ? figure(size / 1000.0) + " " + units.kilogram : std::to_string(size) + " " + units.gram;
        case foods::Unit::millilitre:
            return size >= 1000 ? figure(size / 1000.0) + " " + units.litre : std::to_string(size) + " " + units.millilitre;
        case foods::Unit::piece: return size == 1 ? units.single : std::to_string(size) + " " + units.pieces;
        case foods::Unit::metre: return std::to_string(size) + " " + units.metres;
    }
    return {};
}

// How many of the price's unit (a kilogram, a litre, a piece, a metre) the pack holds.
double unitsInPack(const foods::Food& food, int size) {
    switch (food.unit) {
        case foods::Unit::weighed: return 1;  // the price is the kilogram's
        case foods::Unit::gram:
        case foods::Unit::millilitre: return size / 1000.0;
        case foods::Unit::piece:
        case foods::Unit::metre: return size;
    }
    return 1;
}

// The least a pack costs, however little of a cheap food it holds.
constexpr double kLeastPackPrice = 2.9;

// The name and size of one of a food's products: its `line`-th variety and its `line`-th size
// (each list taken round), so that a second product of a food is another line of it.
struct Line {
    std::string name;
    std::string size;
    int amount = 0;
};
Line lineOf(const CatalogSpec& spec, std::uint64_t index, const foods::Food& food, std::size_t shift) {
    const auto varieties = varietyCount(food);
    const auto variety = (pick(spec.seed, 1, index, varieties) + shift) % varieties;
    const bool hebrew = spec.language == "he";
    Line line;
    line.name = hebrew ? food.varieties[variety].hebrew : food.varieties[variety].english;
    if (const auto sizes = sizeCount(food)) {
        line.amount = food.sizes[(pick(spec.seed, 4, index, sizes) + shift / varieties) % sizes];
    }
    line.size = sizeText(food, line.amount, hebrew);
    return line;
}

/// The price of the pack (or of a weighed food's kilogram) at `perUnit`.
double packPrice(const foods::Food& food, int amount, double perUnit) {
    return std::max(kLeastPackPrice, cents(perUnit * unitsInPack(food, amount)));
}
// The week from Sunday (weekDay 1), as the country's stores keep it whatever language the
// shopper reads: Fridays are short and most stores close on Saturday (a day without hours). The
// backend names the days in English whatever the catalogue's language: the application shows
// them in the shopper's own.
std::string openingHours(std::uint32_t seed, std::uint64_t store) {
    static constexpr std::array kEnglishDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int open = 7 + static_cast<int>(pick(seed, 40, store, 3));
    const int close = 19 + static_cast<int>(pick(seed, 41, store, 4));
    const bool closedOnSaturday = pick(seed, 46, store, 3) != 0;
    nlohmann::json days = nlohmann::json::array();
    for (int day = 1; day <= 7; ++day) {
        nlohmann::json hours = nlohmann::json::array();
        // Room for any int, so an hour out of range shows whole instead of cut off.
        char from[16];
        char to[16];
        const bool shortDay = day == 6;
        std::snprintf(from, sizeof from, "%02d:00", shortDay ? 9 : open);
        std::snprintf(to, sizeof to, "%02d:00", shortDay ? 15 : close);
        if (!(day == 7 && closedOnSaturday)) hours.push_back({{"open", from}, {"close", to}});
        days.push_back({{"weekDay", day},
                        {"name", kEnglishDays[static_cast<std::size_t>(day - 1)]},
                        {"hours", hours}});
    }
    return nlohmann::json{{"usualDays", days}}.dump();
}

/// A catalogue date in the delta format ("2026-03-01T00:00:00.000Z").
std::string date(int year, int month, int day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00.000Z", year, month, day);
    return text;
}

// Seconds since 1970 of a date() text (UTC midnight).
double isoSeconds(const std::string& text) {
    int year = 1970, month = 1, day = 1;
    if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return 0;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    return static_cast<double>(timegm(&parts));
}

// Names the product as its `shift`-th line and prices its variants for that line's pack: what the
// food costs a kilogram, a litre, a piece or a metre, times what the pack holds.
void applyLine(const CatalogSpec& spec, std::uint64_t index, const foods::Food& food, std::size_t shift, Product& product) {
    const auto line = lineOf(spec, index, food, shift);
    product.name = line.name;
    product.secondTitle = line.size;
    const double perUnit = food.low + (food.high - food.low) * unit(spec.seed, 10, index);
    const double single = packPrice(food, line.amount, perUnit);
    for (std::size_t v = 0; v < product.variants.size(); ++v) {
        product.variants[v].price = cents(single * (1 + 1.8 * static_cast<double>(v)));
    }
}

/// The share of products on promotion: one in this many, as a shop's weekly offers cover.
constexpr std::uint64_t kOneInPromoted = 6;

Product makeProduct(const CatalogSpec& spec, std::uint64_t index, std::string_view foodName,
                    const std::vector<Promotion>& promotions, const std::vector<ProductAttribute>& productAttributes) {
    const auto& food = foodOf(foodName);
    Product product;
    product.id = std::to_string(100000 + index);
    const auto& makers = makersOf(foodName);
    const auto brands = static_cast<std::uint64_t>(std::clamp(spec.brands, 1, static_cast<int>(makers.size())));
    product.brand = makers[pick(spec.seed, 3, index, brands)];
    product.barcode = std::to_string(7290000000000ULL + index * 10);
    product.keywords = std::string(foodName);
    product.package = food.package;
    // Only what the counter or the stand weighs out goes by the kilogram; a pack or a bottle is a piece.
    product.measure = food.unit == foods::Unit::weighed ? 1 : 0;
    product.saleStep = product.measure == 1 ? 0.1 : 1.0;
    product.rate = cents(1.0 + 4.0 * unit(spec.seed, 6, index));
    product.rateCount = static_cast<std::int64_t>(pick(spec.seed, 7, index, 500));
    product.rank = cents(100.0 * unit(spec.seed, 8, index));
    product.isActive = pick(spec.seed, 9, index, 50) != 0;
    for (int v = 0; v < spec.variantsPerProduct; ++v) {
        Variant variant;
        variant.id = v == 0 ? product.id : product.id + "-" + std::to_string(v + 1);
        const bool hebrew = spec.language == "he";
        variant.units = v == 0 ? 1 : 2 * v + 2;
        variant.name = v == 0 ? std::string(hebrew ? "יחידה" : "Single")
                              : (hebrew ? "מארז של " : "Pack of ") + std::to_string(variant.units);
        variant.barcode = std::to_string(7290000000000ULL + index * 10 + static_cast<std::uint64_t>(v));
        variant.available = pick(spec.seed, 11, index * 16 + static_cast<std::uint64_t>(v), 10) != 0;
        // Distinct per variant, so the picture addresses never collide in a cache.
        variant.imageStamp = std::to_string(1765000000ULL + index * 16 + static_cast<std::uint64_t>(v));
        product.variants.push_back(std::move(variant));
    }
    applyLine(spec, index, food, 0, product);
    if (!promotions.empty() && pick(spec.seed, 12, index, kOneInPromoted) == 0) {
        product.promotionIds.push_back(promotions[pick(spec.seed, 13, index, promotions.size())].id);
    }
    if (!productAttributes.empty()) {
        product.attributeIds.push_back(productAttributes[pick(spec.seed, 14, index, productAttributes.size())].id);
    }
    return product;
}

double storeFactor(const CatalogSpec& spec, const std::string& storeId) {
    if (storeId == spec.defaultStoreId) return 1.0;
    return 0.9 + 0.2 * unit(spec.seed, 30, std::hash<std::string>{}(storeId) & 0xffff);
}

// --- CSV ------------------------------------------------------------------------------------

std::string field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string line(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + field(cells[i]);
    return text + "\n";
}

std::string promotionList(const std::vector<std::string>& ids) {
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ",\"" : "\"") + ids[i] + "\"";
    return text + "]";
}

const char* kProductHeader[] = {"productId",   "productName", "productBrand", "productBarcode",
                                "productMeasure", "productSaleStep", "productKeywords", "productRate",
                                "productRateCount", "productRank", "productSecondTitle", "productSortPrice",
                                "productIsActive", "action"};

std::vector<std::string> productCells(const Product& p, const std::string& action) {
    return {p.id,         p.name,          p.brand,          p.barcode, std::to_string(p.measure),
            number(p.saleStep), p.keywords, number(p.rate), std::to_string(p.rateCount), number(p.rank),
            p.secondTitle, number(p.variants.empty() ? 0 : p.variants.front().price), p.isActive ? "true" : "false",
            action};
}

std::vector<std::string> inventoryCells(const InventoryRow& row) {
    return {row.id, row.variantId, row.storeId, row.available ? "true" : "false", number(row.price),
            promotionList(row.promotionIds)};
}

// The retailer's magazine: three articles the backend serves in both languages and two
// shoppable videos, each over products the default store has (the pages list only contents with
// an available product).
std::vector<RichContent> makeContents(const Catalog& catalog) {
    std::set<std::string> stocked;
    for (const auto& row : catalog.inventory(catalog.spec.defaultStoreId)) {
        if (row.available) stocked.insert(row.variantId);
    }
    std::vector<std::string> available;
    for (const auto& product : catalog.products) {
        const bool inStock = std::any_of(product.variants.begin(), product.variants.end(),
                                         [&](const Variant& v) { return stocked.contains(v.id); });
        if (product.isActive && inStock) available.push_back(product.id);
    }
    if (available.empty()) return {};
    const bool hebrew = catalog.spec.language == "he";
    struct Sample {
        const char* type;
        const char* english;
        const char* hebrew;
        const char* slug;
        const char* picture;
        int products;
    };
    static constexpr std::array kSamples = {
        Sample{"article", "Winter soups", "מרקי חורף", "winter-soups",
               "/img/home/article-1.png", 4},
        Sample{"article", "Breakfast ideas", "רעיונות לארוחת בוקר", "breakfast-ideas",
               "/img/home/article-2.png", 3},
        Sample{"article", "Meet the growers", "פוגשים את המגדלים", "farm-visit", "/img/home/article-3.png", 3},
        Sample{"video", "Kitchen tips", "טיפים למטבח", "Kt5mBrk7Qx0",
               "/img/home/video-2.png", 3},
        Sample{"video", "From our farms", "מהמשקים שלנו", "Fm8rGrw2Lp4", "/img/home/video-1.png", 2},
    };
    // Titles as short as their covers' headlines: the shelf's bar and the panel's top bar show a
    // title in one line between their buttons.
    std::vector<RichContent> contents;
    std::size_t next = 0;
    for (std::size_t index = 0; index < kSamples.size(); ++index) {
        const auto& sample = kSamples[index];
        RichContent content;
        content.id = static_cast<std::int64_t>(index + 1);
        content.type = sample.type;
        content.title = hebrew ? sample.hebrew : sample.english;
        // The cover carries words: a Hebrew catalogue names the Hebrew one, as the phone's
        // picture downloads say nothing of the reader's language.
        content.imagePath = std::string(sample.picture) + (hebrew ? "?lang=he" : "");
        for (int p = 0; p < sample.products; ++p) {
            const auto& id = available[next++ % available.size()];
            if (std::find(content.productIds.begin(), content.productIds.end(), id) == content.productIds.end()) {
                content.productIds.push_back(id);
            }
        }
        if (content.type == "article") {
            content.bodyPath = std::string("/content/articles/") + sample.slug + (hebrew ? ".he" : "") + ".html";
        } else {
            content.videoId = sample.slug;
            // A product every five seconds from the fourth.
            std::int64_t second = 4;
            for (const auto& id : content.productIds) {
                content.videoMarks.emplace_back(second, id);
                second += 5;
            }
        }
        contents.push_back(std::move(content));
    }
    if (catalog.spec.leaflet) {
        // The leaflet is its own shop window: no products of its own, its pages link to them.
        RichContent leaflet;
        leaflet.id = static_cast<std::int64_t>(kSamples.size() + 1);
        leaflet.type = "magazine";
        leaflet.title = hebrew ? "העלון של השבוע" : "This week's leaflet";
        leaflet.imagePath = std::string("/img/home/leaflet-1.png") + (hebrew ? "?lang=he" : "");
        leaflet.bodyPath = "/leaflet/";
        contents.push_back(std::move(leaflet));
    }
    return contents;
}

}  // namespace

const Product* Catalog::product(const std::string& id) const {
    for (const auto& p : products) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

std::vector<InventoryRow> Catalog::inventory(const std::string& storeId) const {
    std::vector<InventoryRow> rows;
    const double factor = storeFactor(spec, storeId);
    const std::uint64_t storeHash = std::hash<std::string>{}(storeId) & 0xffff;
    for (const auto& product : products) {
        for (std::size_t v = 0; v < product.variants.size(); ++v) {
            const Variant& variant = product.variants[v];
            InventoryRow row;
            row.id = variant.id + "_" + storeId;
            row.variantId = variant.id;
            row.storeId = storeId;
            row.price = cents(variant.price * factor);
            row.available = storeId == spec.defaultStoreId
                                ? variant.available
                                : pick(spec.seed, 31, std::hash<std::string>{}(row.id) ^ storeHash, 8) != 0;
            if (v == 0) row.promotionIds = product.promotionIds;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

Catalog generate(const CatalogSpec& spec, std::int64_t version) {
    Catalog catalog;
    catalog.spec = spec;
    catalog.version = version;
    // A Hebrew reader's catalogue names its aisles, promotions and attributes in Hebrew.
    const bool hebrew = spec.language == "he";

    for (int p = 0; p < spec.promotions; ++p) {
        Promotion promotion;
        promotion.id = "promo" + std::to_string(p + 1);
        promotion.type = 1 + p % 10;  // newPrice ... boldPrice
        // Each names the offer a shopper gets, whatever the product costs; a new price's amount
        // is the product's own (its attributes' price, which the shelf writes after it).
        static constexpr std::array kTexts = {"New price",          "Buy 2, save 25%",        "Buy 2 get 1 free",
                                              "Buy 2, 3rd at half price", "Buy 3, 4th at 50% off", "20% off this week",
                                              "Coupon 10% off",       "Spend 50, get 5 off",    "Free tote bag with purchase",
                                              "Club price: 10% off"};
        static constexpr std::array<const char*, kTexts.size()> kHebrewTexts = {
            "מחיר חדש",                 "קנו 2 וחסכו 25%",          "קנו 2 וקבלו 1 חינם",
            "קנו 2, השלישי בחצי מחיר", "קנו 3, הרביעי ב-50% הנחה", "20% הנחה השבוע",
            "קופון 10% הנחה",           "קנו ב-50 וקבלו 5 הנחה",    "תיק בד מתנה בקנייה",
            "מחיר מועדון: 10% הנחה"};
        promotion.description = (hebrew ? kHebrewTexts : kTexts)[static_cast<std::size_t>(p % 10)];
        promotion.startDate = date(2026, 1 + p % 12, 1);
        promotion.endDate = date(2027, 1 + p % 12, 28);
        promotion.priority = p % 5;
        promotion.minimumPurchase = promotion.type == 8 ? 50 : 0;
        if (!spec.promotionIconBase.empty()) {
            promotion.icon = spec.promotionIconBase + "/img/promotions/" + std::to_string(promotion.type) + ".png";
        }
        catalog.promotions.push_back(std::move(promotion));
    }

    static constexpr std::array kAttributes = {"Country of origin", "Diet", "Allergens", "Storage"};
    static constexpr std::array kAttributeAliases = {"country_of_origin", "diet", "allergens", "storage"};
    static constexpr std::array<std::array<const char*, 4>, 4> kValues = {
        {{"Israel", "Galilee", "Imported", "Local farms"},
         {"Vegan", "Vegetarian", "Gluten free", "Halal"},
         {"Nuts", "Milk", "Soy", "None"},
         {"Chilled", "Frozen", "Ambient", "Dry"}}};
    static constexpr std::array<const char*, kAttributes.size()> kHebrewAttributes = {"ארץ ייצור", "תזונה", "אלרגנים",
                                                                                      "אחסון"};
    static constexpr std::array<std::array<const char*, 4>, 4> kHebrewValues = {
        {{"ישראל", "הגליל", "מיובא", "משקים מקומיים"},
         {"טבעוני", "צמחוני", "ללא גלוטן", "חלאל"},
         {"אגוזים", "חלב", "סויה", "ללא"},
         {"בקירור", "קפוא", "בטמפרטורת החדר", "יבש"}}};
    std::int64_t productAttributeId = 1;
    for (std::size_t a = 0; a < kAttributes.size(); ++a) {
        Attribute attribute;
        attribute.id = "attr" + std::to_string(a + 1);
        attribute.name = hebrew ? kHebrewAttributes[a] : kAttributes[a];
        attribute.aliasName = kAttributeAliases[a];
        // Country of origin is no filter, diet a list of its values, allergens grouped; storage
        // is a list of its values too: a shop lets the shopper pick chilled or frozen, it does not
        // offer "Storage" as a filter of its own.
        static constexpr std::array<std::int64_t, kAttributes.size()> kFilterTypes = {0, 1, 2, 1};
        attribute.filterType = kFilterTypes[a];
        attribute.data = attribute.filterType == 2 ? R"({"groupingRule":["A-M","N-Z"]})" : "";
        for (const char* value : (hebrew ? kHebrewValues : kValues)[a]) {
            catalog.productAttributes.push_back({productAttributeId++, attribute.id, value});
        }
        catalog.attributes.push_back(std::move(attribute));
    }

    // Stores in a few towns of the retailer's country, so that a map of them shows groups, the
    // larger towns with more stores; named in the catalogue's language. The first store is the
    // retailer's default (online) store.
    // A street's name as the store is called after it, then as an English address writes it, and
    // a point on the street, where its store stands (each more than a kilometre from the town's
    // other stores, so that two of them are never one pin on the town's map).
    struct Street {
        const char* english;
        const char* englishAddress;
        const char* hebrew;
        double latitude;
        double longitude;
    };
    struct Town {
        const char* english;
        const char* hebrew;
        // The lowest and highest first two figures of the town's seven-figure postcodes.
        int zipFrom;
        int zipTo;
        // The town's telephone area code, without the trunk zero.
        const char* areaCode;
        std::span<const Street> streets;
    };
    // Each town's own streets: a store's street is one of its town's.
    static constexpr std::array kTelAvivStreets = {
        Street{"Dizengoff", "Dizengoff Street", "דיזנגוף", 32.0860, 34.7745},
        Street{"Ben Yehuda", "Ben Yehuda Street", "בן יהודה", 32.0960, 34.7700},
        Street{"Weizmann", "Weizmann Street", "ויצמן", 32.0870, 34.7905},
        Street{"Allenby", "Allenby Street", "אלנבי", 32.0660, 34.7705},
        Street{"Ibn Gabirol", "Ibn Gabirol Street", "אבן גבירול", 32.0950, 34.7825},
        Street{"Rothschild", "Rothschild Boulevard", "רוטשילד", 32.0726, 34.7794}};
    static constexpr std::array kJerusalemStreets = {
        Street{"Jaffa Road", "Jaffa Road", "יפו", 31.7895, 35.2005},
        Street{"King George", "King George Street", "המלך ג'ורג'", 31.7760, 35.2185},
        Street{"HaNevi'im", "HaNevi'im Street", "הנביאים", 31.7850, 35.2275},
        Street{"Emek Refaim", "Emek Refaim Street", "עמק רפאים", 31.7630, 35.2190},
        Street{"Agripas", "Agripas Street", "אגריפס", 31.7855, 35.2115}};
    static constexpr std::array kHaifaStreets = {
        Street{"Herzl", "Herzl Street", "הרצל", 32.8100, 34.9985},
        Street{"HaAtzmaut", "HaAtzmaut Boulevard", "העצמאות", 32.8150, 35.0100},
        Street{"Moriah", "Moriah Boulevard", "מוריה", 32.7880, 34.9880},
        Street{"HaNassi", "HaNassi Boulevard", "הנשיא", 32.8000, 34.9855},
        Street{"Ben Gurion", "Ben Gurion Boulevard", "בן גוריון", 32.8185, 34.9890}};
    static constexpr std::array kTowns = {
        Town{"Tel Aviv", "תל אביב", 61, 69, "3", kTelAvivStreets},
        Town{"Jerusalem", "ירושלים", 91, 97, "2", kJerusalemStreets},
        Town{"Haifa", "חיפה", 31, 35, "4", kHaifaStreets}};
    // The towns of the stores in turn: of every nine stores, four in Tel Aviv, three in
    // Jerusalem and two in Haifa.
    static constexpr std::array<std::size_t, 9> kTownOfStore = {0, 1, 2, 0, 1, 0, 2, 1, 0};
    static constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    static constexpr std::array<std::array<const char*, 2>, 4> kServices = {
        {{"drive", "livraison"}, {"consigne", "retrait"}, {"livraison", ""}, {"drive", "consigne"}}};
    std::array<std::size_t, kTowns.size()> storesInTown{};
    for (int s = 0; s < spec.stores; ++s) {
        const auto index = static_cast<std::size_t>(s);
        const auto townIndex = kTownOfStore[index % kTownOfStore.size()];
        const auto& town = kTowns[townIndex];
        const auto rankInTown = storesInTown[townIndex]++;
        const auto& quarter = town.streets[rankInTown % town.streets.size()];
        const char* townName = hebrew ? town.hebrew : town.english;
        Store store;
        store.id = s == 0 ? spec.defaultStoreId : std::to_string(s + 1 + (spec.defaultStoreId == "1" ? 0 : 100));
        // Called after its street, as the chain's shoppers call a branch; the town joins the name
        // once a second store stands on a street of that name.
        store.name = (hebrew ? spec.retailerHebrewName : spec.retailerName) + " " +
                     (rankInTown < town.streets.size() ? "" : std::string(townName) + " ") +
                     (hebrew ? quarter.hebrew : quarter.english);
        // On its street; a second store of a street's name further out, in a direction of its own.
        const auto lap = static_cast<double>(rankInTown / town.streets.size());
        const double bearing = (-80.0 + std::fmod(static_cast<double>(rankInTown) * 100.0, 160.0)) * kRadiansPerDegree;
        const double kilometres = 1.5 * lap;
        store.latitude = quarter.latitude + kilometres / 111.2 * std::sin(bearing);
        store.longitude = quarter.longitude + kilometres / (111.2 * std::cos(quarter.latitude * kRadiansPerDegree)) * std::cos(bearing);
        const std::string number = std::to_string(1 + pick(spec.seed, 44, index, 120));
        const std::string street =
            hebrew ? std::string(quarter.hebrew) + " " + number : number + " " + quarter.englishAddress;
        // Each street of a town has postcodes of its own: the town's first two figures, the
        // street's three and the stretch's last two, scattered as a town's postcodes are.
        const auto lead = town.zipFrom + static_cast<int>(pick(spec.seed, 43, index, static_cast<std::uint64_t>(town.zipTo - town.zipFrom + 1)));
        const auto rest = 1000 + pick(spec.seed, 47, index, 98000);
        const std::string zip = std::to_string(lead) + std::to_string(rest + 100000).substr(1);
        store.address = nlohmann::json{{"address", street + ", " + townName},
                                       {"street", street},
                                       {"city", townName},
                                       {"zipCode", zip}}
                            .dump();
        store.openingHours = openingHours(spec.seed, index);
        // Written as at home in Hebrew (a trunk zero, no spaces, so it reads left to right in a
        // right-to-left line); with the country's code in English.
        // Seven figures, the first of them 5 to 9 as a landline's are.
        const auto line = 5000000 + pick(spec.seed, 45, index, 5000000);
        const std::string digits = std::to_string(line);
        const std::string subscriber = digits.substr(0, 3) + "-" + digits.substr(3);
        store.phone = hebrew ? "0" + std::string(town.areaCode) + "-" + subscriber
                             : "+972 " + std::string(town.areaCode) + "-" + subscriber;
        store.type = s == 0 ? 1 : 2;
        for (const char* code : kServices[index % kServices.size()]) {
            if (*code) store.properties.emplace_back(code);
        }
        catalog.stores.push_back(std::move(store));
    }

    const int tops = std::min<int>(spec.topCategories, static_cast<int>(kTopCategories.size()));
    std::vector<std::size_t> leaves;
    for (int t = 0; t < tops; ++t) {
        Category top;
        top.id = "c" + std::to_string(t + 1);
        top.name = (hebrew ? kHebrewTopCategories : kTopCategories)[static_cast<std::size_t>(t)];
        top.order = t;
        const std::size_t topIndex = catalog.categories.size();
        catalog.categories.push_back(top);
        const int aisles = std::min(spec.subCategoriesPerTop, kMaxAislesPerTop);
        for (int c = 0; c < aisles; ++c) {
            Category sub;
            sub.id = top.id + "-" + std::to_string(c + 1);
            sub.name = aisleName(static_cast<std::size_t>(t), c + 1, hebrew);
            sub.order = c;
            catalog.categories[topIndex].children.push_back(sub.id);
            leaves.push_back(catalog.categories.size());
            catalog.categories.push_back(std::move(sub));
        }
    }
    if (leaves.empty()) {
        for (std::size_t i = 0; i < catalog.categories.size(); ++i) leaves.push_back(i);
    }
    // Each product is made for its aisle, so that its name and picture belong where it is shelved.
    const auto everyFood = allFoods();
    std::unordered_set<std::string> names, packs;
    std::unordered_map<std::string_view, std::size_t> madeOf;
    for (int p = 0; p < spec.products; ++p) {
        const auto index = static_cast<std::uint64_t>(p);
        Category* aisle = leaves.empty() ? nullptr : &catalog.categories[leaves[index % leaves.size()]];
        const auto food = pickFood(spec, index, aisle ? foodsOf(aisle->id) : everyFood);
        Product product = makeProduct(spec, index, food, catalog.promotions, catalog.productAttributes);
        // A shopper tells products apart by name: the second of one line of a food takes the next
        // line while the food has lines left, then another size of a line. Once every line and
        // size of the food is taken (a large catalogue), the rest go as they came.
        const auto& sold = foodOf(food);
        const auto varieties = varietyCount(sold);
        const auto lines = varieties * std::max<std::size_t>(1, sizeCount(sold));
        if (auto& made = madeOf[food]; made++ < lines) {
            const auto pack = [&] { return product.name + "|" + product.secondTitle; };
            bool chosen = false;
            for (std::size_t shift = 0; shift < varieties && !chosen; ++shift) {
                if (shift > 0) applyLine(spec, index, sold, shift, product);
                chosen = !names.contains(product.name);
            }
            for (std::size_t shift = 0; shift < lines && !chosen; ++shift) {
                applyLine(spec, index, sold, shift, product);
                chosen = !packs.contains(pack());
            }
            if (!chosen) applyLine(spec, index, sold, 0, product);
            names.insert(product.name);
            packs.insert(pack());
        }
        catalog.products.push_back(std::move(product));
        if (aisle) aisle->productIds.push_back(catalog.products.back().id);
    }
    if (spec.rootCategory) {
        for (auto& top : catalog.categories) {
            for (const auto& child : top.children) {
                for (const auto& leaf : catalog.categories) {
                    if (leaf.id != child) continue;
                    top.productIds.insert(top.productIds.end(), leaf.productIds.begin(), leaf.productIds.end());
                }
            }
        }
        Category root;
        root.id = "c0";
        root.name = hebrew ? "כל המוצרים" : "All products";
        root.viewType = -1;
        for (const auto& category : catalog.categories) {
            if (category.id.find('-') == std::string::npos) root.children.push_back(category.id);
        }
        for (const auto& product : catalog.products) root.productIds.push_back(product.id);
        catalog.categories.push_back(std::move(root));
    }
    if (spec.richContents) catalog.contents = makeContents(catalog);
    return catalog;
}

Delta evolve(const Catalog& from, const DeltaSpec& spec, std::int64_t toVersion) {
    Delta delta;
    delta.to = from;
    delta.to.version = toVersion;
    Catalog& to = delta.to;
    const std::uint32_t seed = from.spec.seed ^ static_cast<std::uint32_t>(toVersion * 7919);

    std::string products = line({std::begin(kProductHeader), std::end(kProductHeader)});
    std::string variants = line({"productVariantId", "productVariantName", "productVariantBarcode",
                                 "productVariantInventoryPrice", "productVariantInventoryAvailable", "action"});
    std::string productVariants = line({"productId", "productVariantId", "action"});
    std::string categoryProducts = line({"categoryId", "productId", "action"});
    std::string inventories = line({"inventoryId", "action"});

    // Deletions first, from the end of the list, so updates below never pick a deleted one.
    std::set<std::string> deleted;
    for (int d = 0; d < spec.deletedProducts && to.products.size() > 1; ++d) {
        const std::size_t at = static_cast<std::size_t>(pick(seed, 50, static_cast<std::uint64_t>(d), to.products.size()));
        const Product gone = to.products[at];
        to.products.erase(to.products.begin() + static_cast<std::ptrdiff_t>(at));
        deleted.insert(gone.id);
        products += line({gone.id, "", "", "", "", "", "", "", "", "", "", "", "", "delete"});
        for (const auto& variant : gone.variants) {
            variants += line({variant.id, "", "", "", "", "delete"});
            inventories += line({variant.id + "_" + from.spec.defaultStoreId, "delete"});
            delta.rows += 2;
        }
        for (auto& category : to.categories) {
            auto& ids = category.productIds;
            ids.erase(std::remove(ids.begin(), ids.end(), gone.id), ids.end());
        }
        delta.rows += 1;
    }

    // Updates of distinct products: new name revision, rank and rating.
    std::set<std::size_t> touched;
    for (int u = 0; u < spec.updatedProducts && touched.size() < to.products.size(); ++u) {
        std::size_t at = static_cast<std::size_t>(pick(seed, 51, static_cast<std::uint64_t>(u), to.products.size()));
        while (touched.count(at)) at = (at + 1) % to.products.size();
        touched.insert(at);
        Product& product = to.products[at];
        const std::uint64_t index = std::stoull(product.id) - 100000;
        // The revision follows the name the product has, which may have moved off a shared one.
        std::string base = product.name;
        if (const auto open = base.rfind(" ("); open != std::string::npos && base.ends_with(")")) base.resize(open);
        product.name = toVersion > 0 ? base + " (" + std::to_string(toVersion) + ")" : base;
        product.rank = cents(100.0 * unit(seed, 52, index));
        product.rate = cents(1.0 + 4.0 * unit(seed, 53, index));
        product.rateCount += 1 + static_cast<std::int64_t>(pick(seed, 54, index, 9));
        products += line(productCells(product, "update"));
        delta.rows += 1;
    }

    // Variant price changes.
    for (int u = 0; u < spec.updatedVariants && !to.products.empty(); ++u) {
        Product& product = to.products[pick(seed, 55, static_cast<std::uint64_t>(u), to.products.size())];
        if (product.variants.empty()) continue;
        Variant& variant = product.variants[pick(seed, 56, static_cast<std::uint64_t>(u), product.variants.size())];
        variant.price = cents(variant.price * (0.85 + 0.3 * unit(seed, 57, static_cast<std::uint64_t>(u))));
        variants += line({variant.id, "#", "#", number(variant.price), variant.available ? "true" : "false", "update"});
        delta.rows += 1;
    }

    // New products with their variants, list links and a category.
    std::uint64_t next = 0;
    for (const auto& product : from.products) next = std::max<std::uint64_t>(next, std::stoull(product.id) - 99999);
    for (const auto& id : deleted) next = std::max<std::uint64_t>(next, std::stoull(id) - 99999);
    for (int i = 0; i < spec.insertedProducts; ++i, ++next) {
        // The newcomer joins the last aisle and sells what that aisle sells.
        Category* aisle = to.categories.empty() ? nullptr : &to.categories.back();
        for (auto it = to.categories.rbegin(); it != to.categories.rend(); ++it) {
            if (it->id.find('-') != std::string::npos) {
                aisle = &*it;
                break;
            }
        }
        Product product = makeProduct(from.spec, next, pickFood(from.spec, next, foodsOf(aisle ? aisle->id : std::string())),
                                      to.promotions, to.productAttributes);
        products += line(productCells(product, "insert"));
        for (const auto& variant : product.variants) {
            variants += line({variant.id, variant.name, variant.barcode, number(variant.price),
                              variant.available ? "true" : "false", "insert"});
            productVariants += line({product.id, variant.id, "insert"});
            delta.rows += 2;
        }
        if (aisle) {
            Category& category = *aisle;
            category.productIds.push_back(product.id);
            categoryProducts += line({category.id, product.id, "insert"});
            delta.rows += 1;
        }
        to.products.push_back(std::move(product));
        delta.rows += 1;
    }

    delta.files["Product.csv"] = products;
    delta.files["ProductVariant.csv"] = variants;
    delta.files["Product_productVariants.csv"] = productVariants;
    delta.files["Inventory.csv"] = inventories;
    delta.files["Category_categoryProducts.csv"] = categoryProducts;
    return delta;
}

void writeDatabase(const Catalog& catalog, const std::filesystem::path& file) {
    db::Configuration configuration;
    configuration.file = file;
    configuration.schemaVersion = Manager::kCatalogSchemaVersion;
    configuration.objectTypes = Manager::platformRealmClasses();
    auto database = db::Database::open(configuration);
    const auto& spec = catalog.spec;
    std::optional<std::string> error = database->write([&] {
        std::unordered_map<std::string, db::Object> promotions;
        for (const auto& p : catalog.promotions) {
            db::Object record = database->create("Promotion", {{"promotionId", p.id},
                                                               {"promotionDescription", p.description},
                                                               {"promotionType", p.type},
                                                               {"promotionPriority", p.priority},
                                                               {"promotionMinimumPurchase", p.minimumPurchase},
                                                               {"promotionIsLoyalty", false},
                                                               {"promotionIsOnlyForLoyaltyUsers", false},
                                                               {"promotionIsPersonal", false},
                                                               {"promotionIsCoupon", p.type == 7}});
            if (!p.icon.empty()) record.setValue("promotionIcon", db::Value(p.icon));
            // The shelf shows a new price's end date: an unset one would read as 1 January 1970.
            record.setValue("promotionStartDate", db::Value(db::Date{isoSeconds(p.startDate)}));
            record.setValue("promotionEndDate", db::Value(db::Date{isoSeconds(p.endDate)}));
            promotions.emplace(p.id, record);
        }
        std::unordered_map<std::string, db::Object> attributes;
        for (const auto& a : catalog.attributes) {
            attributes.emplace(a.id, database->create("Attribute", {{"attributeId", a.id},
                                                                    {"attributeName", a.name},
                                                                    {"attributeAliasName", a.aliasName},
                                                                    {"attributeFilterType", a.filterType},
                                                                    {"attributeData", a.data}}));
        }
        std::unordered_map<std::int64_t, db::Object> productAttributes;
        for (const auto& pa : catalog.productAttributes) {
            db::Object record = database->create(
                "ProductAttribute", {{"productAttributeId", pa.id}, {"productAttributeValue", pa.value}});
            record.setLink("productAttribute", attributes.at(pa.attributeId));
            productAttributes.emplace(pa.id, record);
        }
        std::unordered_map<std::string, db::Object> stores;
        for (const auto& s : catalog.stores) {
            stores.emplace(s.id, database->create("Store", {{"storeId", s.id},
                                                            {"storeName", s.name},
                                                            {"storeLatitude", s.latitude},
                                                            {"storeLongitude", s.longitude},
                                                            {"storeAddress", s.address},
                                                            {"storeOpeningHours", s.openingHours},
                                                            {"storePhone", s.phone},
                                                            {"storeType", s.type},
                                                            {"storeIsSelected", s.id == spec.defaultStoreId}}));
            for (const auto& code : s.properties) stores.at(s.id).listCore("storeProperties").appendValue(code);
        }
        db::Object retailer = database->create("Retailer", {{"retailerId", spec.retailerId},
                                                            {"retailerName", spec.retailerName},
                                                            {"retailerCurrency", spec.retailerCurrency}});
        for (const auto& s : catalog.stores) retailer.listCore("retailerStores").append(stores.at(s.id));
        if (const auto online = stores.find(spec.defaultStoreId); online != stores.end()) {
            retailer.setLink("retailerOnlineStore", online->second);
        }
        std::unordered_map<std::string, db::Object> products;
        std::unordered_map<std::string, db::Object> variants;
        const auto defaultInventory = catalog.inventory(spec.defaultStoreId);
        std::unordered_map<std::string, const InventoryRow*> inventoryOf;
        for (const auto& row : defaultInventory) inventoryOf.emplace(row.variantId, &row);
        for (const auto& p : catalog.products) {
            db::Object product(*database->schemaFor("Product"));
            product.setValue("productId", db::Value(p.id));
            product.setValue("productName", db::Value(p.name));
            product.setValue("productBrand", db::Value(p.brand));
            product.setValue("productBarcode", db::Value(p.barcode));
            product.setValue("productMeasure", db::Value(p.measure));
            product.setValue("productSaleStep", db::Value(p.saleStep));
            product.setValue("productKeywords", db::Value(p.keywords));
            product.setValue("productRate", db::Value(p.rate));
            product.setValue("productRateCount", db::Value(p.rateCount));
            product.setValue("productRank", db::Value(p.rank));
            product.setValue("productSecondTitle", db::Value(p.secondTitle));
            product.setValue("productSortPrice", db::Value(p.variants.empty() ? 0.0 : p.variants.front().price));
            product.setValue("productIsActive", db::Value(p.isActive));
            database->add(product);
            bool anyAvailable = false;
            for (const auto& v : p.variants) {
                const InventoryRow* stock = inventoryOf.at(v.id);
                db::Object variant(*database->schemaFor("ProductVariant"));
                variant.setValue("productVariantId", db::Value(v.id));
                variant.setValue("productVariantName", db::Value(v.name));
                variant.setValue("productVariantBarcode", db::Value(v.barcode));
                variant.setValue("productVariantIsUpdated", db::Value(true));
                variant.setValue("productVariantHasImage", db::Value(!v.imageStamp.empty()));
                variant.setValue("productVariantImages",
                                 db::Value(v.imageStamp.empty() ? std::string() : "[\"" + v.imageStamp + "\"]"));
                variant.setValue("productVariantInventoryPrice", db::Value(stock->price));
                variant.setValue("productVariantInventoryAvailable", db::Value(stock->available));
                variant.setValue("productVariantInventoryPromotionCount",
                                 db::Value(static_cast<std::int64_t>(stock->promotionIds.size())));
                database->add(variant);
                for (const auto& id : stock->promotionIds) {
                    variant.listCore("productVariantInventoryPromotions").append(promotions.at(id));
                }
                product.listCore("productVariants").append(variant);
                anyAvailable = anyAvailable || stock->available;
                variants.emplace(v.id, variant);
            }
            product.setValue("productInventoryAvailable", db::Value(anyAvailable));
            product.setValue("productInventoryPromotionCount", db::Value(static_cast<std::int64_t>(p.promotionIds.size())));
            for (const auto& id : p.promotionIds) product.listCore("productPromotions").append(promotions.at(id));
            for (auto id : p.attributeIds) product.listCore("productAttributes").append(productAttributes.at(id));
            products.emplace(p.id, product);
        }
        for (const auto& row : defaultInventory) {
            db::Object inventory(*database->schemaFor("Inventory"));
            inventory.setValue("inventoryId", db::Value(row.id));
            inventory.setValue("inventoryIsAvailable", db::Value(row.available));
            inventory.setValue("inventoryPrice", db::Value(row.price));
            inventory.setValue("inventoryPromotionCount", db::Value(static_cast<std::int64_t>(row.promotionIds.size())));
            database->add(inventory);
            inventory.setLink("inventoryProductVariant", variants.at(row.variantId));
            inventory.setLink("inventoryStore", stores.at(row.storeId));
            for (const auto& id : row.promotionIds) inventory.listCore("inventoryPromotions").append(promotions.at(id));
        }
        std::unordered_map<std::string, db::Object> categories;
        for (const auto& c : catalog.categories) {
            categories.emplace(c.id, database->create("Categories", {{"categoryId", c.id},
                                                                     {"categoryName", c.name},
                                                                     {"categoryOrder", c.order},
                                                                     {"categoryViewType", c.viewType}}));
        }
        for (const auto& c : catalog.categories) {
            db::Object& category = categories.at(c.id);
            for (const auto& child : c.children) category.listCore("categoryChildren").append(categories.at(child));
            for (const auto& id : c.productIds) category.listCore("categoryProducts").append(products.at(id));
        }
        for (const auto& c : catalog.contents) {
            db::Object content = database->create("Content", {{"contentId", c.id},
                                                              {"contentType", c.type},
                                                              {"contentTitle", c.title},
                                                              {"contentBodyUrl", c.bodyPath},
                                                              {"contentImageUrl", c.imagePath}});
            std::int64_t order = 0;
            for (const auto& id : c.productIds) {
                db::Object entry = database->create(
                    "ContentProduct", {{"contentProductId", c.id * 100 + order}, {"contentProductOrder", order}});
                entry.setLink("contentProduct", products.at(id));
                content.listCore("contentProducts").append(entry);
                ++order;
            }
            if (c.videoId.empty()) continue;
            db::Object video = database->create("ContentVideo", {{"videoId", c.videoId}});
            for (const auto& [second, id] : c.videoMarks) {
                db::Object mark = database->create("ContentVideoProduct",
                                                   {{"videoProductId", c.id * 100 + second}, {"productTime", second}});
                mark.setLink("product", products.at(id));
                video.listCore("videoProducts").append(mark);
            }
            content.listCore("contentVideos").append(video);
        }
    });
    if (error) throw std::runtime_error("catalogue database not written: " + *error);
}

std::string inventoryCsv(const Catalog& catalog, const std::string& storeId) {
    std::string text = line({"inventoryId", "inventoryProductVariant", "inventoryStore", "inventoryIsAvailable",
                             "inventoryPrice", "inventoryPromotions"});
    for (const auto& row : catalog.inventory(storeId)) text += line(inventoryCells(row));
    return text;
}

std::string inventoryUpdateCsv(const Catalog& from, const Catalog& to, const std::string& storeId) {
    std::string text = line({"inventoryId", "inventoryProductVariant", "inventoryStore", "inventoryIsAvailable",
                             "inventoryPrice", "inventoryPromotions", "action"});
    std::unordered_map<std::string, InventoryRow> before;
    for (auto& row : from.inventory(storeId)) before.emplace(row.id, row);
    for (const auto& row : to.inventory(storeId)) {
        auto known = before.find(row.id);
        if (known == before.end()) {
            auto cells = inventoryCells(row);
            cells.push_back("insert");
            text += line(cells);
            continue;
        }
        const InventoryRow& old = known->second;
        if (old.price != row.price || old.available != row.available || old.promotionIds != row.promotionIds) {
            // Unchanged cells are sent as "#".
            text += line({row.id, "#", "#", old.available == row.available ? "#" : (row.available ? "true" : "false"),
                          old.price == row.price ? "#" : number(row.price),
                          old.promotionIds == row.promotionIds ? "#" : promotionList(row.promotionIds), "update"});
        }
        before.erase(known);
    }
    for (const auto& [id, row] : before) text += line({id, "", "", "", "", "", "delete"});
    return text;
}

std::string zip(const Files& files) {
    char name[] = "/tmp/kartova-zip-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("no temporary file for the archive");
    ::close(fd);
    const std::filesystem::path path(name);
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) throw std::runtime_error("cannot create archive");
    bool ok = true;
    for (const auto& [entry, content] : files) {
        ok = ok && zipOpenNewFileInZip64(archive, entry.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, content.size() >= 0xffffffffULL) == ZIP_OK;
        std::size_t written = 0;
        while (ok && written < content.size()) {
            const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(content.size() - written, 1u << 30));
            ok = zipWriteInFileInZip(archive, content.data() + written, chunk) == ZIP_OK;
            written += chunk;
        }
        ok = ok && zipCloseFileInZip(archive) == ZIP_OK;
    }
    ok = zipClose(archive, nullptr) == ZIP_OK && ok;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!ok) throw std::runtime_error("archive not written");
    return bytes;
}

std::string snapshotZip(const Catalog& catalog, const std::filesystem::path& scratchFolder) {
    std::filesystem::create_directories(scratchFolder);
    const auto file = scratchFolder / ("catalog-" + std::to_string(catalog.version) + ".realm");
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ignored);
    writeDatabase(catalog, file);
    std::ifstream in(file, std::ios::binary);
    Files files{{"catalog.realm", std::string((std::istreambuf_iterator<char>(in)), {})}};
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ignored);
    return zip(files);
}

std::string packshotsJson(const Catalog& catalog) {
    nlohmann::json packshots = nlohmann::json::object();
    for (const auto& p : catalog.products) {
        for (const auto& v : p.variants) {
            if (v.imageStamp.empty()) continue;
            packshots[v.id] = {{"name", p.name}, {"brand", p.brand}, {"measure", p.package}, {"stamp", v.imageStamp},
                               {"units", v.units}};
        }
    }
    return packshots.dump() + "\n";
}

std::vector<std::pair<std::string, std::size_t>> writeCatalogueFolder(
    const std::filesystem::path& out, const CatalogSpec& spec, std::int64_t version,
    const std::function<void(const std::string& name, std::size_t bytes)>& onWritten) {
    std::filesystem::create_directories(out);
    std::vector<std::pair<std::string, std::size_t>> written;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream file(out / name, std::ios::binary);
        file << bytes;
        if (!file.flush()) throw std::runtime_error("cannot write " + (out / name).string());
        written.emplace_back(name, bytes.size());
        if (onWritten) onWritten(name, bytes.size());
    };
    const Catalog catalog = generate(spec, version);
    write(std::to_string(version) + ".zip", snapshotZip(catalog, out / ".scratch"));
    std::filesystem::remove_all(out / ".scratch");
    const Delta delta = evolve(catalog, DeltaSpec{}, version + 1);
    write(std::to_string(version) + "_" + std::to_string(version + 1) + ".zip", zip(delta.files));
    for (const auto& store : catalog.stores) {
        write("store-" + store.id + ".zip", zip({{"inventory.csv", inventoryCsv(delta.to, store.id)}}));
    }
    auto storeIds = nlohmann::json::array();
    for (const auto& store : catalog.stores) storeIds.push_back(store.id);
    write("catalogue.json",
          nlohmann::json{{"version", version}, {"defaultStoreId", spec.defaultStoreId}, {"storeIds", storeIds}}.dump() + "\n");
    write("packshots.json", packshotsJson(catalog));
    return written;
}

}  // namespace kartova::catalog_generator
