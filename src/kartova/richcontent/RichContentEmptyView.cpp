#include "kartova/richcontent/RichContentEmptyView.hpp"

#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include "ui/controls/ImageView.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

constexpr double kRichEmptySpacerHeight = 10;
constexpr double kRichEmptyStackSpacing = 2;

void richEmptySetupLabel(ui::Label& label, const char* textKey, const char* fontKey, int lines) {
    label.setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_text(label, std::string(textKey));
    ThemeBindings::set_font(label, std::string(fontKey));
    ThemeBindings::set_textColor(label, std::string(keys::theme::RichContent::EmptyView::textColor));
    label.setAdjustsFontSizeToFitWidth(true);
    label.setNumberOfLines(lines);
}

}  // namespace

RichContentEmptyView::RichContentEmptyView(const ui::Rect& frame) : ui::View(frame) { setupUI(); }

void RichContentEmptyView::setupUI() {
    mainStackView_ = ui::View::make<ui::StackView>();
    mainStackView_->setSpacing(kRichEmptyStackSpacing);
    mainStackView_->setAxis(ui::LayoutConstraintAxis::vertical);
    addSubview(mainStackView_);
    mainStackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({mainStackView_->widthAnchor().constraintEqualToConstant(widthTotal),
                                    mainStackView_->heightAnchor().constraintEqualTo(heightAnchor(), heightPercentage),
                                    mainStackView_->centerXAnchor().constraintEqualTo(centerXAnchor()),
                                    mainStackView_->centerYAnchor().constraintEqualTo(centerYAnchor())});

    imageView_ = ui::View::make<ui::ImageView>();
    ThemeBindings::set_image(*imageView_, std::string(keys::theme::RichContent::EmptyView::image));
    imageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    mainStackView_->addArrangedSubview(imageView_);

    auto spacer = ui::View::make<ui::View>(ui::Rect{0, 0, 0, kRichEmptySpacerHeight});
    spacer->heightAnchor().constraintEqualToConstant(kRichEmptySpacerHeight)->setActive(true);
    mainStackView_->addArrangedSubview(spacer);

    titleLabel_ = ui::View::make<ui::Label>();
    richEmptySetupLabel(*titleLabel_, keys::text::RichContent::EmptyView::titleText, keys::theme::RichContent::EmptyView::titleFont, 1);
    mainStackView_->addArrangedSubview(titleLabel_);

    subtitleLabel_ = ui::View::make<ui::Label>();
    richEmptySetupLabel(*subtitleLabel_, keys::text::RichContent::EmptyView::subtitleText,
                        keys::theme::RichContent::EmptyView::subtitleFont, 2);
    mainStackView_->addArrangedSubview(subtitleLabel_);
}

}  // namespace kartova
