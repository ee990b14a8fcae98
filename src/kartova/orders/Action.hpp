#pragma once

#include "kartova/util/ViewExtensions.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Which cell draws an action: only `imageWithBottomText` has its own; both round kinds share the
/// round-button cell.
enum class ActionAppearanceType { imageWithBottomText, roundedButton, roundedButtonWithBottomText };

/// Whether an action asks before it runs; a yes/no question carries the bubble's title (none
/// keeps the bubble's title as it is).
struct ActionConfirmationType {
    enum class Kind { binaryConfirmation, none };
    Kind kind = Kind::none;
    std::optional<std::string> text;

    static ActionConfirmationType none() { return {}; }
    static ActionConfirmationType binaryConfirmation(std::optional<std::string> question) {
        return {Kind::binaryConfirmation, std::move(question)};
    }
    bool operator==(const ActionConfirmationType&) const = default;
};

/// One button of an order's action strip: its look, its title and whether it asks first.
class Action {
public:
    Action() = default;
    virtual ~Action() = default;

    std::shared_ptr<const ui::Image> backgroundImage;
    std::optional<ui::Color> backgroundColor;
    std::shared_ptr<const ui::Image> image;
    /// Tint and title colour; also the unselected look.
    std::optional<ui::Color> color;
    std::optional<ui::Color> selectedColor;
    /// None draws `ShadowType::none`.
    std::optional<ShadowType> shadow;
    std::optional<std::string> text;
    std::optional<ui::Font> font;
    ActionAppearanceType appearanceType = ActionAppearanceType::imageWithBottomText;
    ActionConfirmationType confirmationType;
};

/// A strip cell that draws one action.
class ActionCellProtocol {
public:
    virtual ~ActionCellProtocol() = default;
    virtual std::shared_ptr<Action> action() const = 0;
    virtual ui::Button& button() const = 0;
    virtual void setAction(std::shared_ptr<Action> action) = 0;
    /// The button's tint and normal title colour become the action's selected colour.
    virtual void setSelected();
    /// The same with the action's colour.
    virtual void setUnselected();
};

/// A round button filling the cell.
class ActionCell : public ui::CollectionViewCell, public ActionCellProtocol {
public:
    ActionCell();
    explicit ActionCell(const ui::Rect& frame);
    const char* typeName() const override { return "ActionCell"; }

    std::shared_ptr<Action> action() const override { return action_; }
    ui::Button& button() const override { return *button_; }
    void setAction(std::shared_ptr<Action> action) override;

private:
    std::shared_ptr<Action> action_;
    std::shared_ptr<ui::Button> button_;
};

/// An image with its title underneath, filling the cell.
class ActionImageWithBottomTextCell : public ui::CollectionViewCell, public ActionCellProtocol {
public:
    ActionImageWithBottomTextCell();
    explicit ActionImageWithBottomTextCell(const ui::Rect& frame);
    const char* typeName() const override { return "ActionImageWithBottomTextCell"; }

    std::shared_ptr<Action> action() const override { return action_; }
    ui::Button& button() const override { return *button_; }
    void setAction(std::shared_ptr<Action> action) override;
    /// The size its title shrinks to in the cell at the action's own font.
    double fittedTitleSize();
    /// Draws its title at `size` (the action's font otherwise).
    void setTitleSize(double size);

private:
    std::shared_ptr<Action> action_;
    std::shared_ptr<ui::Button> button_;
    /// The title's font as the action gives it.
    ui::Font titleFont_;
    /// The last size fitted, with what it was fitted for: every layout pass of the strip evens
    /// its titles again, and a size search measures the text many times.
    struct FittedTitle {
        std::string text;
        ui::Size size;
        ui::Font font;
        int lines = 0;
        ui::Float minimumScale = 0;
        std::uint64_t fonts = 0;  // the renderer's fonts as they stood
        double fitted = 0;
        bool fits(const FittedTitle& other) const {
            return text == other.text && size == other.size && font == other.font && lines == other.lines &&
                   minimumScale == other.minimumScale && fonts == other.fonts;
        }
    };
    std::optional<FittedTitle> fitted_;
};

class ActionsView;

class ActionsViewDataSource {
public:
    virtual ~ActionsViewDataSource() = default;
    virtual long numberOfActions(ActionsView& view) = 0;
    virtual std::shared_ptr<Action> actionAt(ActionsView& view, const ui::IndexPath& indexPath) = 0;
};

class ActionsViewDelegate {
public:
    virtual ~ActionsViewDelegate() = default;
    virtual void didSelectActionAt(ActionsView& view, const ui::IndexPath& indexPath) = 0;
};

/// What the strip's layout may ask of the collection view's data source; every answer is
/// optional (none: the layout's default).
class ActionsViewItemSizeAndSpacingLayoutDelegate {
public:
    virtual ~ActionsViewItemSizeAndSpacingLayoutDelegate() = default;
    virtual std::optional<ui::Size> sizeForItems(ui::CollectionView&) { return std::nullopt; }
    virtual std::optional<ui::EdgeInsets> insets(ui::CollectionView&) { return std::nullopt; }
    virtual std::optional<ui::Float> spacing(ui::CollectionView&) { return std::nullopt; }
    /// (minimum visible, capacity).
    virtual std::optional<std::pair<long, long>> rangeOfVisibleActions(ui::CollectionView&) { return std::nullopt; }
};

/// The row of action buttons of an order's details. It runs nothing: a tap is told to the
/// delegate, and no item ever stays selected. It does not mirror for right-to-left languages.
class ActionsView : public ui::View,
                    public ui::CollectionViewDataSource,
                    public ui::CollectionViewDelegate,
                    public ActionsViewItemSizeAndSpacingLayoutDelegate {
public:
    static constexpr const char* actionCellIdentifier = "actionCell";
    static constexpr const char* imageWithBottomTextIdentifier = "imageWithBottomText";

    ActionsView();
    explicit ActionsView(const ui::Rect& frame);
    const char* typeName() const override { return "ActionsView"; }

    std::shared_ptr<ui::CollectionView> collectionView;
    /// Held weakly (the owner holds the strip).
    ActionsViewDelegate* delegate = nullptr;
    ActionsViewDataSource* dataSource() const { return dataSource_; }
    /// Reloads the strip.
    void setDataSource(ActionsViewDataSource* source);

    virtual void registerCollectionViewNibs();
    virtual void setupCollectionView();

    long numberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    bool shouldSelectItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<std::pair<long, long>> rangeOfVisibleActions(ui::CollectionView&) override { return std::pair{1L, 4L}; }

    void layoutSubviews() override;

private:
    /// Each title under a picture at the size the longest of them shrinks to: a row of captions
    /// reads in one size.
    void evenTitles();

    ActionsViewDataSource* dataSource_ = nullptr;
};

}  // namespace kartova
