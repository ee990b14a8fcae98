#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>

namespace kartova {

class PreviewCollectionView;

/// Which corners of a sheet row are rounded, and by how much.
struct RoundedCorner {
    enum class Kind { all, top, bottom, none };
    Kind kind = Kind::none;
    double radius = 0;

    static RoundedCorner all(double r) { return {Kind::all, r}; }
    static RoundedCorner top(double r) { return {Kind::top, r}; }
    static RoundedCorner bottom(double r) { return {Kind::bottom, r}; }
    static RoundedCorner none() { return {}; }
    friend bool operator==(const RoundedCorner&, const RoundedCorner&) = default;
};

/// A row of the image picker sheet: it paints only its bounds inset by backgroundInsets, with
/// the chosen corners rounded (everything it draws is clipped to that), an optional separator
/// line at its bottom, and a background that changes while highlighted.
class SheetCollectionViewCell : public ui::CollectionViewCell {
public:
    SheetCollectionViewCell();
    const char* typeName() const override { return "SheetCollectionViewCell"; }

    const ui::EdgeInsets& backgroundInsets() const { return backgroundInsets_; }
    void setBackgroundInsets(ui::EdgeInsets insets);
    const RoundedCorner& roundedCorners() const { return roundedCorners_; }
    void setRoundedCorners(RoundedCorner corners);
    bool separatorVisible() const { return separatorVisible_; }
    void setSeparatorVisible(bool visible);
    const ui::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(ui::Color color);
    double separatorHeight() const { return separatorHeight_; }
    void setSeparatorHeight(double height) { separatorHeight_ = height; }
    ui::View* separatorView() const { return separatorView_.get(); }
    void setHighlightedBackgroundColor(ui::Color color);
    void setNormalBackgroundColor(ui::Color color);

    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

    /// The painted rectangle: the bounds less the insets.
    ui::Rect paintedRect() const;

private:
    void reloadMask();
    void reloadSeparator();
    void reloadBackground();

    ui::EdgeInsets backgroundInsets_;
    RoundedCorner roundedCorners_;
    bool separatorVisible_ = false;
    ui::Color separatorColor_ = ui::Color::black();
    double separatorHeight_ = 1;
    std::shared_ptr<ui::View> separatorView_;
    ui::Color highlightedBackgroundColor_ = ui::Color::clear();
    ui::Color normalBackgroundColor_ = ui::Color::clear();
};

class SheetActionCollectionViewCell;

/// The action row's title: a change of its text reaches the row at once.
class SheetTitleLabel final : public ui::Label {
public:
    explicit SheetTitleLabel(SheetActionCollectionViewCell& row) : row_(row) {}
    const char* typeName() const override { return "SheetTitleLabel"; }
    void setText(std::string text) override;

private:
    SheetActionCollectionViewCell& row_;
};

/// An action row: one title, centred in the painted rectangle, in the row's tint colour.
class SheetActionCollectionViewCell final : public SheetCollectionViewCell {
public:
    const char* typeName() const override { return "SheetActionCollectionViewCell"; }
    ui::Label& textLabel();
    void tintColorDidChange() override;
    void layoutSubviews() override;

private:
    friend class SheetTitleLabel;
    void titleDidChange();
    std::shared_ptr<SheetTitleLabel> label_;
};

/// The preview row: hosts the sheet's preview strip.
class SheetPreviewCollectionViewCell final : public SheetCollectionViewCell {
public:
    const char* typeName() const override { return "SheetPreviewCollectionViewCell"; }
    const std::shared_ptr<PreviewCollectionView>& collectionView() const { return collectionView_; }
    /// The strip leaves whatever held it and moves here.
    void setCollectionView(std::shared_ptr<PreviewCollectionView> strip);
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<PreviewCollectionView> collectionView_;
};

}  // namespace kartova
