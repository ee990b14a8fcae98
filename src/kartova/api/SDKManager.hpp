#pragma once

namespace kartova {

/// Hands the screen back to the host: tells the session's delegate the flow finished, makes the
/// host's window key again and forgets it.
class SDKManager {
public:
    static void finishKVFlow();
};

}  // namespace kartova
