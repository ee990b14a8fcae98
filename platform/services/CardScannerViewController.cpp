#include "services/CardScannerViewController.hpp"

#include "ui/controls/Button.hpp"
#include "ui/views/View.hpp"

namespace kartova::services {

CardScannerViewController::CardScannerViewController(CardScannerDelegate* scannerDelegate) : delegate(scannerDelegate) {}

void CardScannerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::rgba(0.08, 0.08, 0.1));
    cardFrame = ui::View::make<ui::View>();
    cardFrame->setBackgroundColor(ui::Color::clear());
    cardFrame->layer().setBorderColor(ui::Color::white());
    cardFrame->layer().setBorderWidth(3);
    cardFrame->layer().setCornerRadius(14);
    cardFrame->setAccessibilityIdentifier("CardScanner_cardFrame");
    view().addSubview(cardFrame);

    cancelButton = ui::View::make<ui::Button>();
    // A glyph, not a word: the scanner has no texts of the application's languages.
    cancelButton->setTitle("\u2715");
    cancelButton->setTitleColor(ui::Color::white());
    cancelButton->setAccessibilityIdentifier("CardScanner_cancelButton");
    cancelButton->addTarget(this, [this](ui::Control&) { cancel(); }, ui::touchUpInside);
    view().addSubview(cancelButton);
}

void CardScannerViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto size = view().bounds().size;
    // A card is 85.6 by 54 mm.
    const ui::Float width = size.width - 48;
    const ui::Float height = width * 54 / 85.6;
    if (cardFrame) cardFrame->setFrame({24, (size.height - height) / 2, width, height});
    if (cancelButton) cancelButton->setFrame({size.width - 60, view().safeAreaInsets().top + 12, 44, 44});
}

void CardScannerViewController::provideCard(const std::optional<ScannedCard>& card) {
    if (delegate) delegate->userDidProvideCard(*this, card);
}

void CardScannerViewController::cancel() {
    if (delegate) delegate->userDidCancel(*this);
}

}  // namespace kartova::services
