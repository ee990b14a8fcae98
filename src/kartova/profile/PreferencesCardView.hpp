#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The preferences' small bottom card: a rounded card with a soft shadow and a picture centred
/// in it at 1 / 1.35 of the card's size. It restyles itself when made and at every layout pass
/// (so a new size re-centres the picture). Main thread only.
class PreferencesCardView : public ui::View {
public:
    static constexpr double kImageShrink = 1.35;

    PreferencesCardView();
    explicit PreferencesCardView(const ui::Rect& frame);
    const char* typeName() const override { return "PreferencesCardView"; }

    /// Made by the first styling; later ones only place it.
    std::shared_ptr<ui::ImageView> cardImage;
    ui::Color cardColor = ui::Color::white();

    void layoutSubviews() override;
    void initCardImageView();
    void initCardStyle();
};

}  // namespace kartova
