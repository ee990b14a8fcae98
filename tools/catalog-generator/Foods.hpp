#pragma once
// What the generated shop sells of each food: the lines of it that shops stock, named as their
// packs name them in English and in Hebrew, the sizes it comes in, what it costs and how it is
// packed. Only the generator reads it.

#include <array>
#include <cstddef>

namespace kartova::catalog_generator::foods {

/// One line of a food, as its pack names it.
struct Variety {
    const char* english = "";
    const char* hebrew = "";
};

/// What a size counts: a pack's grams, a bottle's millilitres, pieces in a pack, metres on a
/// roll; or nothing, for a food weighed out at the counter or the produce stand.
enum class Unit { gram, millilitre, piece, metre, weighed };

/// How the picture draws it (the catalogue's "package"): a box, a bag of weighed goods, a bottle.
enum Package : int { box = 0, bag = 1, bottle = 2 };

struct Food {
    const char* food;
    std::array<Variety, 3> varieties;  // the first ones filled
    Unit unit;
    std::array<int, 3> sizes;  // the sizes shops sell, in the unit; 0 ends the list
    /// The price range of one kilogram (grams, weighed), one litre (millilitres), one piece or one metre.
    double low;
    double high;
    Package package;
};

using U = Unit;

// Organic lines stand only where farms grow them; never water, fish or the cleaning shelf.
inline constexpr std::array kFoods = {
    // Dairy & Eggs
    Food{"Milk", {{{"Whole Milk 3%", "חלב 3%"}, {"Low-Fat Milk 1%", "חלב 1%"}, {"Organic Milk", "חלב אורגני"}}}, U::millilitre, {1000, 2000}, 6, 8.5, bottle},
    Food{"Cream", {{{"Whipping Cream", "שמנת להקצפה"}, {"Sour Cream", "שמנת חמוצה"}, {"Cooking Cream", "שמנת לבישול"}}}, U::millilitre, {250, 500}, 16, 26, box},
    Food{"Butter", {{{"Unsalted Butter", "חמאה ללא מלח"}, {"Organic Butter", "חמאה אורגנית"}}}, U::gram, {100, 200}, 40, 55, box},
    Food{"Cheese", {{{"Gouda Cheese", "גבינת גאודה"}, {"Emmental Cheese", "גבינת אמנטל"}, {"Cheddar Cheese", "גבינת צ'דר"}}}, U::weighed, {}, 45, 90, bag},
    Food{"Cottage Cheese", {{{"Cottage Cheese 5%", "קוטג׳ 5%"}, {"Light Cottage Cheese 3%", "קוטג׳ 3%"}}}, U::gram, {250}, 22, 32, box},
    Food{"Feta", {{{"Sheep's Milk Feta", "פטה מחלב כבשים"}, {"Cow's Milk Feta", "פטה מחלב פרה"}}}, U::weighed, {}, 40, 70, bag},
    Food{"Yogurt", {{{"Natural Yogurt", "יוגורט טבעי"}, {"Greek Yogurt", "יוגורט יווני"}, {"Strawberry Yogurt", "יוגורט תות"}}}, U::gram, {150, 200, 500}, 22, 35, box},
    Food{"Eggs", {{{"Large Eggs", "ביצים גדולות"}, {"Free-Range Eggs", "ביצי חופש"}, {"Organic Eggs", "ביצים אורגניות"}}}, U::piece, {12, 18, 30}, 1, 1.5, box},
    Food{"Salted Butter", {{{"Salted Butter", "חמאה מלוחה"}, {"Spreadable Salted Butter", "חמאה מלוחה למריחה"}}}, U::gram, {200}, 40, 55, box},
    Food{"Margarine", {{{"Margarine", "מרגרינה"}, {"Baking Margarine", "מרגרינה לאפייה"}}}, U::gram, {250, 500}, 18, 28, box},
    Food{"Cream Cheese", {{{"Cream Cheese", "גבינת שמנת"}, {"Light Cream Cheese", "גבינת שמנת לייט"}, {"Herb Cream Cheese", "גבינת שמנת בעשבי תיבול"}}}, U::gram, {200, 250}, 35, 55, box},
    Food{"Chocolate Pudding", {{{"Chocolate Pudding", "פודינג שוקולד"}, {"Chocolate Pudding with Cream", "פודינג שוקולד עם קצפת"}}}, U::gram, {125}, 25, 38, box},
    Food{"Rice Pudding", {{{"Rice Pudding", "פודינג אורז"}, {"Cinnamon Rice Pudding", "פודינג אורז בקינמון"}}}, U::gram, {125}, 22, 34, box},
    Food{"Oat Milk", {{{"Oat Drink", "משקה שיבולת שועל"}, {"Barista Oat Drink", "משקה שיבולת שועל בריסטה"}, {"Organic Oat Drink", "משקה שיבולת שועל אורגני"}}}, U::millilitre, {1000}, 12, 18, bottle},
    Food{"Soy Milk", {{{"Soy Drink", "משקה סויה"}, {"Unsweetened Soy Drink", "משקה סויה ללא סוכר"}}}, U::millilitre, {1000}, 11, 16, bottle},
    Food{"Almond Milk", {{{"Almond Drink", "משקה שקדים"}, {"Unsweetened Almond Drink", "משקה שקדים ללא סוכר"}}}, U::millilitre, {1000}, 14, 20, bottle},
    // Bakery
    Food{"Bread", {{{"White Bread", "לחם לבן"}, {"Wholemeal Bread", "לחם מחיטה מלאה"}, {"Rye Bread", "לחם שיפון"}}}, U::gram, {500, 750}, 10, 18, box},
    Food{"Sourdough Loaf", {{{"Sourdough Loaf", "לחם מחמצת"}, {"Spelt Sourdough Loaf", "לחם מחמצת כוסמין"}}}, U::gram, {750, 1000}, 24, 38, box},
    Food{"Croissants", {{{"Butter Croissants", "קרואסון חמאה"}, {"Chocolate Croissants", "קרואסון שוקולד"}}}, U::piece, {4, 6}, 3, 5, box},
    Food{"Muffins", {{{"Blueberry Muffins", "מאפינס אוכמניות"}, {"Chocolate Chip Muffins", "מאפינס שוקולד צ'יפס"}}}, U::piece, {4, 6}, 3, 5, box},
    Food{"Apple Pie", {{{"Apple Pie", "פאי תפוחים"}, {"Apple Crumble Pie", "פאי תפוחים פירורים"}}}, U::gram, {500}, 30, 50, box},
    Food{"Bread Rolls", {{{"White Bread Rolls", "לחמניות לבנות"}, {"Wholemeal Bread Rolls", "לחמניות מחיטה מלאה"}, {"Sesame Bread Rolls", "לחמניות שומשום"}}}, U::piece, {6, 10}, 0.8, 1.5, box},
    Food{"Tortilla Wraps", {{{"Tortilla Wraps", "טורטיות"}, {"Wholemeal Tortilla Wraps", "טורטיות מחיטה מלאה"}}}, U::piece, {8, 10}, 1.2, 2, box},
    Food{"Pitta Bread", {{{"Pitta Bread", "פיתות"}, {"Wholemeal Pitta Bread", "פיתות מחיטה מלאה"}}}, U::piece, {5, 10}, 0.6, 1.2, box},
    Food{"Gluten-Free Bread", {{{"Gluten-Free Bread", "לחם ללא גלוטן"}, {"Gluten-Free Seeded Bread", "לחם דגנים ללא גלוטן"}}}, U::gram, {400, 500}, 40, 60, box},
    Food{"Rice Cakes", {{{"Rice Cakes", "פריכיות אורז"}, {"Wholegrain Rice Cakes", "פריכיות אורז מלא"}}}, U::gram, {100}, 40, 70, box},
    Food{"Challah", {{{"Challah", "חלה"}, {"Sweet Challah", "חלה מתוקה"}, {"Sesame Challah", "חלה עם שומשום"}}}, U::gram, {500, 750}, 14, 24, box},
    Food{"Brioche", {{{"Brioche", "בריוש"}, {"Brioche Buns", "לחמניות בריוש"}}}, U::gram, {400, 500}, 30, 50, box},
    Food{"Breadsticks", {{{"Breadsticks", "מקלות לחם"}, {"Sesame Breadsticks", "מקלות לחם שומשום"}}}, U::gram, {150, 300}, 30, 50, box},
    Food{"Crispbread", {{{"Rye Crispbread", "פריכיות שיפון"}, {"Wholegrain Crispbread", "פריכיות מחיטה מלאה"}}}, U::gram, {200, 250}, 35, 55, box},
    // Fruit & Vegetables
    Food{"Apples", {{{"Gala Apples", "תפוחי גאלה"}, {"Granny Smith Apples", "תפוחי גרני סמית"}, {"Pink Lady Apples", "תפוחי פינק ליידי"}}}, U::weighed, {}, 8, 14, bag},
    Food{"Bananas", {{{"Bananas", "בננות"}, {"Organic Bananas", "בננות אורגניות"}}}, U::weighed, {}, 6, 11, bag},
    Food{"Lemons", {{{"Lemons", "לימונים"}, {"Organic Lemons", "לימונים אורגניים"}}}, U::weighed, {}, 6, 12, bag},
    Food{"Strawberries", {{{"Strawberries", "תותים"}, {"Organic Strawberries", "תותים אורגניים"}}}, U::gram, {250, 500}, 30, 50, box},
    Food{"Potatoes", {{{"White Potatoes", "תפוחי אדמה לבנים"}, {"Red Potatoes", "תפוחי אדמה אדומים"}, {"Baby Potatoes", "תפוחי אדמה קטנים"}}}, U::weighed, {}, 4, 8, bag},
    Food{"Onions", {{{"Yellow Onions", "בצל יבש"}, {"Red Onions", "בצל סגול"}}}, U::weighed, {}, 4, 8, bag},
    Food{"Carrots", {{{"Carrots", "גזר"}, {"Organic Carrots", "גזר אורגני"}}}, U::weighed, {}, 4, 8, bag},
    Food{"Tomatoes", {{{"Tomatoes", "עגבניות"}, {"Cherry Tomatoes", "עגבניות שרי"}, {"Vine Tomatoes", "עגבניות על האשכול"}}}, U::weighed, {}, 6, 14, bag},
    Food{"Basil", {{{"Fresh Basil", "בזיליקום טרי"}, {"Organic Basil", "בזיליקום אורגני"}}}, U::gram, {30, 50}, 150, 230, box},
    Food{"Parsley", {{{"Fresh Parsley", "פטרוזיליה טרייה"}, {"Organic Parsley", "פטרוזיליה אורגנית"}}}, U::gram, {100}, 30, 60, box},
    Food{"Lettuce", {{{"Romaine Lettuce", "חסה רומית"}, {"Iceberg Lettuce", "חסה אייסברג"}, {"Organic Lettuce", "חסה אורגנית"}}}, U::piece, {1}, 4, 8, box},
    Food{"Oranges", {{{"Oranges", "תפוזים"}, {"Shamouti Oranges", "תפוזי שמוטי"}, {"Juicing Oranges", "תפוזים למיץ"}}}, U::weighed, {}, 5, 10, bag},
    Food{"Grapefruit", {{{"Red Grapefruit", "אשכולית אדומה"}, {"Yellow Grapefruit", "אשכולית צהובה"}}}, U::weighed, {}, 5, 10, bag},
    Food{"Clementines", {{{"Clementines", "קלמנטינות"}, {"Organic Clementines", "קלמנטינות אורגניות"}}}, U::weighed, {}, 7, 13, bag},
    Food{"Button Mushrooms", {{{"White Button Mushrooms", "פטריות שמפיניון לבנות"}, {"Brown Button Mushrooms", "פטריות שמפיניון חומות"}}}, U::gram, {250, 500}, 22, 35, box},
    Food{"Portobello Mushrooms", {{{"Portobello Mushrooms", "פטריות פורטובלו"}}}, U::gram, {250}, 30, 45, box},
    Food{"Dates", {{{"Medjool Dates", "תמרי מג'הול"}, {"Deglet Noor Dates", "תמרי דגלת נור"}}}, U::gram, {500, 1000}, 25, 45, box},
    Food{"Raisins", {{{"Raisins", "צימוקים"}, {"Golden Raisins", "צימוקים בהירים"}}}, U::gram, {250, 500}, 25, 40, box},
    Food{"Dried Apricots", {{{"Dried Apricots", "משמש מיובש"}, {"Organic Dried Apricots", "משמש מיובש אורגני"}}}, U::gram, {250, 500}, 45, 70, box},
    // Meat & Fish
    Food{"Chicken Breast", {{{"Chicken Breast", "חזה עוף"}, {"Free-Range Chicken Breast", "חזה עוף חופש"}, {"Thin-Cut Chicken Breast", "חזה עוף פרוס דק"}}}, U::weighed, {}, 35, 55, bag},
    Food{"Chicken Thighs", {{{"Chicken Thighs", "ירכי עוף"}, {"Boneless Chicken Thighs", "ירכי עוף ללא עצם"}, {"Free-Range Chicken Thighs", "ירכי עוף חופש"}}}, U::weighed, {}, 28, 42, bag},
    Food{"Beef Mince", {{{"Beef Mince", "בשר בקר טחון"}, {"Lean Beef Mince", "בשר בקר טחון רזה"}}}, U::weighed, {}, 55, 85, bag},
    Food{"Lamb Chops", {{{"Lamb Chops", "צלעות טלה"}, {"French-Trimmed Lamb Chops", "צלעות טלה מנוקות"}}}, U::weighed, {}, 110, 160, bag},
    Food{"Salmon", {{{"Norwegian Salmon", "סלמון נורבגי"}, {"Salmon Fillet", "פילה סלמון"}, {"Atlantic Salmon", "סלמון אטלנטי"}}}, U::weighed, {}, 90, 140, bag},
    Food{"Cod", {{{"Atlantic Cod", "בקלה אטלנטית"}, {"Cod Fillet", "פילה בקלה"}, {"Cod Loin", "נתח בקלה"}}}, U::weighed, {}, 60, 95, bag},
    Food{"Prawns", {{{"King Prawns", "שרימפס ענק"}, {"Peeled Prawns", "שרימפס מקולפים"}}}, U::weighed, {}, 90, 150, bag},
    Food{"Sausages", {{{"Beef Sausages", "נקניקיות בקר"}, {"Chicken Sausages", "נקניקיות עוף"}}}, U::gram, {400, 800}, 35, 60, box},
    Food{"Sliced Turkey", {{{"Sliced Turkey", "הודו פרוס"}, {"Smoked Sliced Turkey", "הודו פרוס מעושן"}}}, U::weighed, {}, 60, 90, bag},
    Food{"Salami", {{{"Beef Salami", "סלמי בקר"}, {"Spicy Salami", "סלמי חריף"}}}, U::weighed, {}, 70, 110, bag},
    Food{"Turkey Breast", {{{"Turkey Breast", "חזה הודו"}, {"Turkey Breast Steaks", "סטייק חזה הודו"}}}, U::weighed, {}, 50, 75, bag},
    Food{"Turkey Mince", {{{"Turkey Mince", "הודו טחון"}, {"Lean Turkey Mince", "הודו טחון רזה"}}}, U::weighed, {}, 40, 60, bag},
    Food{"Smoked Salmon", {{{"Smoked Salmon", "סלמון מעושן"}, {"Norwegian Smoked Salmon", "סלמון מעושן נורבגי"}}}, U::gram, {100, 200}, 140, 220, box},
    Food{"Pickled Herring", {{{"Pickled Herring", "הרינג כבוש"}, {"Herring in Oil", "הרינג בשמן"}}}, U::gram, {250, 400}, 40, 60, box},
    // Pantry
    Food{"Pasta", {{{"Penne Pasta", "פסטה פנה"}, {"Spaghetti", "ספגטי"}, {"Fusilli Pasta", "פסטה פוזילי"}}}, U::gram, {500, 1000}, 8, 15, box},
    Food{"Rice", {{{"Basmati Rice", "אורז בסמטי"}, {"Persian Rice", "אורז פרסי"}, {"Jasmine Rice", "אורז יסמין"}}}, U::gram, {1000}, 8, 16, box},
    Food{"Flour", {{{"Plain Flour", "קמח לבן"}, {"Wholemeal Flour", "קמח מלא"}, {"Self-Raising Flour", "קמח תופח"}}}, U::gram, {1000}, 4, 8, box},
    Food{"Sugar", {{{"White Sugar", "סוכר לבן"}, {"Brown Sugar", "סוכר חום"}, {"Icing Sugar", "אבקת סוכר"}}}, U::gram, {1000}, 5, 8, box},
    Food{"Tomato Sauce", {{{"Tomato Sauce", "רוטב עגבניות"}, {"Tomato and Basil Sauce", "רוטב עגבניות ובזיליקום"}, {"Passata", "רסק עגבניות"}}}, U::gram, {400, 700}, 10, 20, box},
    Food{"Olive Oil", {{{"Extra Virgin Olive Oil", "שמן זית כתית מעולה"}, {"Organic Olive Oil", "שמן זית אורגני"}, {"Light Olive Oil", "שמן זית קל"}}}, U::millilitre, {500, 750, 1000}, 35, 65, bottle},
    Food{"Honey", {{{"Wildflower Honey", "דבש פרחי בר"}, {"Avocado Honey", "דבש אבוקדו"}, {"Organic Honey", "דבש אורגני"}}}, U::gram, {350, 500}, 50, 90, box},
    Food{"Strawberry Jam", {{{"Strawberry Jam", "ריבת תותים"}, {"Reduced-Sugar Strawberry Jam", "ריבת תותים מופחתת סוכר"}}}, U::gram, {340}, 25, 40, box},
    Food{"Cornflakes", {{{"Cornflakes", "קורנפלקס"}, {"Honey Cornflakes", "קורנפלקס בדבש"}}}, U::gram, {500, 750}, 25, 40, box},
    Food{"Porridge Oats", {{{"Rolled Oats", "שיבולת שועל"}, {"Jumbo Oats", "שיבולת שועל עבה"}, {"Instant Oats", "שיבולת שועל דקה"}}}, U::gram, {500, 1000}, 12, 22, box},
    Food{"Muesli", {{{"Fruit Muesli", "מוזלי פירות"}, {"Nut Muesli", "מוזלי אגוזים"}, {"Organic Muesli", "מוזלי אורגני"}}}, U::gram, {500, 750}, 30, 50, box},
    Food{"Chickpeas", {{{"Chickpeas", "גרגרי חומוס"}, {"Dried Chickpeas", "גרגרי חומוס יבשים"}}}, U::gram, {400, 500}, 10, 18, box},
    Food{"Sweetcorn", {{{"Sweetcorn", "תירס"}, {"Sweetcorn Kernels", "גרעיני תירס"}}}, U::gram, {340}, 15, 25, box},
    Food{"Tuna", {{{"Tuna in Oil", "טונה בשמן"}, {"Tuna in Water", "טונה במים"}, {"Tuna in Olive Oil", "טונה בשמן זית"}}}, U::gram, {160}, 50, 80, box},
    Food{"Paprika", {{{"Sweet Paprika", "פפריקה מתוקה"}, {"Smoked Paprika", "פפריקה מעושנת"}, {"Hot Paprika", "פפריקה חריפה"}}}, U::gram, {50, 100}, 80, 200, box},
    Food{"Cumin", {{{"Ground Cumin", "כמון טחון"}, {"Cumin Seeds", "זרעי כמון"}}}, U::gram, {50, 100}, 80, 200, box},
    Food{"Black Pepper", {{{"Ground Black Pepper", "פלפל שחור טחון"}, {"Whole Black Peppercorns", "פלפל שחור גרגרים"}}}, U::gram, {50, 100}, 120, 250, box},
    Food{"Baking Powder", {{{"Baking Powder", "אבקת אפייה"}}}, U::gram, {100}, 30, 60, box},
    Food{"Vanilla Extract", {{{"Vanilla Extract", "תמצית וניל"}, {"Vanilla Sugar", "סוכר וניל"}}}, U::millilitre, {50}, 250, 500, box},
    Food{"Cocoa Powder", {{{"Cocoa Powder", "אבקת קקאו"}, {"Dutch Cocoa Powder", "אבקת קקאו הולנדית"}}}, U::gram, {200, 250}, 40, 70, box},
    // Drinks
    Food{"Water", {{{"Mineral Water", "מים מינרליים"}, {"Spring Water", "מי מעיין"}}}, U::millilitre, {500, 1500}, 2, 4, bottle},
    Food{"Sparkling Water", {{{"Sparkling Mineral Water", "מים מינרליים מוגזים"}, {"Sparkling Water with Lemon", "מים מוגזים בטעם לימון"}, {"Soda Water", "סודה"}}}, U::millilitre, {500, 1000, 1500}, 3, 6, bottle},
    Food{"Orange Juice", {{{"Fresh Orange Juice", "מיץ תפוזים סחוט"}, {"Orange Juice with Pulp", "מיץ תפוזים עם ציפה"}, {"Orange Juice", "מיץ תפוזים"}}}, U::millilitre, {1000, 2000}, 9, 16, bottle},
    Food{"Apple Juice", {{{"Apple Juice", "מיץ תפוחים"}, {"Cloudy Apple Juice", "מיץ תפוחים עכור"}}}, U::millilitre, {1000, 2000}, 8, 14, bottle},
    Food{"Coffee", {{{"Ground Coffee", "קפה טחון"}, {"Instant Coffee", "קפה נמס"}, {"Turkish Coffee", "קפה שחור טחון"}}}, U::gram, {200, 250}, 45, 85, box},
    Food{"Tea", {{{"Black Tea", "תה שחור"}, {"Green Tea", "תה ירוק"}, {"Mint Tea", "תה נענע"}}}, U::piece, {25, 50}, 0.3, 0.6, box},
    Food{"Cola", {{{"Cola", "קולה"}, {"Diet Cola", "קולה דיאט"}, {"Zero Sugar Cola", "קולה ללא סוכר"}}}, U::millilitre, {330, 1500, 2000}, 6, 9, bottle},
    Food{"Lemonade", {{{"Lemonade", "לימונדה"}, {"Mint Lemonade", "לימונדה עם נענע"}}}, U::millilitre, {330, 1500}, 6, 10, bottle},
    Food{"Red Wine", {{{"Cabernet Sauvignon", "קברנה סוביניון"}, {"Merlot", "מרלו"}, {"Shiraz", "שיראז"}}}, U::millilitre, {750}, 50, 110, bottle},
    Food{"White Wine", {{{"Chardonnay", "שרדונה"}, {"Sauvignon Blanc", "סוביניון בלאן"}, {"Riesling", "ריסלינג"}}}, U::millilitre, {750}, 45, 100, bottle},
    Food{"Lager", {{{"Lager", "בירה לאגר"}, {"Pale Ale", "בירה פייל אייל"}, {"Wheat Beer", "בירת חיטה"}}}, U::millilitre, {330, 500}, 14, 24, bottle},
    Food{"Lemon Cordial", {{{"Lemon Cordial", "תרכיז לימון"}, {"Lemon and Mint Cordial", "תרכיז לימון נענע"}}}, U::millilitre, {750, 1500}, 10, 18, bottle},
    Food{"Raspberry Syrup", {{{"Raspberry Syrup", "סירופ פטל"}, {"Light Raspberry Syrup", "סירופ פטל דל סוכר"}}}, U::millilitre, {750, 1500}, 12, 20, bottle},
    // Snacks & Sweets
    Food{"Dark Chocolate", {{{"70% Dark Chocolate", "שוקולד מריר 70%"}, {"Dark Chocolate with Sea Salt", "שוקולד מריר עם מלח ים"}, {"Dark Chocolate with Almonds", "שוקולד מריר עם שקדים"}}}, U::gram, {100}, 50, 90, box},
    Food{"Milk Chocolate", {{{"Milk Chocolate", "שוקולד חלב"}, {"Milk Chocolate with Hazelnuts", "שוקולד חלב עם אגוזי לוז"}}}, U::gram, {100, 200}, 50, 90, box},
    Food{"Cookies", {{{"Chocolate Chip Cookies", "עוגיות שוקולד צ'יפס"}, {"Butter Cookies", "עוגיות חמאה"}, {"Oat Cookies", "עוגיות שיבולת שועל"}}}, U::gram, {200, 400}, 25, 50, box},
    Food{"Crackers", {{{"Salted Crackers", "קרקרים מלוחים"}, {"Wholegrain Crackers", "קרקרים מחיטה מלאה"}}}, U::gram, {200, 250}, 25, 45, box},
    Food{"Crisps", {{{"Salted Crisps", "צ׳יפס מלוח"}, {"Sour Cream and Onion Crisps", "צ׳יפס שמנת ובצל"}, {"Paprika Crisps", "צ׳יפס פפריקה"}}}, U::gram, {50, 200}, 40, 70, box},
    Food{"Almonds", {{{"Roasted Almonds", "שקדים קלויים"}, {"Raw Almonds", "שקדים טבעיים"}}}, U::gram, {200, 500}, 60, 100, box},
    Food{"Peanuts", {{{"Salted Peanuts", "בוטנים מלוחים"}, {"Roasted Peanuts", "בוטנים קלויים"}}}, U::gram, {200, 500}, 25, 45, box},
    Food{"Gummy Bears", {{{"Gummy Bears", "דובוני גומי"}, {"Sour Gummy Bears", "דובוני גומי חמוצים"}}}, U::gram, {100, 250}, 40, 70, box},
    Food{"Chewing Gum", {{{"Spearmint Chewing Gum", "מסטיק מנטה"}, {"Sugar-Free Chewing Gum", "מסטיק ללא סוכר"}}}, U::piece, {10}, 0.5, 1, box},
    Food{"Lollipops", {{{"Lollipops", "סוכריות על מקל"}, {"Fruit Lollipops", "סוכריות על מקל בטעם פירות"}}}, U::piece, {10}, 0.5, 1, box},
    Food{"Granola Bars", {{{"Honey Granola Bars", "חטיפי גרנולה בדבש"}, {"Chocolate Granola Bars", "חטיפי גרנולה בשוקולד"}}}, U::piece, {6}, 1.5, 3, box},
    Food{"Protein Bars", {{{"Chocolate Protein Bars", "חטיפי חלבון בטעם שוקולד"}, {"Peanut Protein Bars", "חטיפי חלבון בוטנים"}}}, U::piece, {4}, 6, 10, box},
    Food{"Popcorn", {{{"Salted Popcorn", "פופקורן מלוח"}, {"Sweet Popcorn", "פופקורן מתוק"}, {"Microwave Popcorn", "פופקורן למיקרוגל"}}}, U::gram, {100, 300}, 30, 60, box},
    Food{"Pretzels", {{{"Salted Pretzels", "בייגלה מלוח"}, {"Pretzel Sticks", "בייגלה מקלות"}}}, U::gram, {200, 400}, 25, 45, box},
    // Household
    Food{"Dish Soap", {{{"Dish Soap", "סבון כלים"}, {"Lemon Dish Soap", "סבון כלים לימון"}, {"Concentrated Dish Soap", "סבון כלים מרוכז"}}}, U::millilitre, {750, 1000}, 10, 18, bottle},
    Food{"Surface Cleaner", {{{"Multi-Surface Cleaner", "תרסיס ניקוי לכל המשטחים"}, {"Kitchen Surface Cleaner", "תרסיס ניקוי למטבח"}, {"Bathroom Cleaner", "תרסיס ניקוי לאמבטיה"}}}, U::millilitre, {750}, 12, 22, bottle},
    Food{"Paper Towels", {{{"Paper Towels", "מגבות נייר"}, {"Thick Paper Towels", "מגבות נייר עבות"}}}, U::piece, {2, 4, 6}, 4, 7, box},
    Food{"Tissues", {{{"Facial Tissues", "ממחטות נייר"}, {"Pocket Tissues", "ממחטות כיס"}}}, U::piece, {100, 150}, 0.06, 0.15, box},
    Food{"Toilet Paper", {{{"Toilet Paper", "נייר טואלט"}, {"Soft Toilet Paper", "נייר טואלט רך"}, {"Scented Toilet Paper", "נייר טואלט בניחוח"}}}, U::piece, {12, 24, 32}, 1.2, 2.2, box},
    Food{"Laundry Detergent", {{{"Liquid Laundry Detergent", "ג'ל כביסה"}, {"Laundry Detergent for Colours", "ג'ל כביסה לצבעוני"}, {"Sensitive Laundry Detergent", "ג'ל כביסה לעור רגיש"}}}, U::millilitre, {1500, 3000}, 15, 30, bottle},
    Food{"Fabric Softener", {{{"Fabric Softener", "מרכך כביסה"}, {"Lavender Fabric Softener", "מרכך כביסה לבנדר"}}}, U::millilitre, {1500, 3000}, 10, 20, bottle},
    Food{"Aluminium Foil", {{{"Aluminium Foil", "נייר כסף"}, {"Heavy-Duty Aluminium Foil", "נייר כסף עבה"}}}, U::metre, {10, 30}, 0.3, 0.8, box},
    Food{"Cling Film", {{{"Cling Film", "ניילון נצמד"}}}, U::metre, {30, 60}, 0.15, 0.4, box},
    Food{"Freezer Bags", {{{"Freezer Bags", "שקיות הקפאה"}, {"Zip Freezer Bags", "שקיות הקפאה עם סוגר"}}}, U::piece, {20, 50}, 0.2, 0.5, box},
    Food{"Dishwasher Tablets", {{{"Dishwasher Tablets", "טבליות למדיח"}, {"All-in-One Dishwasher Tablets", "טבליות למדיח הכל באחד"}}}, U::piece, {30, 60}, 0.6, 1.2, box},
    Food{"Rinse Aid", {{{"Rinse Aid", "נוזל הברקה"}}}, U::millilitre, {500}, 25, 40, bottle},
    Food{"Air Freshener", {{{"Lavender Air Freshener", "מטהר אוויר לבנדר"}, {"Citrus Air Freshener", "מטהר אוויר הדרים"}}}, U::millilitre, {300}, 40, 90, box},
    Food{"Scented Candles", {{{"Scented Candles", "נרות ריחניים"}, {"Vanilla Scented Candles", "נרות ריחניים וניל"}}}, U::gram, {150}, 100, 250, box},
    // Personal Care
    Food{"Shampoo", {{{"Shampoo for Normal Hair", "שמפו לשיער רגיל"}, {"Anti-Dandruff Shampoo", "שמפו נגד קשקשים"}, {"Shampoo for Dry Hair", "שמפו לשיער יבש"}}}, U::millilitre, {400, 750}, 35, 70, bottle},
    Food{"Conditioner", {{{"Conditioner", "מרכך שיער"}, {"Conditioner for Dry Hair", "מרכך שיער יבש"}}}, U::millilitre, {400}, 35, 70, bottle},
    Food{"Toothpaste", {{{"Whitening Toothpaste", "משחת שיניים מלבינה"}, {"Sensitive Toothpaste", "משחת שיניים לשיניים רגישות"}, {"Mint Toothpaste", "משחת שיניים מנטה"}}}, U::millilitre, {75, 100}, 80, 200, box},
    Food{"Toothbrush", {{{"Medium Toothbrush", "מברשת שיניים בינונית"}, {"Soft Toothbrush", "מברשת שיניים רכה"}}}, U::piece, {1, 2}, 8, 20, box},
    Food{"Mouthwash", {{{"Mint Mouthwash", "מי פה מנטה"}, {"Alcohol-Free Mouthwash", "מי פה ללא אלכוהול"}}}, U::millilitre, {500}, 30, 55, bottle},
    Food{"Hand Soap", {{{"Liquid Hand Soap", "סבון ידיים נוזלי"}, {"Aloe Vera Hand Soap", "סבון ידיים אלוורה"}}}, U::millilitre, {500}, 18, 35, bottle},
    Food{"Shower Gel", {{{"Shower Gel", "ג׳ל רחצה"}, {"Moisturising Shower Gel", "ג׳ל רחצה לחות"}}}, U::millilitre, {500, 750}, 25, 45, bottle},
    Food{"Body Lotion", {{{"Body Lotion", "קרם גוף"}, {"Shea Butter Body Lotion", "קרם גוף חמאת שיאה"}}}, U::millilitre, {250, 400}, 45, 90, bottle},
    Food{"Deodorant", {{{"Roll-On Deodorant", "דאודורנט רול און"}, {"Deodorant Stick", "דאודורנט סטיק"}}}, U::millilitre, {50}, 250, 450, box},
    Food{"Body Spray", {{{"Body Spray", "ספריי גוף"}, {"Fresh Body Spray", "ספריי גוף רענן"}}}, U::millilitre, {150}, 100, 180, box},
    Food{"Razors", {{{"Disposable Razors", "סכיני גילוח חד פעמיים"}, {"Three-Blade Razors", "סכיני גילוח שלושה להבים"}}}, U::piece, {4}, 3, 8, box},
    Food{"Shaving Foam", {{{"Shaving Foam", "קצף גילוח"}, {"Sensitive Shaving Foam", "קצף גילוח לעור רגיש"}}}, U::millilitre, {250}, 50, 90, box},
    Food{"Face Cream", {{{"Moisturising Face Cream", "קרם פנים לחות"}, {"Night Face Cream", "קרם פנים ללילה"}}}, U::millilitre, {50}, 600, 1500, box},
    Food{"Sun Cream", {{{"Sun Cream", "קרם הגנה"}, {"Sun Cream for Children", "קרם הגנה לילדים"}}}, U::millilitre, {200}, 200, 400, box},
    Food{"Lip Balm", {{{"Lip Balm", "שפתון לחות"}, {"Cherry Lip Balm", "שפתון לחות דובדבן"}}}, U::gram, {5}, 2000, 4000, box},
    // Frozen
    Food{"Frozen Peas", {{{"Frozen Peas", "אפונה קפואה"}, {"Frozen Garden Peas", "אפונת גינה קפואה"}}}, U::gram, {800}, 12, 20, box},
    Food{"Frozen Spinach", {{{"Frozen Spinach", "תרד קפוא"}, {"Frozen Chopped Spinach", "תרד קצוץ קפוא"}}}, U::gram, {800}, 12, 20, box},
    Food{"Vanilla Ice Cream", {{{"Vanilla Ice Cream", "גלידת וניל"}, {"Vanilla Bean Ice Cream", "גלידת וניל אמיתי"}}}, U::millilitre, {500, 1000}, 25, 45, box},
    Food{"Chocolate Ice Cream", {{{"Chocolate Ice Cream", "גלידת שוקולד"}, {"Double Chocolate Ice Cream", "גלידת שוקולד כפול"}}}, U::millilitre, {500, 1000}, 25, 45, box},
    Food{"Lasagne", {{{"Beef Lasagne", "לזניה בקר"}, {"Vegetable Lasagne", "לזניה ירקות"}}}, U::gram, {400}, 28, 45, box},
    Food{"Pizza", {{{"Margherita Pizza", "פיצה מרגריטה"}, {"Mushroom Pizza", "פיצה פטריות"}}}, U::gram, {400}, 30, 50, box},
    Food{"Fish Fingers", {{{"Fish Fingers", "אצבעות דגים"}, {"Cod Fish Fingers", "אצבעות דגים בקלה"}}}, U::gram, {400}, 35, 55, box},
    Food{"Frozen Salmon", {{{"Frozen Salmon Fillets", "פילה סלמון קפוא"}, {"Frozen Salmon Portions", "נתחי סלמון קפואים"}}}, U::gram, {500}, 70, 110, box},
    Food{"Puff Pastry", {{{"Puff Pastry", "בצק עלים"}, {"Butter Puff Pastry", "בצק עלים חמאה"}}}, U::gram, {500}, 20, 35, box},
    Food{"Frozen Bourekas", {{{"Cheese Bourekas", "בורקס גבינה"}, {"Potato Bourekas", "בורקס תפוחי אדמה"}, {"Spinach Bourekas", "בורקס תרד"}}}, U::gram, {800, 1000}, 25, 40, box},
    Food{"Oven Chips", {{{"Oven Chips", "צ׳יפס לתנור"}, {"Crinkle-Cut Oven Chips", "צ׳יפס גלי לתנור"}}}, U::gram, {750, 1000}, 12, 20, box},
    Food{"Hash Browns", {{{"Hash Browns", "לביבות תפוחי אדמה"}}}, U::gram, {750}, 15, 25, box},
};

/// The makers an aisle stocks, as a shop's shelf has them: a fish counter's for fish, a spring's
/// for water. Brands keep their names in a Hebrew catalogue.
enum Makers : int {
    dairy, bakery, produce, poultry, butcher, fishmonger, deli, pantry, breakfast, spices, water, juices, coffee,
    softDrinks, wine, sweets, snacks, cleaning, paper, care, oral, frozen, iceCream, frozenFish
};
inline constexpr std::array<std::array<const char*, 3>, 24> kMakers = {{
    {"Hollow Farm Dairy", "Northfield Creamery", "Meadowbrook Dairy"},
    {"Kestrel Bakery", "Stonemill Bakers", "Golden Crust"},
    {"Little Orchard", "Sunvale Growers", "Valley Fresh"},
    {"Hillcrest Poultry", "Tillbury Farms", "Greystone Butchers"},
    {"Greystone Butchers", "Tillbury Farms", "Marrowby Meats"},
    {"Harbour Catch", "Pellham Seafood", "North Sea Fisheries"},
    {"Marrowby Deli", "Pellham Smokehouse", "Greystone Butchers"},
    {"Alder & Finch Pantry", "Wrenfold Kitchen", "Marrowby Foods"},
    {"Wrenfold Mills", "Alder & Finch Pantry", "Sunrise Oats"},
    {"Spice Route", "Alder & Finch Pantry", "Wrenfold Kitchen"},
    {"Highfell Springs", "Stonebrook Water", "Clearwater Springs"},
    {"Little Orchard", "Sunvale Press", "Golden Grove"},
    {"Kestrel Roasters", "Highland Leaf", "Morning Harbour"},
    {"Fizzwell", "Tillbury Springs", "Sunvale Press"},
    {"Stoneridge Winery", "Vine Hill Cellars", "Old Quarry Brewery"},
    {"Cocoa Lane", "Sweetbrook", "Kestrel Confectioners"},
    {"Crunchwell", "Golden Crust", "Marrowby Snacks"},
    {"Brightway", "Freshline", "Clearhome"},
    {"Softcloud", "Wrapwell", "Clearhome"},
    {"Pure Leaf Care", "Silkwell", "Freshline"},
    {"Brightsmile", "Pure Mint", "Silkwell"},
    {"Polar Kitchen", "Frostfield", "Golden Crust"},
    {"Creamy Peak", "Polar Kitchen", "Sweetbrook"},
    {"Harbour Catch", "Polar Kitchen", "North Sea Fisheries"},
}};

/// What a maker of each kind calls itself after its house's name ("Kestrel Seafood", "Dunmore
/// Springs"): an aisle stocks its three named makers, then the houses' lines of its kind.
inline constexpr std::array<const char*, 24> kMakerKinds = {
    "Dairy",    "Bakery",       "Growers",       "Poultry", "Butchers", "Seafood",      "Deli",   "Pantry",
    "Mills",    "Spices",       "Springs",       "Press",   "Roasters", "Drinks",       "Cellars", "Confectioners",
    "Snacks",   "Home",         "Paper",         "Care",    "Dental",   "Frozen Foods", "Ice Cream", "Seafood"};
inline constexpr std::array kHouses = {"Hollow Farm", "Kestrel",   "Marrowby", "Northfield", "Greystone", "Pellham",
                                       "Tillbury",    "Wrenfold",  "Ashcombe", "Brackenridge", "Dunmore", "Elmstead"};
/// The most makers one aisle stocks.
inline constexpr std::size_t kMostMakers = 12;

/// Whose goods each named aisle stocks, in the order of the aisles of each top category.
inline constexpr std::array<std::array<Makers, 6>, 10> kAisleMakers = {{
    {dairy, dairy, dairy, dairy, dairy, dairy},
    {bakery, bakery, bakery, bakery, bakery, bakery},
    {produce, produce, produce, produce, produce, produce},
    {poultry, butcher, fishmonger, deli, poultry, fishmonger},
    {pantry, pantry, breakfast, pantry, spices, pantry},
    {water, juices, coffee, softDrinks, wine, softDrinks},
    {sweets, snacks, snacks, sweets, breakfast, snacks},
    {cleaning, paper, cleaning, paper, cleaning, cleaning},
    {care, oral, care, care, care, care},
    {frozen, iceCream, frozen, frozenFish, frozen, frozen},
}};

}  // namespace kartova::catalog_generator::foods
