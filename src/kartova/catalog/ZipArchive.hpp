#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace kartova {

/// How much an archive may unpack to. Catalogue files reach about 100 MiB (the size past which
/// they are compacted); the defaults allow about four times that while keeping a small hostile
/// archive (hundreds of MiB of zeros in a few hundred KiB) from filling the volume.
struct UnzipLimits {
    std::uint64_t maxEntryBytes = std::uint64_t{384} << 20;
    std::uint64_t maxTotalBytes = std::uint64_t{448} << 20;
};

/// Extracts every entry of the zip archive `archive` into `folder`, replacing the folder's
/// files and folders of the same names. All or nothing: on any failure the folder holds what
/// it held before. Throws std::runtime_error for an unreadable, truncated or damaged archive
/// (an entry shorter or longer than it declares), for an entry whose path is absolute or
/// climbs out of `folder`, and for one that unpacks to more than `limits` allow or than the
/// volume has free.
void unzipArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                  const std::function<void(double)>& progress, const UnzipLimits& limits = {});

}  // namespace kartova
