#pragma once

#include "kartova/richcontent/RichContentCustomizationLayer.hpp"
#include "kartova/richcontent/RichContentTopView.hpp"

namespace kartova {

/// Brenmoor's bar over the rich content pages: close on the leading side, back and microphone
/// on the trailing side and the scrolling title between them; no share and no maximise button.
/// Its voice command finds a content by its spoken title. Main thread.
class BrenmoorRichContentTopView : public RichContentTopView {
public:
    using RichContentTopView::RichContentTopView;
    const char* typeName() const override { return "BrenmoorRichContentTopView"; }

    /// Declared for a like control this variant does not show: nothing makes it.
    std::shared_ptr<ui::Button> likeButton;

    void setupUI() override;
    void initBackButton() override;
    void initMicrophoneButton() override;
    void initCloseButton() override;
    /// Starts listening, then marks the microphone busy (the press pulse runs in between).
    void microphoneAction() override;
    void initTitleLabel() override;
    void updateBackButton(const foundation::Notification& notification) override;
    void layoutForWidth(double width) override;
    void changeImageToMaximize() override {}
    void changeImageToMinimize() override {}
    void hideMaximizeButton() override {}
    void showMaximizeButton() override {}
    void speechKitPollVolume(double /*volumeLevel*/) override {}
    void showAlert() override;
    void detectRichContent(const std::string& words) override;
    void startMicrophoneButtonAnimation() override;
    void stopMicrophoneButtonAnimation() override;
    /// Likes or unlikes the focused content.
    void likeAction();
    void didLikeContent() override;
    void didUnlikeContent() override;

private:
    void setIdentifier(ui::View& view, std::string_view identifier);
};

/// Brenmoor's rich content views: its own top bar, the default pages.
class BrenmoorRichContentCustomizationLayer : public DefaultRichContentCustomizationLayer {
public:
    std::shared_ptr<RichContentTopView> initRichContentTopView(const ui::Rect& frame) override;
};

}  // namespace kartova
