#include "kartova/profile/ProfileViewScreens.hpp"

#include "kartova/keys/TextKeysPopupViewController.hpp"
#include "kartova/profile/GenderSwitcher.hpp"
#include "kartova/profile/MembershipCardView.hpp"
#include "kartova/profile/MembershipPopupCardView.hpp"
#include "kartova/profile/MembershipView.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/PreferencesCardView.hpp"
#include "kartova/profile/PreferencesViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/ImageView.hpp"
#include "render/Renderer.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

bool hebrew() { return Utilities::isRTL(); }

std::shared_ptr<const ui::Image> retailerLogo() {
    return ResourceManager::shared().UIImageBy(ThemeManager::retailerLogoImage, true);
}

/// A member's card as its retailer prints it: the logo and the club's name on the brand's colour,
/// drawn once at the screen's scale so the cards never blow a small picture up. A card drawn for a
/// tile's picture frame takes that frame's shape and leaves a clear band under it as deep as the
/// tile's margin above, so the card sits inside its tile instead of running into the tile's edge.
/// A card drawn for a frame's corner radius (in the frame's points) rounds its corners as the
/// frame does, so that none of the frame shows in them.
std::shared_ptr<const ui::Image> memberCardArt(const std::string& number, const ui::View* frame = nullptr,
                                               ui::Float tileMargin = 0, std::optional<ui::Float> frameRadius = {}) {
    const bool he = Utilities::isRTL();
    constexpr ui::Float width = 240;
    ui::Float cardHeight = 150;
    ui::Float canvasHeight = 150;
    ui::Float radius = 14;
    if (frame && frame->bounds().width() > 0) {
        const ui::Float scale = width / frame->bounds().width();
        canvasHeight = frame->bounds().height() * scale;
        cardHeight = std::max<ui::Float>(0, canvasHeight - tileMargin * scale);
        if (frameRadius) radius = *frameRadius * scale;
    }
    auto canvas = ui::View::make<ui::View>(ui::Rect{0, 0, width, canvasHeight});
    auto art = ui::View::make<ui::View>(ui::Rect{0, 0, width, cardHeight});
    canvas->addSubview(art);
    art->setBackgroundColor(ResourceManager::shared().UIColorBy("Root.Colors.Brand"));
    art->layer().setCornerRadius(radius);
    art->setClipsToBounds(true);
    auto logo = ui::View::make<ui::ImageView>(ui::Rect{he ? 184.0 : 16.0, 16, 40, 40});
    logo->setImage(retailerLogo());
    art->addSubview(logo);
    const auto line = [&](const std::string& text, ui::Float y, const ui::Font& font) {
        auto label = ui::View::make<ui::Label>(ui::Rect{16, y, 208, 24});
        label->setText(text);
        label->setFont(font);
        label->setTextColor(ui::Color::white());
        label->setTextAlignment(he ? ui::TextAlignment::right : ui::TextAlignment::left);
        art->addSubview(label);
    };
    line(he ? "מועדון ברנמור" : "Brenmoor Club", cardHeight - 64, ui::Font::boldSystem(18));
    line(ui::leftToRightIsolate(number), cardHeight - 38, ui::Font::system(14));
    return render::snapshot(*canvas);
}

/// The card art for a club tile, fitted to the tile's picture frame.
std::shared_ptr<const ui::Image> tileArt(const MembershipPopupCardView& tile, const std::string& number) {
    const auto& picture = *tile.cardRetailerView;
    return memberCardArt(number, &picture, picture.frame().minY());
}

/// A symbol drawn as a picture at the screen's scale.
std::shared_ptr<const ui::Image> symbolPicture(const std::string& symbol, const ui::Color& color, ui::Float side) {
    auto label = ui::View::make<ui::Label>(ui::Rect{0, 0, side, side});
    label->setText(symbol);
    label->setFont(ui::Font::boldSystem(side * 0.7));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::center);
    return render::snapshot(*label);
}

std::shared_ptr<ui::Label> caption(const std::string& text, ui::Float y, ui::Float width) {
    auto label = ui::View::make<ui::Label>(ui::Rect{20, y, width - 40, 24});
    label->setText(text);
    label->setFont(ui::Font::boldSystem(15));
    label->setTextAlignment(hebrew() ? ui::TextAlignment::right : ui::TextAlignment::left);
    return label;
}

