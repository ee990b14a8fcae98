#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysProductInfo.hpp"
#include "kartova/keys/ThemeKeysProductInfo.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/views/Responder.hpp"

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
    saveFailedLabel = ui::View::make<ui::Label>();
    saveFailedLabel->setNumberOfLines(1);
    saveFailedLabel->setAdjustsFontSizeToFitWidth(true);
    saveFailedLabel->setAccessibilityIdentifier("BrenmoorCommentCell_saveFailedLabel");
    using Theme = keys::theme::ProductInfoCommentCell;
    ThemeBindings::set_font(*saveFailedLabel, std::string(Theme::font));
    ThemeBindings::set_textColor(*saveFailedLabel, std::string(Theme::errorColor));
    ThemeBindings::set_text(*saveFailedLabel, std::string(keys::text::ProductInfoCommentCell::saveFailedText));
    saveFailedLabel->setHidden(true);
    contentView()->addSubview(saveFailedLabel);
    initCommentField();
}

void BrenmoorCommentCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    showSaveFailed(false);
    initCommentField();
}

void BrenmoorCommentCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    if (commentTextField) commentTextField->setFrame(bounds.insetBy(0, 16));
    if (saveFailedLabel) {
        constexpr double lineHeight = 16;
        saveFailedLabel->setFrame({bounds.origin.x, bounds.maxY() - lineHeight, bounds.size.width, lineHeight});
        saveFailedLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    }
}

void BrenmoorCommentCell::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::CollectionViewCell::touchesBegan(touches, event);
    if (touches.empty() || touches.front()->view() == commentTextField.get()) return;
    endCommentEditing();
}

Manager::CommentUploadAnswer BrenmoorCommentCell::uploadAnswer() {
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    return [weakSelf, productId = prdID](bool accepted) {
        const auto self = std::static_pointer_cast<BrenmoorCommentCell>(weakSelf.lock());
        // A cell reused for another product keeps that product's state.
        if (!self || self->prdID != productId) return;
        self->showSaveFailed(!accepted);
    };
}

void BrenmoorCommentCell::showSaveFailed(bool failed) {
    if (saveFailedLabel) saveFailedLabel->setHidden(!failed);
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
    // The placeholder stays inside the field.
    field.controller->isFloatingPlaceholderEnabled = false;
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
    showSaveFailed(false);
    if (const auto drawer = delegate.lock()) drawer->setContentOffsetY(ProductInfoSections::comment);
}

void BrenmoorCommentCell::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (prdID == "-999") return;
    const auto& text = field.text();
    if (StringExtensions::hasText(text)) {
        Manager::setComment(text, prdID, true, uploadAnswer());
    } else {
        Manager::deleteComment(prdID, uploadAnswer());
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
        Manager::deleteComment(prdID, uploadAnswer());
        brenmoorCommentChanged();
    }
    return true;
}

}  // namespace kartova
