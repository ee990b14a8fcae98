#include "kartova/checkout/views/CardNumberRow.hpp"

#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/TextField.hpp"

#include <utility>

namespace kartova::CardNumberRow {

namespace {
using Coupon = PurchaseTheme::CouponCell;
constexpr ui::Float kInset = 12;
constexpr ui::Float kPicture = 44;
constexpr ui::Float kButton = 36;
}  // namespace

void styleCard(ui::View& card) {
    card.setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(card, 5, 2, {0.5, 1}, 0.35f, ui::Color::black());
}

void styleNumberField(ui::TextField& field, ui::TextFieldDelegate* delegate, const std::string& placeholder) {
    field.setReturnKeyType(ui::ReturnKeyType::done);
    field.setDelegate(delegate);
    ThemeBindings::set_tintColor(field, Coupon::textCursorColor);
    ThemeBindings::set_font(field, Coupon::textFont);
    ThemeBindings::set_textColor(field, Coupon::textColor);
    field.setPlaceholder(placeholder);
}

void styleButton(ui::Button& button, const char* image, const void* owner, std::function<void()> tap) {
    button.setImage(Utilities::getImage(image), ui::controlStateNormal);
    button.addTarget(owner, [tap = std::move(tap)](ui::Control&) { tap(); }, ui::touchUpInside);
    button.imageView().setTintColor(ui::Color::black());
}

Frames layout(ui::Float width, bool rtl) {
    Frames frames;
    frames.picture = {rtl ? width - kInset - kPicture : kInset, kInset, kPicture, kPicture};
    frames.send = {rtl ? kInset : width - kInset - kButton, 16, kButton, kButton};
    frames.scan = {rtl ? kInset + kButton + 8 : width - kInset - 2 * kButton - 8, 16, kButton, kButton};
    const ui::Float fieldX = rtl ? kInset + 2 * kButton + 16 : kInset + kPicture + 10;
    frames.field = {fieldX, 16, width - 2 * kInset - kPicture - 10 - 2 * kButton - 16, 36};
    return frames;
}

void setSmallPlaceholder(ui::TextField& field, const std::string& text, ui::Float size) {
    if (field.attributedPlaceholder()) return;
    ui::TextAttributes small;
    small.font = ui::Font::system(size);
    small.foregroundColor = ui::Color::gray();
    field.setAttributedPlaceholder(ui::AttributedString(text, small));
}

}  // namespace kartova::CardNumberRow
