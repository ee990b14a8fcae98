#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysProductInfo.hpp"
#include "kartova/keys/ThemeKeysProductInfo.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/text/FirstResponder.hpp"

namespace kartova {
namespace {

bool brenmoorCommentSignedIn() {
    const auto user = Manager::DBGetCurrentUser(true);
    return user && !user->anonymous();
}

void brenmoorCommentChanged() {
    foundation::NotificationCenter::defaultCenter().post(std::string(ratingBubbleNotification));
}

}  // namespace

BrenmoorCommentCell::~BrenmoorCommentCell() {
    if (commentTextField) commentTextField->setDelegate(nullptr);
}

void BrenmoorCommentCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    commentTextField = MaterialDesignTextField::make();
    contentView()->addSubview(commentTextField);
    commentTextField->setAccessibilityIdentifier("BrenmoorCommentCell_commentTextField");
    initCommentField();
}

void BrenmoorCommentCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    initCommentField();
}

void BrenmoorCommentCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (commentTextField) commentTextField->setFrame(contentView()->bounds().insetBy(0, 16));
}

void BrenmoorCommentCell::initCommentField() {
    if (!commentTextField) return;
    auto& field = *commentTextField;
    const bool rtl = Utilities::isRTL();
    field.setSemanticContentAttribute(rtl ? ui::SemanticContentAttribute::forceRightToLeft
                                          : ui::SemanticContentAttribute::forceLeftToRight);
    using Theme = keys::theme::ProductInfoCommentCell;
    ThemeBindings::set_font(field, std::string(Theme::font));
    ThemeBindings::set_placeholderFont(field, std::string(Theme::font));
    ThemeBindings::set_placeholderColor(field, std::string(Theme::placeholderColor));
    ThemeBindings::set_borderActiveColor(field, std::string(Theme::placeholderColor));
    ThemeBindings::set_textColor(field, std::string(Theme::textColor));
    field.setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    field.setReturnKeyType(ui::ReturnKeyType::done);
    field.setClearButtonMode(ui::TextFieldViewMode::always);
    field.setDelegate(this);
    setPlaceholderText();
}

void BrenmoorCommentCell::setPlaceholderText() {
    using Texts = keys::text::ProductInfoCommentCell;
    const char* key = brenmoorCommentSignedIn() ? Texts::placeholderText : Texts::placeholderTextForAnonymous;
    commentTextField->setPlaceholder(ResourceManager::shared().LocalizedStringBy(key));
}

void BrenmoorCommentCell::setCommentText(const std::string& text) { commentTextField->setText(text); }

void BrenmoorCommentCell::endCommentEditing() {
    if (commentTextField && commentTextField->isEditing()) commentTextField->resignFirstResponder();
}

bool BrenmoorCommentCell::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field != commentTextField.get()) return true;
    if (brenmoorCommentSignedIn()) return true;
    const auto layer = ShelfCustomizationLayer::current();
    if (const auto shelf = layer ? layer->shelf() : nullptr) shelf->goToLogin();
    return false;
}

void BrenmoorCommentCell::textFieldDidBeginEditing(ui::TextField&) {
    if (const auto drawer = delegate.lock()) drawer->setContentOffsetY(ProductInfoSections::comment);
}

void BrenmoorCommentCell::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (prdID == "-999") return;
    const auto& text = field.text();
    if (StringExtensions::hasText(text)) {
        Manager::setComment(text, prdID, true);
    } else {
        Manager::deleteComment(prdID);
    }
    brenmoorCommentChanged();
}

bool BrenmoorCommentCell::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

bool BrenmoorCommentCell::textFieldShouldClear(ui::TextField& field) {
    // While editing, the deletion follows when editing ends.
    if (prdID != "-999" && !field.isEditing()) {
        Manager::deleteComment(prdID);
        brenmoorCommentChanged();
    }
    return true;
}

}  // namespace kartova
