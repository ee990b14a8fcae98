#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class BasketView;
class Contact;
class ShareContactsView;

/// Sharing the focused basket with contacts, from the basket panel's share button: the address
/// book permission, the contact picker in a popup, and the share request. The request needs a
/// basket the server knows; the popup keeps its loading state until the server answers, closes
/// on success and shows a failure in place, so a failed share never looks like a done one.
/// Main thread only.
class ShareBasketFlow : public PopUpDelegate, public std::enable_shared_from_this<ShareBasketFlow> {
public:
    /// `host` is the view the popup covers; `presenter` shows the refusal alert.
    ShareBasketFlow(std::weak_ptr<BasketView> panel, std::weak_ptr<ui::View> host,
                    std::weak_ptr<ui::ViewController> presenter);
    ~ShareBasketFlow() override;

    /// The user ids (`externalId`) of known users and the numbers of the others, in list order.
    struct Recipients {
        std::vector<std::string> userIds;
        std::vector<std::string> mobilePhones;
    };
    static Recipients splitRecipients(const std::vector<Contact>& contacts);

    /// The share button: asks for address-book access when not decided yet, explains a refusal,
    /// and opens the picker once allowed.
    void basketAccessAlert();
    /// Reads the address book and opens the picker.
    void showShareContactView();
    /// The refusal alert, with a way to the application's settings.
    void permissionForContacts();
    void setupAndShowShareContactsPopup();

    void didPressOk(LoadingButton& sender) override;
    void didPressCancel(ui::Button& sender) override;
    void checkForChanges() override;

    std::shared_ptr<PopUpContainerView> popup;
    std::weak_ptr<ShareContactsView> shareContactsView;
    /// How many share requests were sent (a blank or unsaved basket sends none).
    int sharesSent() const { return sharesSent_; }

private:
    void shareFailed(const std::string& message);
    std::weak_ptr<BasketView> panel_;
    std::weak_ptr<ui::View> host_;
    std::weak_ptr<ui::ViewController> presenter_;
    int sharesSent_ = 0;
    bool sending_ = false;
};

}  // namespace kartova
