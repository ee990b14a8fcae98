#pragma once

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

namespace kartova {

/// A picture badge: a bundled image by name, a remote address, a ready image or a theme image
/// key, in that order of preference.
class ImageBubble : public KovaBubble {
public:
    ImageBubble(std::optional<std::string> imageName, std::optional<std::string> imageURL, bool isPromoBubble,
                std::shared_ptr<const ui::Image> image, std::optional<std::string> imageStringTheme,
                ui::Color backgroundColor, std::string tintColorStringTheme);
    ImageBubble(std::optional<std::string> imageName, std::optional<std::string> imageURL, ui::Color borderColor,
                double borderWidth, double roundnessScale, bool isPromoBubble, std::shared_ptr<const ui::Image> image,
                std::optional<std::string> imageStringTheme, ui::Color backgroundColor,
                std::string tintColorStringTheme);

    const bool isPromoBubble;
    const std::optional<std::string> imageName;
    const std::optional<std::string> imageURL;
    const std::shared_ptr<const ui::Image> image;
    /// Theme image key path.
    const std::optional<std::string> imageStringTheme;
    const ui::Color backgroundColor;
    /// Theme colour key path of the picture's tint; empty for none.
    const std::string tintColorStringTheme;
};

/// The product has a 360-degree panorama.
class PanoramicBubble : public ImageBubble {
public:
    using ImageBubble::ImageBubble;
};

/// One promotion of the product, drawn from the promotion's icon address.
class PromoBubble : public ImageBubble {
public:
    explicit PromoBubble(Promotion promotion);

    Promotion promotion;
};

/// Picture badges built from a bundled name, a theme image key or a ready image.
class DigitalTicketBubble : public ImageBubble {
public:
    DigitalTicketBubble(const std::string& imageName, std::string tintColorStringTheme, ui::Color backgroundColor);
    DigitalTicketBubble(std::optional<std::string> imageStringTheme, ui::Color backgroundColor,
                        std::string tintColorStringTheme);
    DigitalTicketBubble(std::shared_ptr<const ui::Image> image, ui::Color backgroundColor,
                        std::string tintColorStringTheme);
};

class MedicineBubble : public ImageBubble {
public:
    MedicineBubble(const std::string& imageName, std::string tintColorStringTheme, ui::Color backgroundColor);
    MedicineBubble(std::optional<std::string> imageStringTheme, ui::Color backgroundColor,
                   std::string tintColorStringTheme);
    MedicineBubble(std::shared_ptr<const ui::Image> image, ui::Color backgroundColor,
                   std::string tintColorStringTheme);
};

}  // namespace kartova
