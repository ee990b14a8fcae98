#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextView.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/views/TableView.hpp"

#include <stdexcept>

namespace kartova::ui {
namespace {

using OutletTest = test::UiTest;

// A base screen declaring one outlet of its own.
class BaseScreen : public ViewController {
public:
    const char* typeName() const override { return "BaseScreen"; }
    void declareBaseOutlets() {
        fakeNavigationBar = View::make<Label>();
        view().addSubview(fakeNavigationBar);
        KARTOVA_OUTLET(fakeNavigationBar);
    }
    std::shared_ptr<Label> fakeNavigationBar;
};

class ShelfScreen : public BaseScreen {
public:
    const char* typeName() const override { return "ShelfScreen"; }
    void viewDidLoad() override {
        declareBaseOutlets();
        titleLabel = View::make<Label>();
        logo = View::make<ImageView>();
        buyButton = View::make<Button>();
        notes = View::make<TextView>();
        searchField = View::make<TextField>();
        delegate = View::make<Button>();
        container = View::make<View>();
        toggle = View::make<Switch>();
        for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
                 titleLabel, logo, buyButton, notes, searchField, delegate, container, toggle}) {
            view().addSubview(v);
        }
        KARTOVA_OUTLET(titleLabel);
        KARTOVA_OUTLET(logo);
        KARTOVA_OUTLET(buyButton);
        KARTOVA_OUTLET(notes);
        KARTOVA_OUTLET(searchField);
        KARTOVA_OUTLET(delegate);
        KARTOVA_OUTLET(container);
        KARTOVA_OUTLET(toggle);
        KARTOVA_OUTLET(absentLabel);
    }
    std::shared_ptr<Label> titleLabel;
    std::shared_ptr<ImageView> logo;
    std::shared_ptr<Button> buyButton;
    std::shared_ptr<TextView> notes;
    std::shared_ptr<TextField> searchField;
    std::shared_ptr<Button> delegate;
    std::shared_ptr<View> container;
    std::shared_ptr<Switch> toggle;
    std::shared_ptr<Label> absentLabel;
};

TEST_F(OutletTest, OutletIdentifiersFollowTheTypeAndFieldRule) {
    auto screen = ViewController::make<ShelfScreen>();
    screen->loadViewIfNeeded();
    setAccessibilityIdentifiers(*screen);
    setAccessibilityIdentifiers(*screen);  // a second call writes the same

    struct Case {
        View* view;
        const char* id;  // "" when the outlet must stay unnamed
    };
    const Case cases[] = {
        {screen->titleLabel.get(), "ShelfScreen_titleLabel"},
        {screen->logo.get(), "ShelfScreen_logo"},
        {screen->buyButton.get(), "ShelfScreen_buyButton"},
        {screen->notes.get(), "ShelfScreen_notes"},
        {screen->searchField.get(), "ShelfScreen_searchField"},
        {screen->delegate.get(), ""},           // the skipped name
        {screen->container.get(), ""},          // a plain view
        {screen->toggle.get(), ""},             // a control of another kind
        {screen->fakeNavigationBar.get(), ""},  // declared by the base class
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view->typeName());
        EXPECT_EQ(c.view->accessibilityIdentifier(), c.id);
        EXPECT_EQ(c.view->isAccessibilityElement(), *c.id != '\0');
    }

    // The base class's own call names its outlet after itself only when it is the dynamic type.
    auto base = ViewController::make<BaseScreen>();
    base->declareBaseOutlets();
    setAccessibilityIdentifiers(*base);
    EXPECT_EQ(base->fakeNavigationBar->accessibilityIdentifier(), "BaseScreen_fakeNavigationBar");
}

class ProductTile : public View {
public:
    const char* typeName() const override { return "ProductTile"; }
    ProductTile() {
        nameLabel = View::make<Label>();
        addSubview(nameLabel);
    }
    void connect() { KARTOVA_OUTLET(nameLabel); }
    std::shared_ptr<Label> nameLabel;
};

TEST_F(OutletTest, OutletsHoldViewsWeaklyAndByType) {
    auto tile = View::make<ProductTile>();
    tile->connect();
    setAccessibilityIdentifiers(*tile);
    EXPECT_EQ(tile->nameLabel->accessibilityIdentifier(), "ProductTile_nameLabel");

    Outlets& outlets = outletsOf(*tile);
    EXPECT_EQ(outlets.get<Label>("nameLabel"), tile->nameLabel);
    EXPECT_EQ(outlets.get<Button>("nameLabel"), nullptr);
    EXPECT_EQ(outlets.get("unknown"), nullptr);

    // Re-pointing an outlet keeps one entry in its place.
    auto other = View::make<Label>();
    outlets.add("ProductTile", "nameLabel", other);
    ASSERT_EQ(outlets.entries().size(), 1u);
    EXPECT_EQ(outlets.get<Label>("nameLabel"), other);
    other.reset();
    EXPECT_EQ(outlets.get("nameLabel"), nullptr);  // the table does not keep a view alive
    setAccessibilityIdentifiers(*tile);             // a released outlet is skipped
}

