#pragma once

#include "kartova/slots/SlotInterfaces.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// Brenmoor's product panels: nutritional names lose their reference quantity ("... per 100 g"),
/// which the panel's rows already say. Keeps no state; main thread.
class BrenmoorProductInfoCustomizationLayer : public DefaultProductInfoCustomizationLayer {
public:
    /// A space, the Hebrew lamed and a hyphen-minus: "per", as in "per 100 g" (" ל-100 גרם").
    static constexpr std::string_view kPerMarker = " \u05DC-";

    /// The text before the first per-marker; none when the text has no marker.
    static std::optional<std::string> textBeforePerMarker(std::string_view text);

    /// With the marker, the part before its first occurrence without the spaces around it (the
    /// words inside keep theirs: "Saturated fat ל-100 g" reads "Saturated fat"); without the
    /// marker the name as it is.
    std::string parseText(const std::string& nutritionalName) const override;
};

}  // namespace kartova
