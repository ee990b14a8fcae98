#pragma once

// Text keys of the product info drawer's retailer cells.

namespace kartova::keys::text {

struct ActionsCell {
    static constexpr const char* addToBasket = "ProductInfoView.ActionsCell.AddToBasket";
};

struct ProductInfoCommentCell {
    static constexpr const char* placeholderText = "ProductInfoView.CommentCell.PlaceholderText";
    static constexpr const char* placeholderTextForAnonymous = "ProductInfoView.CommentCell.PlaceholderTextForAnonymous";
    static constexpr const char* saveFailedText = "ProductInfoView.CommentCell.SaveFailedText";
};

}  // namespace kartova::keys::text
