#include "retailers/brenmoor/splash/BrenmoorSplashCustomizationLayer.hpp"

#include "kartova/util/Utilities.hpp"

namespace kartova {

ui::AttributedString BrenmoorSplashCustomizationLayer::textForErrorMessage() const {
    // 42 UTF-16 units, starting with a blank; the question (the last 10) is underlined.
    ui::AttributedString text(" נראה שמשהו השתבש במהלך הטעינה. שננסה שוב?");
    ui::TextAttributes underline;
    underline.underlineStyle = ui::UnderlineStyle::single;
    text.addAttributes(underline, ui::TextRange{32, 10});
    return text;
}

std::shared_ptr<const ui::Image> BrenmoorSplashCustomizationLayer::imageForErrorMessage() const {
    return Utilities::getImage("problemImage");
}

}  // namespace kartova
