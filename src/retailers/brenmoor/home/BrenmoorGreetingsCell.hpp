#pragma once

#include "foundation/NotificationCenter.hpp"
#include "kartova/home/cells/KovaPromoCell.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <string>

namespace kartova {

/// The welcome line of Brenmoor's home page: a round avatar beside "Hello <first name>, ..."
/// (the part before the first comma in the bold font) for a signed-in shopper, or the anonymous
/// greeting and picture. A tap takes a signed-in shopper to the profile. Main thread only.
class BrenmoorGreetingsCell : public KovaGreetingsCell {
public:
    static constexpr const char* kNibName = "BrenmoorGreetingsCell";
    /// Room the greeting gets beyond its drawn width.
    static constexpr double kTextWidthPadding = 8;

    BrenmoorGreetingsCell();
    ~BrenmoorGreetingsCell() override;
    const char* typeName() const override { return "BrenmoorGreetingsCell"; }

    /// The cell as its nib lays it out, awakened.
    static void registerNib(ui::ScreenRegistry& registry);

    void awakeFromNib() override;
    void layoutSubviews() override;
    /// Keeps the greeting section's settings (none for other settings) and draws the greeting
    /// and avatar of the current user.
    void setupCell(const std::shared_ptr<SectionSettings>& settings) override;
    /// A signed-in shopper's tap on a configured cell: the strip item click, then the action
    /// provider's road to the profile.
    void didTapOnSection() override;
    /// Draws the texts again in the new language; the section's settings are forgotten until
    /// the page configures the cell again.
    void updateLanguage();

    /// The whole text in the greeting's font and colour; a signed-in greeting's part before a
    /// first comma (not at its start) in the bold font. Sets `textLabelWidth`.
    ui::AttributedString setAttributedString(const std::string& text, bool anonymous);

    std::shared_ptr<ui::ImageView> avatarImageView;
    std::shared_ptr<ui::Label> greetingsTextLabel;
    /// The greeting label's width: the drawn text's width plus `kTextWidthPadding`.
    double textLabelWidth = 0;
    const std::shared_ptr<HPGreetingsSectionSettings>& greetingsSection() const { return greetingsSection_; }

private:
    void setupAvatarImageView();

    std::shared_ptr<HPGreetingsSectionSettings> greetingsSection_;
    foundation::NotificationObserver languageObserver_;
};

}  // namespace kartova
