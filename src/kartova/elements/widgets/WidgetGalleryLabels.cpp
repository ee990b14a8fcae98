#include "kartova/elements/widgets/WidgetGalleryLabels.hpp"

#include "kartova/elements/widgets/AttributedLabel.hpp"
#include "kartova/elements/widgets/CreditCardLabel.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/Outlets.hpp"

#include <string>
#include <vector>

namespace kartova {

namespace {

namespace labelGalleryKeys = keys::theme;

// Sample content a retailer's catalogue and a shopper would give these labels, in the
// interface language.
struct LabelGallerySamples {
    std::string title;
    std::vector<std::pair<std::int64_t, std::string>> promotions;
    std::vector<std::string> comments;
    std::string countCaption;
    std::string linkText;
    std::string linkWord;
    std::string topText;
    std::string bottomText;
};

LabelGallerySamples labelGallerySamples(bool hebrew) {
    if (hebrew) {
        return {"ירקות ופירות טריים מהחקלאי, נקטפו הבוקר ונשלחים אליכם עוד היום",
                {{1, "מחיר חדש 9.90\u20AA"}, {2, "2 ב־15\u20AA"}, {3, "קנה 3 קבל 1 מתנה"}},
                {"בלי בצל בבקשה", "פרוס דק"},
                "פריטים בסל",
                "קראו את תנאי המבצע לפני ההזמנה",
                "תנאי המבצע",
                "מיושר למעלה",
                "מיושר למטה"};
    }
    return {"Fresh fruit and vegetables from the farm, picked this morning and delivered today",
            {{1, "New price 9.90\u20AA"}, {2, "2 for 15\u20AA"}, {3, "Buy 3 get 1 free"}},
            {"No onions please", "Slice it thin"},
            "items in basket",
            "Read the offer terms before you order",
            "offer terms",
            "Aligned to the top",
            "Aligned to the bottom"};
}

std::optional<ui::Color> labelGalleryColor(const char* key) {
    return ThemeManager::UIColorBy(key, ThemeManager::listDict().get());
}

std::optional<ui::Font> labelGalleryFont(const char* key) {
    return ThemeManager::UIFontBy(key, ThemeManager::listDict().get());
}

class WidgetGalleryLabelsController : public ui::ViewController {
public:
    const char* typeName() const override { return "WidgetGalleryLabels"; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        ThemeBindings::setT_backgroundColor(view(), std::string(labelGalleryKeys::ProductInfoViewContainer::backgroundColor));
        const bool rightToLeft = Utilities::isRTL();
        const LabelGallerySamples samples = labelGallerySamples(rightToLeft);
        // The plain labels start their lines at the reading side, as the app's screens set them.
        const auto reading = rightToLeft ? ui::TextAlignment::right : ui::TextAlignment::left;
        const ui::Float width = view().bounds().width() - 32;
        const auto bodyFont = std::string(labelGalleryKeys::ProductInfoView::longTextTextFont);
        const auto bodyColor = std::string(labelGalleryKeys::ProductInfoView::longTextTextColor);
        ui::Float y = 64;

        // A screen title too long for its bar, at its start (where it waits before it scrolls),
        // as a shopper first sees it.
        titleMarquee = ui::View::make<MarqueeLabel>(ui::Rect{16, y, width, 28}, 8.0, 12.0);
        titleMarquee->setAnimationDelay(3);
        // A title starts at the reading side: right to left it waits with its first word at the
        // right edge and runs the other way, as the app's own running bars do.
        titleMarquee->setType(rightToLeft ? MarqueeLabel::Type::continuousReverse : MarqueeLabel::Type::continuous);
        ThemeBindings::set_font(*titleMarquee, std::string(labelGalleryKeys::NavigationBar::centerTitleLabelTextFont));
        ThemeBindings::set_textColor(*titleMarquee, std::string(labelGalleryKeys::NavigationBar::centerTitleLabelTextColor));
        titleMarquee->setText(samples.title);
        view().addSubview(titleMarquee);
        y += 44;

        promosLabel = ui::View::make<PromosLabel>(ui::Rect{16, y, width, 24});
        ThemeBindings::set_font(*promosLabel, bodyFont);
        ThemeBindings::set_textColor(*promosLabel, bodyColor);
        promosLabel->defaultSetup(ui::TextAlignment::natural);
        std::vector<Promotion> promotions;
        for (const auto& [kind, description] : samples.promotions) {
            Promotion promotion;
            promotion.set("promotionType", kind);
            promotion.set("promotionDescription", description);
            promotions.push_back(promotion);
        }
        promosLabel->initPromos(promotions);
        view().addSubview(promosLabel);
        y += 40;

        commentsLabel = ui::View::make<CommentsLabel>(ui::Rect{16, y, width, 24});
        ThemeBindings::set_font(*commentsLabel, bodyFont);
        ThemeBindings::set_textColor(*commentsLabel, bodyColor);
        commentsLabel->configure(ui::TextAlignment::natural);
        for (const auto& text : samples.comments) {
            Comment comment;
            comment.set("text", text);
            commentsLabel->add(comment);
        }
        view().addSubview(commentsLabel);
        y += 44;

        // A basket tile's count and caption: the count keeps its own colour and size.
        attributedLabel = ui::View::make<AttributedLabel>(ui::Rect{16, y, width, 56});
        ThemeBindings::set_font(*attributedLabel, bodyFont);
        ThemeBindings::set_textColor(*attributedLabel, bodyColor);
        attributedLabel->setContentAlignment(ContentAlignment::left);
        ui::TextAttributes count;
        count.font = labelGalleryFont(labelGalleryKeys::ProductInfoView::priceTextFont);
        count.foregroundColor = labelGalleryColor(labelGalleryKeys::ProductInfoViewContainer::drawerSignViewColor);
        ui::AttributedString countText("12", count);
        countText.append(ui::AttributedString(" " + samples.countCaption));
        attributedLabel->setAttributedText(countText);
        attributedLabel->layer().setBorderWidth(1);
        if (auto line = labelGalleryColor(labelGalleryKeys::NavigationBar::borderLineColor)) {
            attributedLabel->layer().setBorderColor(*line);
        }
        view().addSubview(attributedLabel);
        y += 72;

        // A saved payment card: number and expiry embossed on the card's colour.
        cardView = ui::View::make<ui::View>(ui::Rect{16, y, width, 120});
        cardView->setBackgroundColor(labelGalleryColor(labelGalleryKeys::ProductInfoViewContainer::drawerSignViewColor));
        cardView->layer().setCornerRadius(12);
        cardNumber = ui::View::make<CreditCardLabel>(ui::Rect{16, 36, width - 32, 36});
        cardNumber->set_font(std::string(labelGalleryKeys::ProductInfoView::priceTextFont));
        cardNumber->setNumberOfLines(1);
        cardNumber->setText("4580 •••• •••• 1234");
        cardView->addSubview(cardNumber);
        cardExpiry = ui::View::make<CreditCardLabel>(ui::Rect{16, 80, 80, 28});
        cardExpiry->set_font(bodyFont);
        cardExpiry->setText("08/29");
        cardView->addSubview(cardExpiry);
        view().addSubview(cardView);
        y += 136;

        linkedLabel = ui::View::make<LinkedLabel>(ui::Rect{16, y, width, 24});
        ThemeBindings::set_font(*linkedLabel, bodyFont);
        ThemeBindings::set_textColor(*linkedLabel, bodyColor);
        linkedLabel->setTextAlignment(reading);
        linkedLabel->setTintColor(labelGalleryColor(labelGalleryKeys::ProductInfoViewContainer::drawerSignViewColor));
        linkedLabel->setAttributedString(ui::AttributedString(samples.linkText));
        const auto at = samples.linkText.find(samples.linkWord);
        if (at != std::string::npos) {
            const ui::TextRange range{ui::utf16Length(samples.linkText.substr(0, at)),
                                      ui::utf16Length(samples.linkWord)};
            linkedLabel->addLink(range, "https://brenmoor.example/offer-terms");
            ui::TextAttributes link;
            link.foregroundColor = linkedLabel->tintColor();
            link.underlineStyle = ui::UnderlineStyle::single;
            linkedLabel->addAttribute(link, range);
        }
        view().addSubview(linkedLabel);
        y += 40;

        const ui::Float half = (width - 16) / 2;
        // Read first, the top-aligned box stands on the reading side.
        topLabel = ui::View::make<TopAlignedLabel>(ui::Rect{rightToLeft ? 32 + half : 16, y, half, 64});
        bottomLabel = ui::View::make<BottomAlignedLabel>(ui::Rect{rightToLeft ? 16 : 32 + half, y, half, 64});
        for (const auto& box : {std::static_pointer_cast<ui::Label>(topLabel), std::static_pointer_cast<ui::Label>(bottomLabel)}) {
            ThemeBindings::set_font(*box, bodyFont);
            ThemeBindings::set_textColor(*box, bodyColor);
            box->setNumberOfLines(0);
            box->setTextAlignment(reading);
            box->layer().setBorderWidth(1);
            if (auto line = labelGalleryColor(labelGalleryKeys::NavigationBar::borderLineColor)) box->layer().setBorderColor(*line);
            view().addSubview(box);
        }
        topLabel->setText(samples.topText);
        bottomLabel->setText(samples.bottomText);

        KARTOVA_OUTLET(titleMarquee);
        KARTOVA_OUTLET(promosLabel);
        KARTOVA_OUTLET(commentsLabel);
        KARTOVA_OUTLET(attributedLabel);
        KARTOVA_OUTLET(cardNumber);
        KARTOVA_OUTLET(cardExpiry);
        KARTOVA_OUTLET(linkedLabel);
        KARTOVA_OUTLET(topLabel);
        KARTOVA_OUTLET(bottomLabel);
        ui::setAccessibilityIdentifiers(*this);
    }

    std::shared_ptr<MarqueeLabel> titleMarquee;
    std::shared_ptr<PromosLabel> promosLabel;
    std::shared_ptr<CommentsLabel> commentsLabel;
    std::shared_ptr<AttributedLabel> attributedLabel;
    std::shared_ptr<ui::View> cardView;
    std::shared_ptr<CreditCardLabel> cardNumber;
    std::shared_ptr<CreditCardLabel> cardExpiry;
    std::shared_ptr<LinkedLabel> linkedLabel;
    std::shared_ptr<TopAlignedLabel> topLabel;
    std::shared_ptr<BottomAlignedLabel> bottomLabel;
};

}  // namespace

void registerLabelGallery(ui::ScreenRegistry& registry) {
    registry.registerScreen("Elements", "WidgetGallery.Labels",
                            ui::ScreenRegistry::factoryOf<WidgetGalleryLabelsController>());
}

}  // namespace kartova