/// A white page that builds its sample views once it knows its size.
class SamplePage : public ui::ViewController {
public:
    using Builder = std::function<void(ui::View& root)>;
    explicit SamplePage(const char* name, Builder builder) : name_(name), builder_(std::move(builder)) {}
    const char* typeName() const override { return name_; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::rgb255(244, 246, 245));
        builder_(view());
    }

private:
    const char* name_;
    Builder builder_;
};

/// The shopper's club cards in the carousel's place under the form, the first one chosen.
void addShopperCards(MembershipView& form) {
    auto& host = *form.scalledScrollContainer;
    // Both cards inside the host: a card cut by the form's edge reads as a fault.
    const ui::Float tileWidth = std::min<ui::Float>(150, std::floor((host.bounds().width() - 56) / 2));
    const ui::Float tileHeight = std::floor(tileWidth * 94 / 150);
    for (int i = 0; i < 2; ++i) {
        const ui::Float x = 20 + i * (tileWidth + 16);
        auto tile = ui::View::make<MembershipPopupCardView>(
            ui::Rect{hebrew() ? host.bounds().width() - x - tileWidth : x, 8, tileWidth, tileHeight});
        tile->cardRetailerView->setImage(tileArt(*tile, i == 0 ? "4412 7780 0193" : "4413 2261 5570"));
        // The verified card the notice speaks of is the chosen one.
        tile->cardID = i == 0 ? 4412 : 4413;
        tile->setIsActive(i == 0);
        host.addSubview(tile);
    }
}

/// The membership form as the popup's child screen.
class MembershipFormScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "MembershipFormScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        form = MembershipView::initMembershipView(std::nullopt);
        form->retailerImage->setImage(retailerLogo());
        form->setFrame(view().bounds());
        form->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        view().addSubview(form);
    }
    // The club's cards fill the carousel once the popup has given the form its size.
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        if (cardsShown_ || !form) return;
        form->layoutIfNeeded();
        const auto host = form->scalledScrollContainer->frame();
        if (host.width() < 200) return;
        // The popup grows to hold the form with its cards.
        const ui::Float tileHeight = std::floor(std::min<ui::Float>(150, std::floor((host.width() - 56) / 2)) * 94 / 150);
        const ui::Float wanted = host.minY() + tileHeight + 24;
        if (std::abs(preferredContentSize().height - wanted) >= 0.5) {
            setPreferredContentSize({view().bounds().width(), wanted});
            if (auto* popup = parent()) popup->view().setNeedsLayout();
        }
        if (host.height() < tileHeight + 16) return;
        addShopperCards(*form);
        cardsShown_ = true;
    }
    std::shared_ptr<MembershipView> form;

private:
    bool cardsShown_ = false;
};

/// The page under the popup, which presents it as soon as it shows.
class PopupHostScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "PopupHostScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        view().addSubview(caption(hebrew() ? "החשבון שלי" : "My account", 60, view().bounds().width()));
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (popup) return;
        popup = std::make_shared<PopupViewController>(std::make_shared<MembershipFormScreen>(), &delegate);
        present(popup, false);
    }
    SamplePopupDelegate delegate;
    std::shared_ptr<PopupViewController> popup;
};

void buildGenderSwitchers(ui::View& root) {
    const ui::Float width = root.bounds().width();
    const bool he = hebrew();
    const ui::Float x = he ? 20 : width - 20 - 120;
    ui::Float y = 80;
    struct Row {
        const char* english;
        const char* hebrewText;
        bool on;
        bool child;
    };
    // A household's form: one switch a member, each row named for whom it asks.
    // A child is a girl or a boy, not a woman or a man.
    for (const Row& row : {Row{"Your gender", "המגדר שלך", true, false}, Row{"Partner's gender", "מגדר בן/בת הזוג", false, false},
                           Row{"Child's gender", "מגדר הילד/ה", true, true}}) {
        root.addSubview(caption(he ? row.hebrewText : row.english, y + 8, width));
        auto control = ui::View::make<GenderSwitcher>(ui::Rect{x, y, 120, 40});
        control->onLabel->setText(row.child ? (he ? "בת" : "Girl") : (he ? "אישה" : "Woman"));
        control->offLabel->setText(row.child ? (he ? "בן" : "Boy") : (he ? "גבר" : "Man"));
        // Either side is a gender the shopper chose, so each is drawn filled, in its own shade of
        // the brand: the off side on the light empty track would read as no choice made.
        control->onLabel->setFont(ui::Font::system(13, ui::FontWeight::semibold));
        control->onLabel->setTextColor(ui::Color::white());
        control->offLabel->setFont(ui::Font::system(13, ui::FontWeight::semibold));
        control->offLabel->setTextColor(ui::Color::white());
        const auto brand = ResourceManager::shared().UIColorBy("Root.Colors.Brand");
        const auto brandDark = ResourceManager::shared().UIColorBy("Root.Colors.BrandDark");
        control->setOnTintColor(brand);
        control->setInactiveColor(brandDark);
        control->setBorderColor(brandDark);
        // This host names the sides with words, and the knob shows the chosen side's symbol.
        control->onImageView->setHidden(true);
        control->offImageView->setHidden(true);
        control->setThumbImage(symbolPicture("\u2642", brandDark, 24));
        control->setThumbOffImage(symbolPicture("\u2640", brand, 24));
        control->setShadowColor(ui::Color::black());
        control->setRounded(true);
        control->setOn(row.on);
        control->setAccessibilityIdentifier("GenderSwitcher_" + std::to_string(static_cast<int>(y)));
        root.addSubview(control);
        y += 64;
    }
}

