#include "kartova/elements/widgets/FieldGallery.hpp"

#include "kartova/elements/widgets/FadingTableView.hpp"
#include "kartova/elements/widgets/LPButton.hpp"
#include "kartova/elements/widgets/MaterialLikeTextFields.hpp"
#include "kartova/elements/widgets/PinCodeTextField.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/elements/widgets/StagedProgressButton.hpp"
#include "kartova/elements/widgets/VerticallyButton.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/keys/ThemeKeysProfilePopups.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace kartova {
namespace {

// Rows for the fading table: the home page's texts, one per row.
class FieldGalleryRows : public ui::TableViewDataSource {
public:
    long numberOfRowsInSection(ui::TableView& /*table*/, long /*section*/) override { return 12; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell("row", path);
        std::shared_ptr<ui::Label> label;
        if (cell->contentView()->subviews().empty()) {
            label = ui::View::make<ui::Label>(ui::Rect{16, 0, table.bounds().width() - 32, 44});
            label->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
            // On the gallery's white page, in the brand colour the home page's bar fills with (its
            // own title colour is made for the filled bar).
            ThemeBindings::set_textColor(*label, std::string(keys::theme::HomePage::progressBarColor));
            cell->contentView()->addSubview(label);
        } else {
            label = std::static_pointer_cast<ui::Label>(cell->contentView()->subviews().front());
        }
        // A shopping list in the reader's language, as a list the table fades would read.
        static const char* const english[] = {"Milk", "Sourdough bread", "Eggs", "Cherry tomatoes", "Cheddar",
                                              "Bananas", "Olive oil", "Greek yogurt", "Rice", "Orange juice",
                                              "Butter", "Coffee beans"};
        static const char* const hebrew[] = {"חלב", "לחם מחמצת", "ביצים", "עגבניות שרי", "גבינה צהובה", "בננות",
                                             "שמן זית", "יוגורט יווני", "אורז", "מיץ תפוזים", "חמאה", "פולי קפה"};
        const auto row = static_cast<std::size_t>(path.item) % std::size(english);
        label->setText(Utilities::isRTL() ? hebrew[row] : english[row]);
        return cell;
    }
};

// The fields and buttons, each in a state a shopper meets it in.
class FieldGalleryController : public ui::ViewController {
public:
    const char* typeName() const override { return "FieldGalleryController"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        auto& root = view();
        root.setBackgroundColor(ui::Color::white());
        auto& resources = ResourceManager::shared();
        const bool rtl = Utilities::isRTL();
        const auto alignment = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
        const double width = root.bounds().size.width;
        const double margin = 20;
        const double inner = width - 2 * margin;
        double y = 50;

        // A filled email field whose check failed, and an empty one at rest.
        using Theme = EditUserPopupTheme;
        auto material = [&](const char* placeholder, const char* text, const char* placeholderColor,
                            const char* active, const char* inactive) {
            auto field = MaterialLikeTextFields::make({margin, y, inner, 50});
            field->setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                                   : ui::SemanticContentAttribute::forceLeftToRight);
            field->setTextAlignment(alignment);
            ThemeBindings::set_placeholder(*field, std::string(placeholder));
            ThemeBindings::set_textColor(*field, std::string(text));
            ThemeBindings::set_placeholderColor(*field, std::string(placeholderColor));
            ThemeBindings::set_borderActiveColor(*field, std::string(active));
            ThemeBindings::set_borderInactiveColor(*field, std::string(inactive));
            root.addSubview(field);
            y += 80;
            return field;
        };
        emailField = material(EditUserPopupLocalized::emailPlaceholder, Theme::emailAddressTextColor,
                              Theme::emailAddressPlaceholderColor, Theme::emailAddressActiveBorderColor,
                              Theme::emailAddressInactiveBorderColor);
        emailField->setText("dana@example");
        emailField->setErrorColor(ResourceManager::shared().UIColorBy("Root.Colors.Error"));
        emailField->setBorderErrorColor(ResourceManager::shared().UIColorBy("Root.Colors.Error"));
        // The words the profile's form shows for an address without its domain.
        emailField->showError(resources.LocalizedStringBy(EditUserPopupLocalized::emailValidationError));
        nameField = material(EditUserPopupLocalized::firstNamePlaceholder, Theme::firstNameTextColor,
                             Theme::firstNamePlaceholderColor, Theme::firstNameActiveBorderColor,
                             Theme::firstNameInactiveBorderColor);

