// Serves every file under "files/" of the data folder at its relative path
// ("files/Themes/Brenmoor.json" at "/Themes/Brenmoor.json"), with its "Last-Modified" time;
// HEAD answers the headers only. Paths are checked segment by segment and the resolved file
// must lie inside the folder, so no request reaches anything else.
#include "demobackend/DemoBackend.hpp"

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace kartova::demo {
namespace {

std::string contentTypeOf(const std::filesystem::path& file) {
    const auto extension = file.extension().string();
    if (extension == ".json") return "application/json";
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".pdf") return "application/pdf";
    if (extension == ".csv") return "text/csv";
    if (extension == ".zip") return "application/zip";
    if (extension == ".ttf") return "font/ttf";
    if (extension == ".otf") return "font/otf";
    if (extension == ".txt") return "text/plain";
    return "application/octet-stream";
}

std::optional<std::string> lastModified(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    const std::time_t seconds = info.st_mtime;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

}  // namespace

/// The file a request path names inside `root`, or none when the path is not a plain relative
/// path to a regular file inside it.
std::optional<std::filesystem::path> servedFile(const std::filesystem::path& root, std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    std::filesystem::path relative;
    std::size_t start = 1;
    while (start <= requestPath.size()) {
        auto end = requestPath.find('/', start);
        if (end == std::string_view::npos) end = requestPath.size();
        const auto segment = requestPath.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("\\\0:", 3)) != std::string_view::npos) {
            return std::nullopt;
        }
        relative /= std::string(segment);
        start = end + 1;
    }
    std::error_code error;
    const auto base = std::filesystem::canonical(root, error);
    if (error) return std::nullopt;
    const auto file = std::filesystem::canonical(base / relative, error);
    if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    // A link inside the folder must not lead out of it.
    const auto [baseEnd, fileIt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (baseEnd != base.end()) return std::nullopt;
    return file;
}

DemoResponse fileResponse(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return DemoResponse::error(404, "Not found");
    std::ostringstream content;
    content << in.rdbuf();
    DemoResponse response;
    response.body = std::move(content).str();
    response.contentType = contentTypeOf(file);
    if (auto modified = lastModified(file)) response.headers.emplace_back("Last-Modified", std::move(*modified));
    return response;
}

namespace {

class FileService final : public Service {
public:
    std::string name() const override { return "files"; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.raw("GET", "/(.+)", [&state](const DemoRequest& request) {
            // The SDK's pre-production content host keeps the files under "/ios-resources/".
            constexpr std::string_view resources = "/ios-resources/";
            std::string path = request.path;
            if (path.starts_with(resources)) path.erase(0, resources.size() - 1);
            const auto file = servedFile(state.dataFolder() / "files", path);
            if (!file) return DemoResponse::error(404, "Not found");
            return fileResponse(*file);
        });
    }
};

}  // namespace

std::unique_ptr<Service> makeFileService() { return std::make_unique<FileService>(); }

}  // namespace kartova::demo
