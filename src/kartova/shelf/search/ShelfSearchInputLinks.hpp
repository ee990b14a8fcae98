#pragma once

#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/shelf/search/VoicePermissionView.hpp"

#include "ui/text/TextField.hpp"

#include <memory>
#include <string>

namespace kartova {

class ShelfViewController;

/// The shelf's answers to its search field, its barcode reader, its voice manager and the
/// microphone prompt: each
/// callback goes to the screen's own operation while the screen lives.
class ShelfSearchInputLinks final : public ui::TextFieldDelegate,
                                    public BarcodeDelegate,
                                    public VoiceManagerDelegate,
                                    public VoicePermissionDelegate {
public:
    explicit ShelfSearchInputLinks(std::weak_ptr<ShelfViewController> shelf) : shelf_(std::move(shelf)) {}

    // Search field.
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    // Barcode reader.
    void didDetectCode(const std::string& code) override;
    // Voice manager.
    void speechKitDidStop() override;
    void speechKitDetected(const std::string& words, bool forceShelf) override;
    void speechKitActivateAnimation() override;
    void speechKitDeactivateAnimation() override;
    void speechKitPollVolume(double volumeLevel) override;
    void showAlert() override;
    // Permission prompt.
    void didPressShelfVoiceButton() override;

private:
    std::shared_ptr<ShelfViewController> shelf() const { return shelf_.lock(); }
    std::weak_ptr<ShelfViewController> shelf_;
};

}  // namespace kartova