        // Two of four digits typed.
        using Sms = WalkThroughScreenThemes::LoginSMS;
        pinCode = std::make_shared<PinCodeTextField>(ui::Rect{(width - 200) / 2, y, 200, 44});
        pinCode->setFontWidthToDashWidthMultiplier(2.5);
        pinCode->setDashLineThick(1.2);
        pinCode->setDashesColor(resources.UIColorBy(Sms::pinCodeViewDashesColor));
        pinCode->setTextColor(resources.UIColorBy(Sms::pinCodeViewDigitsColor));
        pinCode->setFont(resources.UIFontBy(Sms::pinCodeViewDigitsFont).withSize(28));
        pinCode->setText("42");
        root.addSubview(pinCode);
        y += 70;

        // Half way through the catalogue: the second stage's title, the bar at half width.
        using Home = keys::theme::HomePage;
        progressButton = std::make_shared<StagedProgressButton>(ui::Rect{margin, y, inner, 50});
        progressButton->setBackgroundColor(resources.UIColorBy(Home::goShoppingViewBackgroundColor));
        progressButton->setTitleColor(resources.UIColorBy(Home::goShoppingViewTitleTextColor));
        progressButton->titleLabel().setFont(resources.UIFontBy(Home::goShoppingViewTitleTextFont));
        progressButton->layer().setBorderWidth(1);
        progressButton->layer().setBorderColor(resources.UIColorBy(Home::progressBarColor));
        progressButton->layer().setCornerRadius(8);
        using HomeText = keys::text::HomePage;
        progressButton->configure({{0, resources.LocalizedStringBy(HomeText::buttonText0)},
                                   {0.334f, resources.LocalizedStringBy(HomeText::buttonText30)},
                                   {0.667f, resources.LocalizedStringBy(HomeText::buttonText60)},
                                   {1.0f, resources.LocalizedStringBy(HomeText::loadingTitle)}});
        root.addSubview(progressButton);
        progressButton->changeProgress(0.5f, false);
        progressButton->changeProgressColor(resources.UIColorBy(Home::progressBarColor));
        y += 70;

        // The shelf's search field with its barcode button, and a plain rounded one.
        using Bar = keys::theme::BottomBar;
        auto searchField = [&](std::shared_ptr<RoundedTextField> field) {
            field->setBackgroundColor(ui::Color::rgb255(238, 241, 239));
            field->setTextAlignment(alignment);
            ThemeBindings::set_placeholder(*field, std::string(keys::text::Search::searchPlaceHolder));
            ThemeBindings::set_textColor(*field, std::string(Bar::searchFieldTextColor));
            ThemeBindings::set_font(*field, std::string(Bar::searchFieldTextFont));
            root.addSubview(field);
            y += 56;
            return field;
        };
        shelfSearch = std::make_shared<ShelfViewControllerSearchTextField>(ui::Rect{margin, y, inner, 40});
        auto scan = ui::View::make<ui::ImageView>(resources.UIImageBy(Bar::scanImage, false));
        // An icon at its own size in the field's square, as the shelf's bar shows it.
        scan->setContentMode(ui::ContentMode::center);
        scan->setTintColor(resources.UIColorBy(Bar::scanImageColor));
        shelfSearch->setLeftView(scan);
        shelfSearch->setLeftViewMode(ui::TextFieldViewMode::always);
        searchField(shelfSearch);
        shelfSearch->setTextAlignment(ui::TextAlignment::center);
        roundedSearch = std::static_pointer_cast<RoundedTextField>(
            searchField(std::make_shared<RoundedTextField>(ui::Rect{margin, y, inner, 34})));
        // The pill's ends are round: the text starts past the curve.
        auto inset = ui::View::make<ui::View>(ui::Rect{0, 0, 17, 34});
        if (rtl) {
            roundedSearch->setRightView(inset);
            roundedSearch->setRightViewMode(ui::TextFieldViewMode::always);
        } else {
            roundedSearch->setLeftView(inset);
            roundedSearch->setLeftViewMode(ui::TextFieldViewMode::always);
        }
        roundedSearch->setText(resources.LocalizedStringBy(HomeText::loadingTitle));

        // The carousel's long-press button and an image-over-title button.
        const double half = (inner - 20) / 2;
        longPress = std::make_shared<LPButton>(ui::Rect{rtl ? width - margin - half : margin, y, half, 56});
        longPress->setTitle(resources.LocalizedStringBy(HomeText::shoppingViewTitle));
        longPress->setTitleColor(resources.UIColorBy(Home::progressBarColor));
        longPress->layer().setBorderWidth(1);
        longPress->layer().setBorderColor(resources.UIColorBy(Home::progressBarColor));
        longPress->layer().setCornerRadius(8);
        root.addSubview(longPress);
        vertical = std::make_shared<VerticallyButton>(ui::Rect{rtl ? margin : width - margin - half, y, half, 56});
        vertical->setImage(resources.UIImageBy(Bar::scanImage, false));
        vertical->setTitle(resources.LocalizedStringBy(keys::text::Search::searchPlaceHolder));
        vertical->setTitleColor(resources.UIColorBy(Home::progressBarColor));
        root.addSubview(vertical);
        y += 72;

