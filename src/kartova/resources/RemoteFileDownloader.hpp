#pragma once

#include "kartova/resources/RMUtilities.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kartova::net {
class Session;
}

namespace kartova {

/// Fetches one remote file into a documents subfolder. A file is replaced only by a complete
/// 2xx answer, written beside it and renamed over it; a failed download leaves the old copy.
/// Completions run on a background queue. Thread-safe.
class RemoteFileDownloader {
public:
    /// success, path of the written file, description of the failure ("" when none).
    using DownloadCompletion = std::function<void(bool success, std::optional<std::string> path, std::string error)>;
    /// As above plus the file name, reported on failure too so the caller can use the old copy.
    using PathCompletion = std::function<void(bool success, std::optional<std::string> path,
                                              std::optional<std::string> fileName, std::string error)>;
    /// Accepts or refuses a downloaded body before it replaces the file.
    using BodyCheck = std::function<bool(std::string_view body)>;

    RemoteFileDownloader();
    ~RemoteFileDownloader();
    RemoteFileDownloader(const RemoteFileDownloader&) = delete;
    RemoteFileDownloader& operator=(const RemoteFileDownloader&) = delete;

    static RemoteFileDownloader& shared();

    ResourceDirectories defaultFolder = ResourceDirectories::other;

    /// Downloads a theme or language document (`urlString` + "?<seconds>", up to 6 attempts)
    /// into `folder` under `customName` or the address's last path component. Only a body that
    /// parses as a JSON object replaces the file. An address that does not parse, or whose last
    /// component is no safe file name, reports (false, none, none).
    void getFilePath(ResourceDirectories folder, const std::string& urlString,
                     const std::optional<std::string>& customName, PathCompletion completion);

    /// One download with `retryCount` more attempts after transport failures (none after an
    /// answer outside 2xx, nor after the transfer was cancelled). `check`, when given, must accept the body.
    void downloadFile(const std::filesystem::path& folder, const std::string& urlString,
                      const std::optional<std::string>& customName, int retryCount, DownloadCompletion completion,
                      BodyCheck check = {});

    /// The recorded download time of an address (its query ignored), none when never downloaded.
    std::optional<double> getFileTimestamp(std::string_view urlString) const;
    void saveDownloadedDate(std::string_view url) const;

    /// Asks the server with HEAD whether its Last-Modified is later than `localTimestamp`.
    void wasTheFileModified(double localTimestamp, const std::string& url, std::function<void(bool)> completion);
    /// "Wed, 21 Oct 2015 07:28:00 GMT" as seconds since 1970.
    static std::optional<double> getTimestampFromLastModified(std::string_view lastModified);

    /// The last path component of an address, without query or fragment; none when the text is
    /// no http(s) address or the component is no safe file name.
    static std::optional<std::string> getFilenameFrom(std::string_view urlString);

private:
    std::unique_ptr<net::Session> session_;
};

}  // namespace kartova
