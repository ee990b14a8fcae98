#include "ui/core/Font.hpp"

namespace kartova::ui {

double fontWeightValue(FontWeight weight) {
    switch (weight) {
        case FontWeight::ultraLight: return -0.8;
        case FontWeight::thin: return -0.6;
        case FontWeight::light: return -0.4;
        case FontWeight::regular: return 0.0;
        case FontWeight::medium: return 0.23;
        case FontWeight::semibold: return 0.3;
        case FontWeight::bold: return 0.4;
        case FontWeight::heavy: return 0.56;
        case FontWeight::black: return 0.62;
    }
    return 0.0;
}

const char* toString(FontWeight weight) {
    switch (weight) {
        case FontWeight::ultraLight: return "ultraLight";
        case FontWeight::thin: return "thin";
        case FontWeight::light: return "light";
        case FontWeight::regular: return "regular";
        case FontWeight::medium: return "medium";
        case FontWeight::semibold: return "semibold";
        case FontWeight::bold: return "bold";
        case FontWeight::heavy: return "heavy";
        case FontWeight::black: return "black";
    }
    return "regular";
}

}  // namespace kartova::ui
