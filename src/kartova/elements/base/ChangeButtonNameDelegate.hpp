#pragma once

#include <memory>
#include <string>

namespace kartova {

/// A popup's host retitles its buttons through this (the popup container, the screen that holds
/// the popup).
class ChangeButtonNameDelegate {
public:
    virtual ~ChangeButtonNameDelegate() = default;
    virtual void changeOkButtonTitle(const std::string& /*text*/) {}
    virtual void changeCancelButtonTitle(const std::string& /*text*/) {}
};

/// Content of a popup container that retitles the container's buttons: the container hands itself
/// over when it shows the content.
class RetitlesHostButtons {
public:
    virtual ~RetitlesHostButtons() = default;
    /// Not owned: the host that shows the content.
    std::weak_ptr<ChangeButtonNameDelegate> changeButtonNameDelegate;
};

}  // namespace kartova
