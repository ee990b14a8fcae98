#pragma once

#include "ui/components/PopTipView.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DotsIndicatorView;

/// What the confirmation bubble reports: `confirmed` is reported by its owner.
enum class ConfirmationState { initial, confirming, confirmed, canceled };

/// The question of a confirmation: a title, a delimiter, yes and no.
class ConfirmationView : public ui::View {
public:
    ConfirmationView();
    const char* typeName() const override { return "ConfirmationView"; }

    std::shared_ptr<ui::StackView> stackView;
    std::shared_ptr<ui::Button> yesButton;
    std::shared_ptr<ui::Button> noButton;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> delimiterView;

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    void setupView();
    void setupButtons();
};

/// The bubble an order action asks its question in, pointing at the action's button: the
/// question, then the loading dots once the shopper said yes, or an error text. One handler
/// hears every state; every hide reports `canceled` and puts the question back.
class ConfirmationPopTip : public ui::PopTipView {
public:
    using Handler = std::function<void(ConfirmationPopTip&, ConfirmationState)>;

    static constexpr ui::Float popUpEdgeMargin = 12;
    static constexpr ui::Float popUpWidthMargins = 48;
    static constexpr ui::Float popUpHegiht = 44;

    ConfirmationPopTip();
    const char* typeName() const override { return "ConfirmationPopTip"; }

    /// Content size: the screen's width less the margins, by the fixed height.
    ui::Size size();
    ConfirmationView& confirmationView();
    ui::View& loadingView();
    ui::Label& errorLabel();

    /// Shows the question (a new title when given) pointing at `rect` of `view`; a second show
    /// while the question or the error is up closes it, and while loading changes nothing.
    virtual void show(std::optional<std::string> text, Direction direction, ui::View& view, const ui::Rect& rect,
                      Handler handler);
    /// The error text where the question stood (the handler is not told).
    virtual void stopLoading(const std::string& errorText);
    void update(std::shared_ptr<ui::View> customView) override;
    void hide(bool forced) override;

    /// The yes and no buttons' actions.
    void confirm();
    void cancel();

private:
    void commonInit();

    std::optional<ui::Size> size_;
    std::shared_ptr<ConfirmationView> confirmationView_;
    std::shared_ptr<DotsIndicatorView> loadingView_;
    std::shared_ptr<ui::Label> errorLabel_;
    Handler handler_;
};

}  // namespace kartova