        // Rows fading out towards both edges.
        table = std::make_shared<FadingTableView>(ui::Rect{margin, y, inner, root.bounds().height() - y - 10});
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        root.addSubview(table);
        table->awakeFromNib();
        table->setContentOffset({0, 88});

        auto& outlets = this->outlets();
        const char* owner = "FieldGalleryController";
        outlets.add(owner, "emailField", emailField);
        outlets.add(owner, "nameField", nameField);
        outlets.add(owner, "pinCode", pinCode);
        outlets.add(owner, "progressButton", progressButton);
        outlets.add(owner, "shelfSearch", shelfSearch);
        outlets.add(owner, "roundedSearch", roundedSearch);
        outlets.add(owner, "longPress", longPress);
        outlets.add(owner, "vertical", vertical);
        outlets.add(owner, "table", table);
    }

    FieldGalleryRows rows;
    std::shared_ptr<ui::MaterialLikeTextField> emailField, nameField;
    std::shared_ptr<PinCodeTextField> pinCode;
    std::shared_ptr<StagedProgressButton> progressButton;
    std::shared_ptr<ShelfViewControllerSearchTextField> shelfSearch;
    std::shared_ptr<RoundedTextField> roundedSearch;
    std::shared_ptr<LPButton> longPress;
    std::shared_ptr<VerticallyButton> vertical;
    std::shared_ptr<FadingTableView> table;
};

// The address forms' sister field in its states: resting with its placeholder, filled (the
// placeholder floats), with an error, and with its help text kept under the line.
class MaterialTextFieldGalleryController : public ui::ViewController {
public:
    const char* typeName() const override { return "MaterialTextFieldGalleryController"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        const bool he = Utilities::isRTL();
        const ui::Float margin = 24;
        const ui::Float width = view().bounds().width() - 2 * margin;
        ui::Float y = 120;
        using Theme = EditUserPopupTheme;
        const auto add = [&](const char* placeholder) {
            auto field = MaterialLikeTextFields::makeMaterialTextField({margin, y, width, 50});
            // As the address forms set it up: the reading direction of the language, the
            // form's colours.
            field->setSemanticContentAttribute(he ? ui::SemanticContentAttribute::forceRightToLeft
                                                  : ui::SemanticContentAttribute::forceLeftToRight);
            field->setTextAlignment(he ? ui::TextAlignment::right : ui::TextAlignment::left);
            ThemeBindings::set_textColor(*field, std::string(Theme::emailAddressTextColor));
            ThemeBindings::set_placeholderColor(*field, std::string(Theme::emailAddressPlaceholderColor));
            ThemeBindings::set_borderActiveColor(*field, std::string(Theme::emailAddressActiveBorderColor));
            ThemeBindings::set_borderInactiveColor(*field, std::string(Theme::emailAddressInactiveBorderColor));
            field->setPlaceholder(std::string(placeholder));
            view().addSubview(field);
            fields.push_back(field);
            y += 90;
            return field;
        };
        add(he ? "עיר" : "City");
        add(he ? "רחוב" : "Street")->setText(he ? "הרצל" : "Herzl");
        // An error in the theme's own error colour; a help text in its quiet text colour under
        // the resting line, not as an error.
        auto& resources = ResourceManager::shared();
        auto wrong = add(he ? "מספר בית" : "House number");
        wrong->setErrorColor(resources.UIColorBy("Root.Colors.Error"));
        wrong->setBorderErrorColor(resources.UIColorBy("Root.Colors.Error"));
        wrong->showError(he ? "נא למלא את השדה" : "Please fill in this field");
        auto help = add(he ? "קוד כניסה" : "Door code");
        help->isAlwaysShowingErrorLabelAsInfoText = true;
        help->setErrorColor(resources.UIColorBy("Root.Colors.TextMuted"));
        help->setBorderErrorColor(resources.UIColorBy("Root.Colors.Line"));
        help->showError(he ? "הקוד שבדלת הכניסה לבניין" : "The code at the building's entrance");
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        const ui::Float margin = 24;
        for (const auto& field : fields) {
            auto frame = field->frame();
            frame.size.width = view().bounds().width() - 2 * margin;
            field->setFrame(frame);
        }
    }
    std::vector<std::shared_ptr<ui::MaterialTextField>> fields;
};

}  // namespace

void registerFieldGallery(ui::ScreenRegistry& registry) {
    registry.registerScreen("Elements", "WidgetGallery.Fields", ui::ScreenRegistry::factoryOf<FieldGalleryController>());
    registry.registerScreen("Elements", "MaterialTextField", ui::ScreenRegistry::factoryOf<MaterialTextFieldGalleryController>());
}

}  // namespace kartova
