#pragma once

// Theme keys of the product info drawer's retailer cells.

namespace kartova::keys::theme {

struct ActionsCell {
    static constexpr const char* shareButtonColor = "Shelf.ProductInfoView.ActionsCell.ShareButtonColor";
    static constexpr const char* bookmarkColor = "Shelf.ProductInfoView.ActionsCell.BookmarkColor";
    static constexpr const char* bookmarkFilledColor = "Shelf.ProductInfoView.ActionsCell.BookmarkFilledColor";
    static constexpr const char* addBookmark = "Shelf.ProductInfoView.ActionsCell.AddBookmark";
    static constexpr const char* addedToBookmark = "Shelf.ProductInfoView.ActionsCell.AddedToBookmark";
    static constexpr const char* shareButtonImage = "Shelf.ProductInfoView.ActionsCell.ShareButtonImage";
    static constexpr const char* addProductButtonEnabled = "Shelf.ProductInfoView.ActionsCell.AddProductButtonEnabled";
    static constexpr const char* addProductButtonDisabled = "Shelf.ProductInfoView.ActionsCell.AddProductButtonDisabled";
};

struct ProductInfoCommentCell {
    static constexpr const char* clearButtonColor = "Shelf.ProductInfoView.CommentCell.ClearButtonColor";
    static constexpr const char* textColor = "Shelf.ProductInfoView.CommentCell.TextColor";
    static constexpr const char* placeholderColor = "Shelf.ProductInfoView.CommentCell.PlaceholderColor";
    static constexpr const char* font = "Shelf.ProductInfoView.CommentCell.Font";
    static constexpr const char* errorColor = "Shelf.ProductInfoView.CommentCell.ErrorColor";
};

struct ProductPanoramicView {
    static constexpr const char* panoramaIconImage = "Shelf.ProductPanoramicView.PanoramaIconImage";
};

}  // namespace kartova::keys::theme
