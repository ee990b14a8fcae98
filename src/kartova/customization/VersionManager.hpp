#pragma once

namespace kartova {

/// Subscribes the application-wide version topic that the platform configuration names.
class VersionManager {
public:
    virtual ~VersionManager() = default;
    /// Subscribes the topic at "mandatory.topic" of the "Platform" store unless it is blank; no
    /// record is kept, so every saved configuration subscribes again.
    virtual void subscribeToTopic();
};

}  // namespace kartova
