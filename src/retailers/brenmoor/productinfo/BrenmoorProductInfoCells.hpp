#pragma once

#include "kartova/elements/widgets/EmojiRatingView.hpp"
#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/productinfo/ProductInfoTypes.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controls/Button.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class MaterialDesignTextField;
class RatingBubble;

namespace dispatch {
class Timer;
}
/// The drawer's row of actions for the product: share, favourite, 360-degree view and add.
class BrenmoorActionsCell : public ui::CollectionViewCell,
                            public ProductInfoActionsCell,
                            public ProductInfoAddButtonProtocol {
public:
    static constexpr const char* kNibName = "BrenmoorActionsCell";
    const char* typeName() const override { return "BrenmoorActionsCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::string prdID = "-999";
    std::weak_ptr<ActionsCellDelegate> delegate;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> favoriteButton;
    std::shared_ptr<ui::Button> panoramaButton;
    std::shared_ptr<ui::Button> addButton;

    /// Binds the cell to a product: favourite from the user's record, add enabled only for an
    /// available, active product the basket still has room for, panorama for a 360-degree one.
    void set(const std::string& productID);
    /// The basket test alone: true unless the active basket already holds the product's maximum.
    bool shouldChangeAddButtonState() const;
    /// The full test of `set`: the shelf re-tests after basket changes and must not enable the
    /// button for a product that cannot be bought.
    bool canAddProduct() const;
    void updatePanoramaButtonState(const std::string& productId);
    void setAccessibility();

    void addTap();
    void favoriteTap();
    void panoramaTap();
    void shareTap();
    /// The product's link (or its price line), the share text and, once downloaded, its picture
    /// on the share sheet over the screen the shopper sees.
    void shareProduct();

    // ProductInfoActionsCell / ProductInfoAddButtonProtocol
    void setProductID(const std::string& productID) override { set(productID); }
    void setDelegate(std::weak_ptr<ActionsCellDelegate> newDelegate) override { delegate = std::move(newDelegate); }
    std::shared_ptr<ProductInfoAddButtonProtocol> addButtonDelegate() override;
    void refreshAddButton() override;

private:
    void refreshFavoriteTint();
    void animateTap(ui::Button& button, std::function<void()> action);
};

/// The drawer's rating row: the shopper's own face among five, the product's average line and,
/// for a shopper who is not signed in, an invitation.
class BrenmoorRatingCell : public ui::CollectionViewCell,
                           public ProductInfoRatingCell,
                           public EmojiRatingViewDelegate,
                           public UpdateBubblesWithRatingDelegate {
public:
    static constexpr const char* kNibName = "BrenmoorRatingCell";
    const char* typeName() const override { return "BrenmoorRatingCell"; }
    ~BrenmoorRatingCell() override;
    void awakeFromNib() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    std::string prdID = "-999";
    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> ratingLabel;
    std::shared_ptr<ui::View> ratingViewHolder;
    std::shared_ptr<EmojiRatingView> ratingView;
    std::shared_ptr<RatingBubble> ratingBubble;

    void initReactionsView();
    void initTopLabel();
    void setRatingLabelText();

    // ProductInfoRatingCell
    void setPrdID(const std::string& productID) override { prdID = productID; }
    void setUserRating() override;
    void setAverageRating() override;
    void resetRating() override;

    // Rating view delegates.
    void saveRating(EmojiRatingView& ratingView, int rating) override;
    void setScrollingBlock(bool block) override;
    void updateBubbleWithRating(const RatingImage& image) override;

private:
    void userRatingHandler(int newRating);
    void setUpLabels();
    std::shared_ptr<BrenmoorRatingCell> self();
    Utilities::CancelCallback ratingRetry_;
    /// Whether the last face chosen was stored; only then does the shelf hear of a new bubble.
    bool lastRatingSaved_ = false;
};

/// The drawer's private comment field. A shopper who is not signed in is sent to sign in.
class BrenmoorCommentCell : public ui::CollectionViewCell, public ProductInfoCommentCell, public ui::TextFieldDelegate {
public:
    static constexpr const char* kNibName = "BrenmoorCommentCell";
    const char* typeName() const override { return "BrenmoorCommentCell"; }
    ~BrenmoorCommentCell() override;
    void awakeFromNib() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    std::string prdID = "-999";
    std::weak_ptr<ProductInfoCellDelegate> delegate;
    std::shared_ptr<MaterialDesignTextField> commentTextField;
    /// Under the field: shown when the server did not take the last change of this product's
    /// comment (the change stays on the phone, marked for the next sync).
    std::shared_ptr<ui::Label> saveFailedLabel;

    void initCommentField();
    void setPlaceholderText();
    /// A tap in the cell outside the field ends editing, which saves.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // ProductInfoCommentCell
    void setCommentText(const std::string& text) override;
    void setPrdID(const std::string& productID) override { prdID = productID; }
    void setDelegate(std::weak_ptr<ProductInfoCellDelegate> newDelegate) override { delegate = std::move(newDelegate); }
    void endCommentEditing() override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;

private:
    /// What the cell shows of the server's answer about the product's comment.
    Manager::CommentUploadAnswer uploadAnswer();
    void showSaveFailed(bool failed);
};

/// One promotion of the band: a coloured dot and the description on one line.
class BrenmoorPromotionInnerCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "BrenmoorPromotionInnerCell";
    const char* typeName() const override { return "BrenmoorPromotionInnerCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;
    void setupPromoLabel();
    void setupInnerPromotionCell(const std::optional<Promotion>& promo);

    std::shared_ptr<ui::Label> promoText;
    std::shared_ptr<ui::View> dotView;
    std::optional<Promotion> promotion;
};

/// The drawer's promotions: a band of every promotion that creeps along by itself when wider
/// than the cell (endlessly in infinite mode), pausing while the shopper drags it.
class BrenmoorPromotionCell : public BorderedCollectionViewCell,
                              public ProductInfoPromotionCell,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kNibName = "BrenmoorPromotionCell";
    static constexpr double autoScrollSpeed = 0.0085;  // the timer's interval in seconds
    static constexpr double contentScrollWidth = 0.3;  // points per tick
    static constexpr long infiniteCount = 100000;
    static constexpr double dotWidth = 12;
    static constexpr double autoScrollDelay = 3.0;

    const char* typeName() const override { return "BrenmoorPromotionCell"; }
    ~BrenmoorPromotionCell() override;
    void awakeFromNib() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    struct Item {
        Promotion promoObject;
        double width = 0;
    };
    std::shared_ptr<ui::CollectionView> collectionView;
    std::vector<Item> promotions;
    double contentOffsetX = 0;
    bool scrollingForward = true;
    bool isInfiniteScrollAvailable = false;
    std::shared_ptr<dispatch::Timer> timer;

    void setupPromotionCell(const std::vector<Promotion>& promos, bool isInfiniteScroll) override;
    void autoScroll();
    void setupCollectionView();
    /// The promotion's text width in the band's font, rounded up, plus the dot.
    double calculateLabelWidth(const Promotion& promotion) const;

    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> minimumLineSpacingForSectionAt(ui::CollectionView& collectionView,
                                                            ui::CollectionViewLayout& layout, long section) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void startAutoScroll();
    void scheduleAutoScroll();
    void stopAutoScroll();
    /// Every pending start: the first after set-up and the one after a drag. Both are kept so
    /// that reuse or a new drag cancels them.
    Utilities::CancelCallback startDelay_;
};

/// Registers the Brenmoor drawer cells' nibs (once).
void registerBrenmoorProductInfoCells(ui::ScreenRegistry& registry);

}  // namespace kartova
