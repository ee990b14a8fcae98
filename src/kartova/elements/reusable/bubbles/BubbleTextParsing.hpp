#pragma once

#include <string>
#include <utility>

namespace kartova {

/// The shelf customization layer's say over text bubbles: a shelf layer that derives from this
/// may rewrite the two texts before the text cell shows them.
class BubbleTextParsing {
public:
    virtual ~BubbleTextParsing() = default;
    /// (top, bottom) as shown; both unchanged by default.
    virtual std::pair<std::string, std::string> parseTextForBubble(const std::string& topText,
                                                                   const std::string& bottomText) const {
        return {topText, bottomText};
    }
};

}  // namespace kartova
