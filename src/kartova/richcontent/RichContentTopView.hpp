#pragma once

#include "kartova/shelfparts/search/VoiceManager.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova {

class MarqueeLabel;

/// What the top bar asks of the pager.
class RichContentTopViewDelegate {
public:
    virtual ~RichContentTopViewDelegate() = default;
    virtual void didTapOnShare() = 0;
    virtual void didTapOnOpenClose() = 0;
    virtual void showToast(const std::string& text, const ui::Color& color) = 0;
    virtual void richContentScrollToIndex(int index) = 0;
    virtual void closeRichContent() = 0;
};

/// The bar over the rich content pages: back, microphone (or share in its place), the focused
/// content's scrolling title, maximise/minimise and close. A voice command finds a content by
/// its spoken title. Build bars with create(), which runs the (overridable) set-up. Main thread.
class RichContentTopView : public ui::View {
public:
    static constexpr double kHeight = 44;

    /// A working bar: 44 points high at the origin, the width of `frame`, then setupUI().
    template <typename T = RichContentTopView>
    static std::shared_ptr<T> create(const ui::Rect& frame) {
        auto bar = std::make_shared<T>(frame);
        bar->setupUI();
        return bar;
    }

    explicit RichContentTopView(const ui::Rect& frame);
    ~RichContentTopView() override;
    const char* typeName() const override { return "RichContentTopView"; }

    std::shared_ptr<MarqueeLabel> titleLabel;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> maximizeMinimizeButton;
    std::shared_ptr<ui::Button> microphoneButton;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> closeButton;
    bool microphoneButtonIsAnimating = false;
    /// The pager (held weakly: the pager holds its bar).
    std::weak_ptr<RichContentTopViewDelegate> delegate;
    std::shared_ptr<VoiceManager> speechRecognitonManager;

    virtual void setupUI();
    virtual void setupTopViewUI();
    virtual void suscribeToBackButtonNotification();
    virtual void initBackButton();
    virtual void backAction();
    virtual void initMicrophoneButton();
    virtual void microphoneAction();
    virtual void initShareButton();
    virtual void shareRichContent();
    virtual void initCloseButton();
    virtual void closeButtonAction();
    virtual void initMaximizeMinimizeButton();
    virtual void tapForFullOpen();
    virtual void initTitleLabel();
    virtual void updateBackButton(const foundation::Notification& notification);
    virtual void changeImageToMaximize();
    virtual void changeImageToMinimize();
    virtual void microphoneSwitchToShare();
    virtual void shareSwitchToMicrophone();
    virtual void hideMaximizeButton();
    virtual void showMaximizeButton();

    virtual void initVoiceRecognitionManager();
    virtual void stopRecognizing();
    virtual void startMicrophoneButtonAnimation();
    virtual void stopMicrophoneButtonAnimation();
    // The voice manager's reports.
    virtual void speechKitDidStop() {}
    virtual void speechKitDetected(const std::string& words, bool forceShelf);
    virtual void speechKitActivateAnimation();
    virtual void speechKitDeactivateAnimation();
    virtual void speechKitPollVolume(double /*volumeLevel*/) {}
    virtual void showAlert();
    /// Finds a content by its title in the words (format characters removed) and has the pager
    /// go there, with a toast either way.
    virtual void detectRichContent(const std::string& words);
    virtual void likeUnlikeContent(std::int64_t contentId);
    virtual void didLikeContent() {}
    virtual void didUnlikeContent() {}

    /// Puts the controls that hang off the bar's width back in place when a host gives the bar
    /// another width.
    void layoutSubviews() override;
    virtual void layoutForWidth(double width);

    void updateLikeUI();
    /// The focused content's title, shown at full opacity; nothing when it is already shown.
    void updateTitle();

protected:
    /// A button as the bar's buttons are: clear, aspect-fit, its action on touch-up-inside.
    std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const char* imageKey, void (RichContentTopView::*action)());
    /// The title's x (the microphone's max x + 8).
    double titleInset() const;
    /// Where a frame laid out from the left edge goes in the language's way: mirrored across
    /// the bar's width in a right-to-left language.
    ui::Rect readingFrame(const ui::Rect& fromLeft) const;
    /// The microphone-refused alert over the window's topmost screen.
    static void presentMicrophoneRefusedAlert(bool declineCancels);

    double builtWidth_ = 0;

private:
    class VoiceListener;
    std::shared_ptr<VoiceListener> voiceListener_;
    foundation::NotificationObserver backButtonObserver_;
};

}  // namespace kartova
