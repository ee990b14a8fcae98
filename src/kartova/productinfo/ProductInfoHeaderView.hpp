#pragma once

#include "kartova/productinfo/ProductInfoSections.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionViewCore.hpp"

#include <memory>
#include <string>

namespace kartova {

/// The header of a drawer section: an optional tinted image and a title, mirrored in a
/// right-to-left language.
class ProductInfoHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* kNibName = "ProductInfoHeaderView";
    const char* typeName() const override { return "ProductInfoHeaderView"; }

    /// Binds the title's font and colour to the theme and hides the image.
    void awakeFromNib() override;
    void layoutSubviews() override;
    /// A fixed section's header: its localised title, no image.
    void setData(ProductInfoSections section);
    /// An attribute group's header: the "MetaData.AttributesTitles." text of `title` (else
    /// `title` itself) and the image when there is one.
    void setDataFromMetadata(const std::string& title, std::shared_ptr<const ui::Image> image);
    /// "headerView_" + title outside store builds; the label in every build.
    void setAccessibilityIdentifierFor(const std::string& title);

    std::weak_ptr<ui::StackView> mainStackView;
    std::weak_ptr<ui::ImageView> headerImageView;
    std::weak_ptr<ui::Label> title;

private:
    void setDirection();
    std::shared_ptr<ui::StackView> stack_;
};

void registerProductInfoHeaderNib(ui::ScreenRegistry& registry);

}  // namespace kartova
