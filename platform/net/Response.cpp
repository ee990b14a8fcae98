#include "net/Response.hpp"

#include "net/ParameterEncoding.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kartova::net {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view bareMediaType(std::string_view contentType) {
    return trim(contentType.substr(0, contentType.find(';')));
}

// Keeps only the last path segment of a name a server proposed, so it cannot leave the folder.
std::string safeFilename(std::string_view name) {
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string out;
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
    if (out.empty() || out == "." || out == "..") return {};
    return out;
}

std::string filenameFromDisposition(std::string_view disposition) {
    std::size_t pos = 0;
    while ((pos = disposition.find("filename", pos)) != std::string_view::npos) {
        std::size_t cursor = pos + 8;
        bool extended = cursor < disposition.size() && disposition[cursor] == '*';
        if (extended) ++cursor;
        while (cursor < disposition.size() && disposition[cursor] == ' ') ++cursor;
        if (cursor >= disposition.size() || disposition[cursor] != '=') {
            pos = cursor;
            continue;
        }
        std::string_view value = trim(disposition.substr(cursor + 1));
        value = value.substr(0, value.find(';'));
        value = trim(value);
        if (extended) {  // filename*=UTF-8''name%20here
            std::size_t quote = value.find("''");
            if (quote != std::string_view::npos) return percentDecode(value.substr(quote + 2));
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return {};
}

}  // namespace

std::optional<std::int64_t> Response::expectedContentLength() const {
    const std::string* length = headers.find("Content-Length");
    if (length == nullptr) return std::nullopt;
    std::string_view text = trim(*length);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::string Response::mimeType() const {
    const std::string* type = headers.find("Content-Type");
    return type ? lowered(bareMediaType(*type)) : std::string{};
}

std::string Response::suggestedFilename() const {
    if (const std::string* disposition = headers.find("Content-Disposition")) {
        std::string name = safeFilename(filenameFromDisposition(*disposition));
        if (!name.empty()) return name;
    }
    std::string_view path = url;
    path = path.substr(0, path.find_first_of("?#"));
    std::size_t scheme = path.find("://");
    if (scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        std::size_t slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
    }
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    std::string name = safeFilename(percentDecode(path.substr(path.find_last_of('/') + 1)));
    return name.empty() ? std::string("download") : name;
}

std::optional<NetError> validate(const Response& response) {
    const auto& rules = response.request.validation;
    if (!rules) return std::nullopt;
    if (!rules->acceptsStatus(response.statusCode)) return NetError::unacceptableStatus(response.statusCode);
    std::error_code ignored;
    bool hasBody = !response.body.empty() ||
                   (response.fileURL && std::filesystem::file_size(*response.fileURL, ignored) > 0 && !ignored);
    if (!hasBody) return std::nullopt;

    std::vector<std::string> acceptable;
    if (rules->acceptableContentTypes) {
        acceptable = *rules->acceptableContentTypes;
    } else if (const std::string* accept = response.request.headers.find("Accept")) {
        std::string_view rest = *accept;
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            acceptable.emplace_back(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
    } else {
        return std::nullopt;  // no Accept header admits anything
    }
    bool anyType = std::any_of(acceptable.begin(), acceptable.end(),
                               [](const std::string& pattern) { return trim(pattern.substr(0, pattern.find(';'))) == "*/*"; });
    if (anyType) return std::nullopt;
    std::string type = response.headers.value("Content-Type");
    if (type.empty() || std::none_of(acceptable.begin(), acceptable.end(),
                                     [&](const std::string& pattern) { return mediaTypeMatches(pattern, type); })) {
        return NetError::unacceptableContentType(type);
    }
    return std::nullopt;
}

bool mediaTypeMatches(std::string_view pattern, std::string_view mediaType) {
    std::string wanted = lowered(bareMediaType(pattern));
    std::string actual = lowered(bareMediaType(mediaType));
    if (wanted == "*/*" || wanted == "*") return true;
    std::size_t slash = wanted.find('/');
    if (slash != std::string::npos && wanted.compare(slash, std::string::npos, "/*") == 0) {
        return actual.compare(0, slash + 1, wanted, 0, slash + 1) == 0;
    }
    return wanted == actual;
}

}  // namespace kartova::net
