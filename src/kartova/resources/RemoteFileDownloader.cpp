#include "kartova/resources/RemoteFileDownloader.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/resources/ResourceLog.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/PrecachedData.hpp"
#include "kartova/util/FileContents.hpp"
#include "net/NetError.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace kartova {

namespace {

constexpr std::string_view kDownloadedDatePrefix = "DownloadedDateFor=";

std::string_view withoutQuery(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

double secondsSince1970() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool isSafeFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

dispatch::DispatchQueue& callbackQueue() { return dispatch::DispatchQueue::global(dispatch::QoS::userInitiated); }

std::atomic<std::uint64_t> temporaryCounter{0};

}  // namespace

RemoteFileDownloader::RemoteFileDownloader() {
    net::SessionConfiguration configuration;
    configuration.cacheMemoryCapacity = 0;  // documents are fetched anew every time
    session_ = std::make_unique<net::Session>(std::move(configuration));
}

RemoteFileDownloader::~RemoteFileDownloader() = default;

RemoteFileDownloader& RemoteFileDownloader::shared() {
    static RemoteFileDownloader instance;
    return instance;
}

std::optional<std::string> RemoteFileDownloader::getFilenameFrom(std::string_view urlString) {
    const auto scheme = urlString.find("://");
    if (scheme == std::string_view::npos) return std::nullopt;
    const auto protocol = urlString.substr(0, scheme);
    if (protocol != "http" && protocol != "https") return std::nullopt;
    const auto rest = withoutQuery(urlString.substr(scheme + 3));
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;  // no host or no path
    const auto name = rest.substr(rest.rfind('/') + 1);
    if (!isSafeFileName(name)) return std::nullopt;
    return std::string(name);
}

void RemoteFileDownloader::getFilePath(ResourceDirectories folder, const std::string& urlString,
                                       const std::optional<std::string>& customName, PathCompletion completion) {
    const auto fileName = customName ? std::optional<std::string>(*customName) : getFilenameFrom(urlString);
    if (!fileName || !isSafeFileName(*fileName) || !getFilenameFrom(urlString)) {
        completion(false, std::nullopt, std::nullopt, {});
        return;
    }
    const auto seconds = static_cast<long long>(secondsSince1970());
    // The seconds defeat caches on the way; an address with a query of its own keeps it.
    const auto fragment = std::min(urlString.find('#'), urlString.size());
    std::string requested = urlString.substr(0, fragment);
    requested += requested.find('?') == std::string::npos ? "?" : "&";
    requested += std::to_string(seconds);
    requested += urlString.substr(fragment);
    auto isJsonObject = [](std::string_view body) {
        const auto parsed = foundation::parseJson(body);
        return parsed && parsed->is_object();
    };
    downloadFile(
        RMUtilities::getResourcesFolder(folder), requested, fileName, 5,
        [fileName, completion = std::move(completion)](bool success, std::optional<std::string> path,
                                                       std::string error) {
            completion(success, std::move(path), fileName, std::move(error));
        },
        std::move(isJsonObject));
}

void RemoteFileDownloader::downloadFile(const std::filesystem::path& folder, const std::string& urlString,
                                        const std::optional<std::string>& customName, int retryCount,
                                        DownloadCompletion completion, BodyCheck check) {
    const auto urlName = getFilenameFrom(urlString);
    const auto name = customName ? *customName : urlName.value_or("");
    if (!urlName || !isSafeFileName(name)) {
        completion(false, std::nullopt, {});
        return;
    }
    const auto destination = folder / name;
    const auto temporary = folder / ("." + name + ".download-" + std::to_string(++temporaryCounter));
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);

    net::Request request(net::HttpMethod::get, urlString);
    request.timeout = 60;
    request.cachePolicy = net::CachePolicy::reloadIgnoringLocalCacheData;
    resourceLog("Downloading: " + urlString);

