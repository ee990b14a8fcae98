#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kartova {

enum class ImagePickerActionStyle { defaultStyle, cancel };

/// A button of the image picker sheet: its title while nothing is selected, its title for a
/// number of selected assets, and what a tap does in either case.
class ImagePickerAction {
public:
    using Handler = std::function<void(ImagePickerAction&)>;
    using SecondaryHandler = std::function<void(ImagePickerAction&, long numberOfSelectedAssets)>;
    using SecondaryTitle = std::function<std::string(long numberOfSelectedAssets)>;

    /// A cancel button: the same title whatever is selected, no handlers.
    explicit ImagePickerAction(std::string cancelTitle);
    /// Without a secondary title the title stays the same while assets are selected.
    ImagePickerAction(std::string title, SecondaryTitle secondaryTitle, ImagePickerActionStyle style, Handler handler,
                      SecondaryHandler secondaryHandler = nullptr);

    static std::shared_ptr<ImagePickerAction> make(std::string title, SecondaryTitle secondaryTitle,
                                                   ImagePickerActionStyle style, Handler handler,
                                                   SecondaryHandler secondaryHandler = nullptr) {
        return std::make_shared<ImagePickerAction>(std::move(title), std::move(secondaryTitle), style, std::move(handler),
                                                   std::move(secondaryHandler));
    }

    const std::string& title() const { return title_; }
    std::string secondaryTitle(long numberOfSelectedAssets) const;
    ImagePickerActionStyle style() const { return style_; }
    /// The title for that many selected assets.
    std::string titleFor(long numberOfSelectedAssets) const;

    /// The handler while nothing is selected, else the secondary handler with the count; an
    /// action without the matching handler does nothing.
    void handle(long numberOfSelectedAssets);

private:
    std::string title_;
    SecondaryTitle secondaryTitle_;
    ImagePickerActionStyle style_;
    Handler handler_;
    SecondaryHandler secondaryHandler_;
};

}  // namespace kartova
