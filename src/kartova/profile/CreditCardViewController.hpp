#pragma once

#include "kartova/elements/base/KovaProfileViewController.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "reactive/Disposable.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kartova {

class CreditCardPopupView;
class DefaultProfileCustomizationLayer;

/// The host of the payment cards page: the profile screen or the checkout's card popup.
class CreditCardViewControllerDelegate {
public:
    virtual ~CreditCardViewControllerDelegate() = default;
    /// The shopper chose this card.
    virtual void selected(const UserCreditCard& card) = 0;
    /// This card was just made the active one.
    virtual void creditCardDidSet(const UserCreditCard& card) = 0;
};

/// Told by a card-entry screen that a card was added or changed.
class CreditCardInfoVCDelegate {
public:
    virtual ~CreditCardInfoVCDelegate() = default;
    virtual void loadNewCreditCard(std::int64_t cardId) = 0;
    virtual void updateCreditCard(std::int64_t cardId) = 0;
};

/// The shopper's saved payment cards as a carousel of card cells with the centred card
/// enlarged: the active card carries a check mark; a long press makes another card the active
/// one; the add button opens the profile layer's card entry; the two-step delete button deletes
/// the centred card on the server, and when it was the active card the first remaining card
/// becomes active. In select mode (checkout) a tap or a long press chooses a card, and there is no
/// delete button and no hint. The default card entry is the card form in the popup container:
/// OK checks the form and saves the card on the server, and the saved card becomes the active
/// one. Main thread only.
class CreditCardViewController : public KovaProfileViewController,
                                 public CreditCardCellDelegate,
                                 public CreditCardInfoVCDelegate,
                                 public PopUpDelegate,
                                 public ScalledCollectionViewDelegate {
public:
    static constexpr const char* kIdentifier = "CreditCardViewController";

    CreditCardViewController();
    ~CreditCardViewController() override;
    const char* typeName() const override { return "CreditCardViewController"; }

    bool isSelectMode = false;
    const std::string kCreditCardCellIdent = "creditCardCell";
    bool shouldShowCheckMarkForActiveCard = true;
    std::shared_ptr<ScalledView> scalledCollection;
    /// The default card form while it is open.
    std::weak_ptr<CreditCardPopupView> creditCardPopupView;
    /// The container that shows the card form.
    std::shared_ptr<PopUpContainerView> popup;
    /// Held weakly: the layer keeps the profile screen that hosts this page.
    std::weak_ptr<DefaultProfileCustomizationLayer> customizationLayer;
    std::weak_ptr<CreditCardViewControllerDelegate> delegate;

    /// The cards the carousel shows, in the user's stored order.
    const std::vector<UserCreditCard>& creditCards() const { return cards_; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

    void initScalledCollection();
    /// The current user's cards, in their stored order; none without a user.
    void updateCreditCardsList();
    void loadCreditCardCards(bool scrollToActiveCard, bool animated);
    void setActive(int index, bool animated);
    /// Makes the first card active; nothing when there is none.
    void setActiveCardAfterRemove();
    /// Deletes the centred card on the server; `completion` runs when nothing is deleted.
    void removeCreditCard(bool animated, std::function<void()> completion = nullptr);
    void didSelectView(int index);
    void setup(CreditCardCell& cell, int index);

    // CreditCardInfoVCDelegate
    void loadNewCreditCard(std::int64_t cardId) override;
    void updateCreditCard(std::int64_t cardId) override;
    // CreditCardCellDelegate
    void creditCardCellDidChangeState() override;
    // PopUpDelegate: the default card form.
    void didPressOk(LoadingButton& sender) override;
    void didPressCancel(ui::Button& sender) override;
    void checkForChanges() override;

    // ScalledCollectionViewDelegate
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidLongPressAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void scaledScrollDidRemoveViewAtIndex(int index) override;
    void didPressAddBtn(ui::Button& button) override;
    void didPressDeleteBtn(ui::View& view) override;
    void scrollViewWillBeginDragging(ReusebleScrollView& view) override;
    std::optional<std::string> scaledScrollTopLabelText(int atIndex) override;

private:
    bool inList(int index) const { return index >= 0 && static_cast<std::size_t>(index) < cards_.size(); }
    void closeCardForm();
    void saveCard(const NewCreditCard& card, LoadingButton* sender);
    std::vector<UserCreditCard> cards_;
    rx::DisposablePtr deleting_;
    rx::DisposablePtr saving_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
