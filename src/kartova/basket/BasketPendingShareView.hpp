#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class LoadingButton;

/// The cart page's side of its invitation banner.
class PendingShareButtonsDelegate {
public:
    virtual ~PendingShareButtonsDelegate() = default;
    virtual void acceptInvite(LoadingButton& button) = 0;
    virtual void declineInvite(LoadingButton& button) = 0;
};

/// The banner over a cart another shopper shared and this one has not accepted yet: who invited,
/// and accept and decline buttons. Its layout is fixed when it is made. Main thread only.
class BasketPendingShareView : public ui::View {
public:
    explicit BasketPendingShareView(const ui::Rect& frame);
    const char* typeName() const override { return "BasketPendingShareView"; }

    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<LoadingButton> acceptButton;
    std::shared_ptr<LoadingButton> declineButton;
    /// Not owned: the cart page.
    PendingShareButtonsDelegate* delegate = nullptr;

    virtual void setupDescriptionLabel();
    virtual void setupAcceptButton();
    virtual void setupDeclineButton();
    virtual void acceptAction();
    virtual void declineAction();
    /// "<name>: <invitation text>"; in a right-to-left language the line starts with a
    /// right-to-left mark, so a name in Latin letters still reads from the right. No name keeps
    /// what the label shows.
    virtual void updateInviter(const std::optional<std::string>& name);
};

}  // namespace kartova
