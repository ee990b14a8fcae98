#include "net/NetError.hpp"

namespace kartova::net {

std::string_view toString(NetErrorCode code) {
    switch (code) {
        case NetErrorCode::unknown: return "unknown";
        case NetErrorCode::cancelled: return "cancelled";
        case NetErrorCode::badURL: return "badURL";
        case NetErrorCode::timedOut: return "timedOut";
        case NetErrorCode::unsupportedURL: return "unsupportedURL";
        case NetErrorCode::cannotFindHost: return "cannotFindHost";
        case NetErrorCode::cannotConnectToHost: return "cannotConnectToHost";
        case NetErrorCode::networkConnectionLost: return "networkConnectionLost";
        case NetErrorCode::tooManyRedirects: return "tooManyRedirects";
        case NetErrorCode::notConnectedToInternet: return "notConnectedToInternet";
        case NetErrorCode::badServerResponse: return "badServerResponse";
        case NetErrorCode::secureConnectionFailed: return "secureConnectionFailed";
        case NetErrorCode::serverCertificateUntrusted: return "serverCertificateUntrusted";
        case NetErrorCode::cannotCreateFile: return "cannotCreateFile";
        case NetErrorCode::cannotWriteToFile: return "cannotWriteToFile";
        case NetErrorCode::cannotMoveFile: return "cannotMoveFile";
        case NetErrorCode::parameterEncodingFailed: return "parameterEncodingFailed";
        case NetErrorCode::requestAdaptationFailed: return "requestAdaptationFailed";
        case NetErrorCode::unacceptableStatusCode: return "unacceptableStatusCode";
        case NetErrorCode::unacceptableContentType: return "unacceptableContentType";
    }
    return "unknown";
}

namespace {
std::string defaultMessage(NetErrorCode code) {
    switch (code) {
        case NetErrorCode::cancelled: return "The request was cancelled.";
        case NetErrorCode::badURL: return "The URL is malformed.";
        case NetErrorCode::timedOut: return "The request timed out.";
        case NetErrorCode::unsupportedURL: return "Only http and https URLs are supported.";
        case NetErrorCode::cannotFindHost: return "The server's host name could not be resolved.";
        case NetErrorCode::cannotConnectToHost: return "Could not connect to the server.";
        case NetErrorCode::networkConnectionLost: return "The connection was lost before the response was complete.";
        case NetErrorCode::tooManyRedirects: return "The server redirected too many times.";
        case NetErrorCode::notConnectedToInternet: return "The device is not connected to a network.";
        case NetErrorCode::badServerResponse: return "The server sent a response that is not valid HTTP.";
        case NetErrorCode::secureConnectionFailed: return "A secure connection to the server could not be made.";
        case NetErrorCode::serverCertificateUntrusted: return "The server's certificate is not trusted.";
        case NetErrorCode::cannotCreateFile: return "The download file could not be created.";
        case NetErrorCode::cannotWriteToFile: return "The download file could not be written.";
        case NetErrorCode::cannotMoveFile: return "The downloaded file could not be moved into place.";
        case NetErrorCode::parameterEncodingFailed: return "The parameters could not be encoded.";
        case NetErrorCode::requestAdaptationFailed: return "The request could not be adapted.";
        case NetErrorCode::unacceptableStatusCode: return "Response status code was unacceptable.";
        case NetErrorCode::unacceptableContentType: return "Response content type was unacceptable.";
        case NetErrorCode::unknown: break;
    }
    return "The request failed.";
}
}  // namespace

NetError NetError::make(NetErrorCode code, std::string message) {
    return NetError{code, message.empty() ? defaultMessage(code) : std::move(message), std::nullopt};
}

NetError NetError::unacceptableStatus(int status) {
    return NetError{NetErrorCode::unacceptableStatusCode,
                    "Response status code was unacceptable: " + std::to_string(status) + ".", status};
}

NetError NetError::unacceptableContentType(std::string_view contentType) {
    return NetError{NetErrorCode::unacceptableContentType,
                    contentType.empty()
                        ? std::string("Response content type was missing.")
                        : "Response content type \"" + std::string(contentType) + "\" was unacceptable.",
                    std::nullopt};
}

NetException::NetException(NetError error) : std::runtime_error(error.message), error_(std::move(error)) {}

}  // namespace kartova::net
