#pragma once

#include "kartova/media/assetpicker/MediaProvider.hpp"
#include "media/Authorization.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace kartova {

using MediaList = std::vector<std::shared_ptr<MediaProvider>>;

/// The asset strip's door to the photo library: asks for access (and reports the answer), and
/// fetches the newest media. Keeps no state; copies are interchangeable.
class PPAssetManager {
public:
    /// Asks for access, reports the answer as a "photo_library" permission report, then calls
    /// `completion` once with the status, on the main queue.
    void requestAuthorization(std::function<void(media::AuthorizationStatus)> completion) const;

    /// The newest offset + count media (images only when asked), newest first, once on the main
    /// queue. A medium whose data cannot be had keeps the theme's placeholder picture at its
    /// place. Without access the empty list comes at once, before this returns; a limited grant
    /// counts as access to the media it allows. An empty library answers with the empty list.
    void getAssets(int offset, int count, bool imagesOnly, std::function<void(MediaList)> completion) const;
};

/// "approved" for an authorised answer, "denied" for any other.
const char* permissionResultText(media::AuthorizationStatus status);

}  // namespace kartova