TEST_F(OutletTest, RegistryBuildersFillTheScreensOutlets) {
    auto& registry = ScreenRegistry::shared();
    registry.registerScreen("Shop", "Plain", ScreenRegistry::factoryOf<ViewController>(), [](ViewController& owner) {
        auto root = View::make<View>(Rect{0, 0, 320, 480});
        auto title = View::make<Label>();
        root->addSubview(title);
        owner.outlets().add(owner.typeName(), "titleLabel", title);
        return root;
    });
    auto screen = registry.instantiateViewController("Shop", "Plain");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->outlets().empty());  // outlets arrive with the view
    screen->loadViewIfNeeded();
    auto title = screen->outlets().get<Label>("titleLabel");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->superview(), &screen->view());
    setAccessibilityIdentifiers(*screen);
    EXPECT_EQ(title->accessibilityIdentifier(), "ViewController_titleLabel");
}

// --- Nibs --------------------------------------------------------------------------------------

int gNibLoads = 0;

class ProductCell : public CollectionViewCell {
public:
    const char* typeName() const override { return "ProductCell"; }
    void awakeFromNib() override { ++awakened; }
    int awakened = 0;
};

class PriceRow : public TableViewCell {
public:
    const char* typeName() const override { return "PriceRow"; }
};

class SectionHeader : public View {
public:
    const char* typeName() const override { return "SectionHeader"; }
};

class NibTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        gNibLoads = 0;
        auto& registry = ScreenRegistry::shared();
        registry.registerNib("ProductCell", [](std::any&) {
            ++gNibLoads;
            return View::make<ProductCell>();
        });
        registry.registerNib("PriceRow", [](std::any&) { return View::make<PriceRow>(); });
        registry.registerNib("SectionHeader", [](std::any& owner) {
            auto header = View::make<SectionHeader>();
            if (auto** out = std::any_cast<View**>(&owner)) **out = header.get();
            return header;
        });
    }
};

TEST_F(NibTest, TypedLoadGivesNothingForAnotherFirstType) {
    auto& registry = ScreenRegistry::shared();
    View* outlet = nullptr;
    auto header = registry.loadNib<SectionHeader>("SectionHeader", &outlet);
    ASSERT_TRUE(header);
    EXPECT_EQ(outlet, header.get());
    EXPECT_EQ(registry.loadNib<ProductCell>("SectionHeader"), nullptr);
    EXPECT_EQ(registry.loadNib<SectionHeader>("NoSuchNib"), nullptr);
    auto cell = registry.loadNib<CollectionViewCell>("ProductCell");  // a base type is fine
    ASSERT_TRUE(cell);
    EXPECT_EQ(static_cast<ProductCell&>(*cell).awakened, 1);
}

class NibSource : public CollectionViewDataSource, public TableViewDataSource {
public:
    std::string reuseId = "product";
    long numberOfItemsInSection(CollectionView&, long) override { return 40; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& cv, const IndexPath& ip) override {
        return cv.dequeueReusableCell(reuseId, ip);
    }
    long numberOfRowsInSection(TableView&, long) override { return 3; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& tv, const IndexPath& ip) override {
        return tv.dequeueReusableCell("price", ip);
    }
};

TEST_F(NibTest, CellsComeFromTheirNibsAndAreReused) {
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setItemSize({320, 100});
    layout->setMinimumLineSpacing(0);
    auto cv = View::make<CollectionView>(Rect{0, 0, 320, 480}, layout);
    NibSource source;
    cv->registerNib("product", "ProductCell");
    cv->setDataSource(&source);
    window->addSubview(cv);
    cv->layoutIfNeeded();
    ASSERT_EQ(cv->visibleCells().size(), 5u);
    for (auto* cell : cv->visibleCells()) {
        auto* product = dynamic_cast<ProductCell*>(cell);
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->awakened, 1);
        EXPECT_EQ(product->reuseIdentifier(), "product");
    }
    const int loadsOnFirstScreen = gNibLoads;
    cv->setContentOffset({0, 2000});
    cv->setContentOffset({0, 0});
    EXPECT_LE(gNibLoads, loadsOnFirstScreen + 1);  // scrolled-away cells come back from the pool

    auto table = View::make<TableView>(Rect{0, 0, 320, 480});
    table->registerNib("price", "PriceRow");
    table->setDataSource(&source);
    window->addSubview(table);
    table->layoutIfNeeded();
    EXPECT_NE(dynamic_cast<PriceRow*>(table->cellForRow({0, 0})), nullptr);

    // A nib whose first view is no cell cannot serve as one.
    auto wrong = View::make<CollectionView>(Rect{0, 0, 320, 480}, std::make_shared<CollectionViewFlowLayout>());
    wrong->registerNib("product", "SectionHeader");
    EXPECT_THROW(wrong->dequeueReusableCell("product", {0, 0}), std::invalid_argument);
}