    auto finish = [this, folder, urlString, customName, retryCount, destination, temporary,
                   completion = std::move(completion), check = std::move(check)](const net::Response& response) mutable {
        std::error_code ignored;
        const bool answered = response.hasHTTPResponse();
        if (answered && (response.statusCode < 200 || response.statusCode > 299)) {
            std::filesystem::remove(temporary, ignored);
            completion(false, std::nullopt, {});
            return;
        }
        if (response.error || !response.fileURL) {
            std::filesystem::remove(temporary, ignored);
            resourceLog("Failed to download the file: " + urlString);
            // A cancelled transfer was stopped on purpose (shutdown, end of a test): trying again
            // would start work that outlives whoever stopped it.
            const bool cancelled = response.error && response.error->code == net::NetErrorCode::cancelled;
            if (retryCount > 0 && !cancelled) {
                downloadFile(folder, urlString, customName, retryCount - 1, std::move(completion), std::move(check));
            } else {
                completion(false, std::nullopt, response.error ? response.error->message : "no file");
            }
            return;
        }
        if (check) {
            std::string body;
            if (readFileContents(*response.fileURL, body) || !check(body)) {
                std::filesystem::remove(*response.fileURL, ignored);
                resourceLog("Refused the file downloaded from: " + urlString);
                completion(false, std::nullopt, "the downloaded file was refused");
                return;
            }
        }
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!error) std::filesystem::rename(*response.fileURL, destination, error);
        if (error) {
            std::filesystem::remove(*response.fileURL, ignored);
            resourceLog("Failed to write the file " + destination.string() + " : " + error.message());
            completion(false, std::nullopt, error.message());
            return;
        }
        Manager::precachedData().removeAll();
        saveDownloadedDate(urlString);
        completion(true, destination.string(), {});
    };
    session_->downloadTask(
        std::move(request), [temporary](const net::Response&) { return temporary; }, nullptr, std::move(finish),
        net::CallbackQueue(callbackQueue()));
}

std::optional<double> RemoteFileDownloader::getFileTimestamp(std::string_view urlString) const {
    const auto key = std::string(kDownloadedDatePrefix) + std::string(withoutQuery(urlString));
    const auto value = foundation::UserDefaults::standard().jsonForKey(key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

void RemoteFileDownloader::saveDownloadedDate(std::string_view url) const {
    // Keyed by the address without its query: documents are requested with a new query each
    // time and must not add a key per download.
    const auto key = std::string(kDownloadedDatePrefix) + std::string(withoutQuery(url));
    foundation::UserDefaults::standard().setDouble(key, secondsSince1970());
}

void RemoteFileDownloader::wasTheFileModified(double localTimestamp, const std::string& url,
                                              std::function<void(bool)> completion) {
    net::Request request(net::HttpMethod::head, url);
    session_->dataTask(
        std::move(request),
        [localTimestamp, completion = std::move(completion)](const net::Response& response) {
            bool modified = false;
            if (!response.error && response.statusCode >= 200 && response.statusCode <= 299) {
                if (const auto* header = response.headers.find("Last-Modified")) {
                    const auto remote = getTimestampFromLastModified(*header);
                    modified = remote && *remote > localTimestamp;
                }
            }
            completion(modified);
        },
        net::CallbackQueue(callbackQueue()));
}

std::optional<double> RemoteFileDownloader::getTimestampFromLastModified(std::string_view lastModified) {
    static constexpr std::array<std::string_view, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string text(lastModified);
    char day[4] = {}, month[4] = {}, zone[8] = {};
    int dayOfMonth = 0, year = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %7s%n", day, &dayOfMonth, month, &year, &hour, &minute,
                    &second, zone, &consumed) != 8 ||
        static_cast<std::size_t>(consumed) != text.size()) {
        return std::nullopt;
    }
    // "%3s" stops at the comma only by width: the day must be followed by it.
    if (text.size() < 4 || text[3] != ',') return std::nullopt;
    if (std::find(days.begin(), days.end(), std::string_view(day, 3)) == days.end()) return std::nullopt;
    const auto monthIt = std::find(months.begin(), months.end(), std::string_view(month));
    if (monthIt == months.end()) return std::nullopt;
    const std::string_view zoneText(zone);
    if (zoneText != "GMT" && zoneText != "UTC" && zoneText != "UT") return std::nullopt;
    if (dayOfMonth < 1 || dayOfMonth > 31 || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 ||
        second < 0) {
        return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = static_cast<int>(monthIt - months.begin());
    parts.tm_mday = dayOfMonth;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return static_cast<double>(timegm(&parts));
}

}  // namespace kartova
