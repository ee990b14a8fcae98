#pragma once

#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextView.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class MarqueeLabel;

/// A comment box that saves the shopper's comment on `prodId` when editing ends with text, and
/// shows the placeholder again when it ends blank.
class CommentCell : public ui::CollectionViewCell, public ui::TextViewDelegate {
public:
    static constexpr const char* kNibName = "CommentCell";
    CommentCell() : CommentCell(ui::Rect{}) {}
    explicit CommentCell(const ui::Rect& frame);
    ~CommentCell() override;
    const char* typeName() const override { return "CommentCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::TextView> commentTextView;
    std::string prodId = "-999";

    virtual void setupUI();
    /// A return closes the keyboard instead of starting a new line.
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;

protected:
    void setTextViewInPlaceholderState();
    void setTextViewInTextState();
};

/// A one-line scrolling promotion text with an icon. The caller writes the text and `promotion`.
class PromotionCell : public BorderedCollectionViewCell {
public:
    static constexpr const char* kNibName = "PromotionCell";
    const char* typeName() const override { return "PromotionCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<MarqueeLabel> promotionLabel;
    std::shared_ptr<ui::ImageView> promotionImageView;
    std::shared_ptr<ui::StackView> stackView;
    /// The label's width limit, let go where custom price labels are on.
    std::shared_ptr<ui::LayoutConstraint> widthConstraint;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture;
    std::optional<Promotion> promotion;

    virtual void setupUI();
    virtual void setupPromoLabel();
    virtual void setupContentMode();
    /// Nothing for a pop-up product promotion; any other only leaves a log line.
    virtual void tapAction();
    /// Shows the promotion's description and keeps the promotion.
    virtual void setupPromotionCell(const Promotion& promo);
};

/// A titled description row.
class DescriptionCell : public BorderedCollectionViewCell {
public:
    static constexpr const char* kNibName = "DescriptionCell";
    const char* typeName() const override { return "DescriptionCell"; }
    /// A fresh cell from the nib; none when the nib's first view is another class.
    static std::shared_ptr<DescriptionCell> fromNib();
    void awakeFromNib() override;
    void layoutSubviews() override;
    /// The title shows only when `key` has text, the text only when it has text.
    void set(const std::string& descriptionText, const std::string& key);

    std::shared_ptr<ui::Label> descrNameLabel;
    std::shared_ptr<ui::Label> descrTextLabel;
    std::shared_ptr<ui::StackView> stackView;
};

/// An attribute row: the text alone, or a key in its own style, ": " and the text.
class LongTextCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "LongTextCell";
    const char* typeName() const override { return "LongTextCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;
    void set(const std::string& text, const std::string& key);

    /// Whether a key shows no title ("productInfo" or a whole base-10 number such as "0").
    static bool keyShowsNoTitle(const std::string& key);
    /// The text the cell shows for (text, key), in the theme's fonts and colours now.
    static ui::AttributedString shownText(const std::string& text, const std::string& key);

    std::shared_ptr<ui::Label> textLabel;
};

/// A nutrition row: the nutrient's name, its amount and unit.
class PropertiesCell : public BorderedCollectionViewCell {
public:
    static constexpr const char* kNibName = "PropertiesCell";
    const char* typeName() const override { return "PropertiesCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;
    /// Splits "500g" into the amount (one decimal when it reads as a number, else without its
    /// "|") and the unit; a leading "<", ">", "≤", "≥" or "~" stays before the amount. An empty
    /// or absent text changes nothing.
    void setPropQtyText(const std::optional<std::string>& text);

    std::shared_ptr<ui::Label> propertyType;
    std::shared_ptr<ui::Label> propertyQty;
    std::shared_ptr<ui::Label> unitsLabel;
    std::shared_ptr<ui::StackView> stackView;
};

/// Registers the text cells' nibs (once).
void registerProductInfoTextNibs(ui::ScreenRegistry& registry);

}  // namespace kartova
