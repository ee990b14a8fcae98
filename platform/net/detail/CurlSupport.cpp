#include "net/detail/CurlSupport.hpp"

#include <cctype>
#include <cerrno>
#include <mutex>

namespace kartova::net::detail {

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

NetError errorFromCurl(CURLcode code, long osErrno, const char* detail, bool answered) {
    NetErrorCode mapped = NetErrorCode::unknown;
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Without an answer it is a reply libcurl would not take as HTTP (such as HTTP/0.9).
            mapped = answered ? NetErrorCode::unsupportedURL : NetErrorCode::badServerResponse;
            break;
        case CURLE_URL_MALFORMAT: mapped = NetErrorCode::badURL; break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: mapped = NetErrorCode::cannotFindHost; break;
        case CURLE_COULDNT_CONNECT:
            mapped = (osErrno == ENETUNREACH || osErrno == ENETDOWN) ? NetErrorCode::notConnectedToInternet
                                                                     : NetErrorCode::cannotConnectToHost;
            break;
        case CURLE_OPERATION_TIMEDOUT: mapped = NetErrorCode::timedOut; break;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: mapped = NetErrorCode::networkConnectionLost; break;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING: mapped = NetErrorCode::badServerResponse; break;
        case CURLE_TOO_MANY_REDIRECTS: mapped = NetErrorCode::tooManyRedirects; break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_SHUTDOWN_FAILED: mapped = NetErrorCode::secureConnectionFailed; break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: mapped = NetErrorCode::serverCertificateUntrusted; break;
        case CURLE_WRITE_ERROR: mapped = NetErrorCode::cannotWriteToFile; break;
        case CURLE_ABORTED_BY_CALLBACK: mapped = NetErrorCode::cancelled; break;
        default: break;
    }
    NetError error = NetError::make(mapped);
    if (mapped == NetErrorCode::unknown || mapped == NetErrorCode::networkConnectionLost) {
        // libcurl's own words help here (they name byte counts, not secrets).
        error.message += std::string(" (") + ((detail && *detail) ? detail : curl_easy_strerror(code)) + ")";
    }
    return error;
}

std::string schemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::optional<NetError> checkURL(const std::string& url, ParsedURL& parsed) {
    std::string scheme = schemeOf(url);
    if (scheme.empty()) return NetError::make(NetErrorCode::badURL);
    if (scheme != "http" && scheme != "https") return NetError::make(NetErrorCode::unsupportedURL);
    CURLU* handle = curl_url();
    std::optional<NetError> failure;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        failure = NetError::make(NetErrorCode::badURL);
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(handle, CURLUPART_HOST, &host, 0);
        parsed.scheme = scheme ? scheme : "";
        parsed.host = host ? host : "";
        curl_free(scheme);
        curl_free(host);
        if (parsed.scheme != "http" && parsed.scheme != "https") failure = NetError::make(NetErrorCode::unsupportedURL);
        else if (parsed.host.empty()) failure = NetError::make(NetErrorCode::badURL);
    }
    curl_url_cleanup(handle);
    return failure;
}

std::string redactedURL(const std::string& url) {
    CURLU* handle = curl_url();
    std::string out = "<invalid URL>";
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        curl_url_set(handle, CURLUPART_USER, nullptr, 0);
        curl_url_set(handle, CURLUPART_PASSWORD, nullptr, 0);
        curl_url_set(handle, CURLUPART_QUERY, nullptr, 0);
        curl_url_set(handle, CURLUPART_FRAGMENT, nullptr, 0);
        char* text = nullptr;
        if (curl_url_get(handle, CURLUPART_URL, &text, 0) == CURLUE_OK && text) out = text;
        curl_free(text);
    }
    curl_url_cleanup(handle);
    return out;
}

bool validHeaderField(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (char c : name) {
        if (c <= ' ' || c == ':' || c == 0x7F) return false;
    }
    return value.find_first_of("\r\n", 0) == std::string::npos && value.find('\0') == std::string::npos;
}

}  // namespace kartova::net::detail
