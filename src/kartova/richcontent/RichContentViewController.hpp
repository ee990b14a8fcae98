#pragma once

#include "kartova/storage/catalog/Content.hpp"

#include "ui/controllers/ViewController.hpp"

#include <optional>

namespace kartova {

/// The rich-content pages over the shelf. Only what the shelf asks of it so far: the content now
/// shown and pausing its videos; the pages themselves come with the rich-content subsystem.
class RichContentViewController : public ui::ViewController {
public:
    const char* typeName() const override { return "RichContentViewController"; }
    /// The content of the page now shown, when it is a content.
    std::optional<Content> currentRichObject;
    void pauseVideos() {}
};

}  // namespace kartova