class NamedScreen : public ViewController {
public:
    explicit NamedScreen(std::string name) : name(std::move(name)) {}
    std::string name;
};

TEST_F(OutletTest, StoryboardTableRegistersScreensAndSegues) {
    auto& registry = ScreenRegistry::shared();
    const auto screen = [](const char* name) {
        return [name] { return std::make_shared<NamedScreen>(name); };
    };
    registry.registerStoryboard("Purchase",
                                {{"PurchaseMainViewController", screen("main"), nullptr, true},
                                 {"PurchaseSummaryViewController", screen("summary")}},
                                {{"PurchaseMainViewController", "toSummary", "PurchaseSummaryViewController"}});
    auto main = registry.instantiate<NamedScreen>("Purchase", "PurchaseMainViewController");
    ASSERT_TRUE(main);
    EXPECT_EQ(std::static_pointer_cast<NamedScreen>(registry.instantiateInitialViewController("Purchase"))->name,
              "main");
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto nav = ViewController::make<NavigationController>(main);
    setRootViewController(*window, nav);
    main->performSegue("toSummary");
    advance(NavigationController::kTransitionDuration);
    auto* top = dynamic_cast<NamedScreen*>(nav->topViewController());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "summary");

    // Tables that do not hold together register nothing.
    struct Bad {
        const char* why;
        std::vector<ScreenRegistry::ScreenEntry> screens;
        std::vector<ScreenRegistry::SegueEntry> segues;
    };
    const std::vector<Bad> bad = {
        {"twice", {{"A", screen("a")}, {"A", screen("a")}}, {}},
        {"initial", {{"A", screen("a"), nullptr, true}, {"B", screen("b"), nullptr, true}}, {}},
        {"no factory", {{"A", nullptr}}, {}},
        {"unknown screen 'C'", {{"A", screen("a")}}, {{"A", "go", "C"}}},
        {"unknown screen 'Z'", {{"A", screen("a")}}, {{"Z", "go", "A"}}},
        {"no perform", {{"A", screen("a")}}, {{"A", "go", "A", ScreenRegistry::SegueKind::custom}}},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.why);
        try {
            registry.registerStoryboard("Broken", b.screens, b.segues);
            ADD_FAILURE() << "registered";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(b.why), std::string::npos) << e.what();
        }
        EXPECT_FALSE(registry.hasScreen("Broken", "A"));
    }
}

TEST_F(OutletTest, ScreensResolveByNameAndGetTheirFixture) {
    auto& registry = ScreenRegistry::shared();
    registry.registerScreen("Main", "Home", [] { return std::make_shared<NamedScreen>("home"); });
    registry.registerScreen("Main", "Basket", [] { return std::make_shared<NamedScreen>("basket"); });
    registry.registerScreen("Other", "Basket", [] { return std::make_shared<NamedScreen>("other basket"); });
    registry.registerFixture("Main", "Home", [](ViewController& screen) {
        static_cast<NamedScreen&>(screen).name += " with data";
    });

    using Name = std::pair<std::string, std::string>;
    EXPECT_EQ(registry.resolveScreenName("Home"), (Name{"Main", "Home"}));
    EXPECT_EQ(registry.resolveScreenName("Other/Basket"), (Name{"Other", "Basket"}));
    EXPECT_EQ(registry.resolveScreenName("Basket"), std::nullopt);  // in two storyboards
    EXPECT_EQ(registry.resolveScreenName("Main/Nope"), std::nullopt);
    EXPECT_EQ(registry.screenNames().size(), 3u);

    auto home = std::dynamic_pointer_cast<NamedScreen>(registry.instantiateWithFixture("Main", "Home"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->name, "home with data");
    auto basket = std::dynamic_pointer_cast<NamedScreen>(registry.instantiateWithFixture("Main", "Basket"));
    EXPECT_EQ(basket->name, "basket");
    EXPECT_EQ(registry.instantiateWithFixture("Main", "Nope"), nullptr);
}

}  // namespace
}  // namespace kartova::ui
