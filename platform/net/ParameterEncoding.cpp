#include "net/ParameterEncoding.hpp"

#include "net/NetError.hpp"
#include "net/Request.hpp"

#include <nlohmann/json.hpp>

#include <random>

namespace kartova::net {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void failEncoding(std::string message) {
    throw NetException(NetError::make(NetErrorCode::parameterEncodingFailed, std::move(message)));
}

std::string scalarText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string: return value.get<std::string>();
        case Json::value_t::boolean: return value.get<bool>() ? "1" : "0";
        case Json::value_t::null: return {};
        default: return value.dump();
    }
}

void flatten(const std::string& name, const Json& value, std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) flatten(name + "[" + key + "]", member, out);
    } else if (value.is_array()) {
        for (const auto& element : value) flatten(name + "[]", element, out);
    } else {
        out.emplace_back(name, scalarText(value));
    }
}

// Quotes a name or file name inside Content-Disposition; quotes and line breaks would end it.
std::string dispositionValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

std::string randomBoundary() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::mt19937_64 engine(device());
    std::string boundary = "kartova.boundary.";
    for (int i = 0; i < 16; ++i) boundary += kHex[engine() % 16];
    return boundary;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> flattenParameters(const Json& parameters) {
    if (!parameters.is_object()) failEncoding("Parameters must be a JSON object for this encoding.");
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : parameters.items()) flatten(key, value, out);
    return out;
}

std::string queryString(const Json& parameters) {
    std::string query;
    for (const auto& [name, value] : flattenParameters(parameters)) {
        if (!query.empty()) query += '&';
        query += percentEncode(name);
        query += '=';
        query += percentEncode(value);
    }
    return query;
}

std::string appendQuery(std::string_view url, std::string_view query) {
    if (query.empty()) return std::string(url);
    std::size_t hash = url.find('#');
    std::string_view base = url.substr(0, hash);
    std::string_view fragment = hash == std::string_view::npos ? std::string_view{} : url.substr(hash);
    std::string out(base);
    if (base.find('?') == std::string_view::npos) out += '?';
    else if (!out.ends_with('?') && !out.ends_with('&')) out += '&';
    out += query;
    out += fragment;
    return out;
}

void encodeParameters(Request& request, const Json& parameters, ParameterEncoding encoding) {
    if (parameters.is_null()) return;
    switch (encoding) {
        case ParameterEncoding::urlQuery:
            request.url = appendQuery(request.url, queryString(parameters));
            return;
        case ParameterEncoding::form:
            request.body = queryString(parameters);
            if (!request.headers.contains("Content-Type")) {
                request.headers.set("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
            }
            return;
        case ParameterEncoding::json:
            try {
                request.body = parameters.dump();
            } catch (const nlohmann::json::exception& error) {
                failEncoding(error.what());  // text that is not UTF-8
            }
            if (!request.headers.contains("Content-Type")) request.headers.set("Content-Type", "application/json");
            return;
        case ParameterEncoding::multipart: {
            MultipartFormData form;
            for (auto& [name, value] : flattenParameters(parameters)) form.appendField(std::move(name), std::move(value));
            request.body = form.encode();
            if (!request.headers.contains("Content-Type")) request.headers.set("Content-Type", form.contentType());
            return;
        }
    }
}

MultipartFormData::MultipartFormData() : boundary_(randomBoundary()) {}

MultipartFormData::MultipartFormData(std::string boundary) : boundary_(std::move(boundary)) {}

void MultipartFormData::appendField(std::string name, std::string value) {
    parts_.push_back(Part{std::move(name), {}, {}, std::move(value), false});
}

void MultipartFormData::appendFile(std::string name, std::string filename, std::string mimeType, std::string data) {
    parts_.push_back(Part{std::move(name), std::move(filename), std::move(mimeType), std::move(data), true});
}

std::string MultipartFormData::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

std::string MultipartFormData::encode() const {
    std::size_t size = boundary_.size() + 8;
    for (const Part& part : parts_) size += part.data.size() + part.name.size() + part.filename.size() + 128;
    std::string body;
    body.reserve(size);
    for (const Part& part : parts_) {
        body += "--" + boundary_ + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + dispositionValue(part.name) + "\"";
        if (part.isFile) {
            body += "; filename=\"" + dispositionValue(part.filename) + "\"\r\n";
            body += "Content-Type: " + (part.mimeType.empty() ? std::string("application/octet-stream") : part.mimeType);
        }
        body += "\r\n\r\n";
        body += part.data;
        body += "\r\n";
    }
    body += "--" + boundary_ + "--\r\n";
    return body;
}

void MultipartFormData::applyTo(Request& request) const {
    request.body = encode();
    request.headers.set("Content-Type", contentType());
}

}  // namespace kartova::net
