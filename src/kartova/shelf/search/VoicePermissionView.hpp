#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

class LoadingButton;

/// Told when both voice permissions have just been granted.
class VoicePermissionDelegate {
public:
    virtual ~VoicePermissionDelegate() = default;
    virtual void didPressShelfVoiceButton() = 0;
};

/// The explanation shown as a banner before the platform asks for the microphone and speech
/// permissions. Accept asks for both; when both are granted voice search starts through the
/// delegate. Any refusal, cancel, the arrow or a tap on the view hides the banner. Main thread.
class VoicePermissionView : public ui::View {
public:
    /// The banner as its nib lays it out ("VoicePermissionView").
    static std::shared_ptr<VoicePermissionView> loadFromNib();
    VoicePermissionView();
    const char* typeName() const override { return "VoicePermissionView"; }

    void awakeFromNib() override;

    void acceptButtonPressed();
    void cancelButtonPressed();
    void arrowImageTapped();
    void mainViewTapped();

    std::shared_ptr<ui::ImageView> microphoneImage;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<LoadingButton> acceptButton;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::ImageView> arrowImage;
    std::weak_ptr<VoicePermissionDelegate> delegate;

private:
    void setupTitle();
    void setupAcceptButton();
    void setupCancelButton();
    void setupArrowImage();
    void requestVoicePermission();
    void hideBanner();
};

}  // namespace kartova
