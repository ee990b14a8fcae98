#pragma once

// The product image size that `automatic` resolved to (Utilities::imageSize()), kept for the
// process until a cache clearing forgets it.
namespace kartova::ImageSizeCache {

/// Forgets the plain images' size; the next address chooses it again from the screen's scale.
void resetImageSize();

}  // namespace kartova::ImageSizeCache