void buildMembershipForm(ui::View& root) {
    auto form = MembershipView::initMembershipView(std::nullopt);
    form->retailerImage->setImage(retailerLogo());
    form->setBackgroundColor(ui::Color::white());
    form->setFrame({0, 40, root.bounds().width(), 480});
    // The club's members sign in with their ID number.
    form->userNameField->setText("203948576");
    form->passwordField->setText("secret-pass");
    form->alreadyVerifiedContainer->setHidden(false);
    root.addSubview(form);
    form->layoutIfNeeded();
    addShopperCards(*form);
}

void buildPopupCardTiles(ui::View& root) {
    const ui::Float width = root.bounds().width();
    ui::Float y = 60;
    for (const bool active : {true, false}) {
        auto tile = ui::View::make<MembershipPopupCardView>(ui::Rect{(width - 270) / 2, y, 270, 170});
        tile->cardRetailerView->setImage(tileArt(*tile, active ? "4412 7780 0193" : "4413 2261 5570"));
        tile->cardID = active ? 4412 : 4413;
        tile->setIsActive(active);
        root.addSubview(tile);
        y += 200;
    }
}

void buildPreferencesCards(ui::View& root) {
    const ui::Float width = root.bounds().width();
    ui::Float y = 60;
    for (const auto& colour : {ui::Color::white(), ui::Color::rgb255(226, 241, 235)}) {
        auto card = ui::View::make<PreferencesCardView>(ui::Rect{(width - 270) / 2, y, 270, 170});
        card->cardColor = colour;
        // The picture the preferences page gives its card.
        card->cardImage->setImage(Utilities::getImage(PreferencesViewController::kIconName));
        card->layoutIfNeeded();
        root.addSubview(card);
        y += 200;
    }
}

void buildMembershipCards(ui::View& root) {
    const ui::Float width = root.bounds().width();
    ui::Float y = 60;
    for (const bool fromNib : {false, true}) {
        const ui::Rect frame{(width - 300) / 2, y, 300, 180};
        auto card = fromNib ? ui::View::make<MembershipCardView>(MembershipCardView::FromArchive{}, frame)
                            : ui::View::make<MembershipCardView>(frame);
        // The laid-out card's picture fills the whole card, so its face takes the card's shape and
        // corners; the padded one shows its face inside the white card.
        card->cardRetailer->setImage(fromNib ? memberCardArt("4413 2261 5570", card->cardRetailer.get(), 0,
                                                             card->layer().cornerRadius())
                                             : memberCardArt("4412 7780 0193"));
        root.addSubview(card);
        y += 210;
    }
}

}  // namespace

void registerProfileViewScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Profile", "PopupViewController", [] { return std::make_shared<PopupHostScreen>(); });
    const std::vector<std::pair<const char*, SamplePage::Builder>> pages = {
        {"GenderSwitcher", buildGenderSwitchers},
        {"MembershipView", buildMembershipForm},
        {"MembershipPopupCardView", buildPopupCardTiles},
        {"PreferencesCardView", buildPreferencesCards},
        {"MembershipCardView", buildMembershipCards},
    };
    for (const auto& [name, builder] : pages) {
        registry.registerScreen("Profile", name, [name = name, builder = builder] {
            return std::make_shared<SamplePage>(name, builder);
        });
    }
}

}  // namespace kartova
