#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova::services {

/// What the payment-card scanner read off a card. Any part may be missing.
struct ScannedCard {
    std::optional<std::string> cardNumber;
    std::optional<std::string> cvv;
    std::optional<std::string> cardholderName;
    /// Whole numbers; 0 when the card showed none.
    int expiryMonth = 0;
    int expiryYear = 0;
};

class CardScannerViewController;

/// Hears the scanner's outcome; the delegate dismisses the scanner.
class CardScannerDelegate {
public:
    virtual ~CardScannerDelegate() = default;
    /// A card was read, or none (the scanner gave up).
    virtual void userDidProvideCard(CardScannerViewController& scanner, const std::optional<ScannedCard>& card) = 0;
    virtual void userDidCancel(CardScannerViewController& scanner) = 0;
};

/// The payment-card scanner stand-in: a dark camera screen with a frame to hold the card in and a
/// cancel button. No camera is read here: the host (or a test) hands it the card a camera would
/// have read with provideCard(). The delegate is not owned. Main thread only.
class CardScannerViewController : public ui::ViewController {
public:
    explicit CardScannerViewController(CardScannerDelegate* delegate);
    const char* typeName() const override { return "CardScannerViewController"; }

    CardScannerDelegate* delegate = nullptr;
    std::shared_ptr<ui::View> cardFrame;
    std::shared_ptr<ui::Button> cancelButton;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    /// The card in front of the camera was read (none: it could not be read).
    void provideCard(const std::optional<ScannedCard>& card);
    /// The cancel button.
    void cancel();
};

}  // namespace kartova::services
