#pragma once

#include <string>

namespace kartova::ui {

/// Font weights with the toolkit's numeric values (regular is 0, bold 0.4).
enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

double fontWeightValue(FontWeight weight);
const char* toString(FontWeight weight);

/// A font by description: which family, how big, how heavy. Text metrics come with the text
/// layer of the view layer; this value only says what to draw with.
struct Font {
    /// The family the system font stands for.
    static constexpr const char* kSystemFamily = ".SystemFont";

    std::string family = kSystemFamily;
    double pointSize = 17;
    FontWeight weight = FontWeight::regular;
    bool italic = false;

    static Font system(double size, FontWeight weight = FontWeight::regular) {
        return {kSystemFamily, size, weight, false};
    }
    static Font boldSystem(double size) { return system(size, FontWeight::bold); }
    static Font italicSystem(double size) { return {kSystemFamily, size, FontWeight::regular, true}; }
    /// A named font ("Family-Bold" style names keep their family text as given).
    static Font named(std::string name, double size) { return {std::move(name), size, FontWeight::regular, false}; }

    bool isSystem() const { return family == kSystemFamily; }
    Font withSize(double size) const {
        Font f = *this;
        f.pointSize = size;
        return f;
    }
    Font withWeight(FontWeight w) const {
        Font f = *this;
        f.weight = w;
        return f;
    }

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace kartova::ui
