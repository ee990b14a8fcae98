#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kartova::net {

/// Why a request failed. Transport codes are negative and keep the values the system's code
/// knows from the phone platform's URL loading errors (-1009 offline, -1001 timed out, ...);
/// the session's own failures (encoding, adaptation, validation) are small positive numbers.
enum class NetErrorCode : int {
    unknown = -1,
    cancelled = -999,
    badURL = -1000,
    timedOut = -1001,
    unsupportedURL = -1002,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,  // also a body shorter than announced
    tooManyRedirects = -1007,
    notConnectedToInternet = -1009,
    badServerResponse = -1011,
    secureConnectionFailed = -1200,
    serverCertificateUntrusted = -1202,
    cannotCreateFile = -3000,
    cannotWriteToFile = -3003,
    cannotMoveFile = -3005,

    parameterEncodingFailed = 1,
    requestAdaptationFailed = 2,
    unacceptableStatusCode = 3,
    unacceptableContentType = 4,
};

std::string_view toString(NetErrorCode code);

/// A failed request: a stable code, a readable message, and for validation failures the
/// status the server answered.
struct NetError {
    NetErrorCode code = NetErrorCode::unknown;
    std::string message;
    std::optional<int> statusCode;

    /// The code as a number (the platform's value for transport errors).
    int numericCode() const { return static_cast<int>(code); }
    /// True for failures of the connection itself (no usable HTTP answer).
    bool isTransport() const { return numericCode() < 0; }

    static NetError make(NetErrorCode code, std::string message = {});
    static NetError unacceptableStatus(int status);
    static NetError unacceptableContentType(std::string_view contentType);

    friend bool operator==(const NetError&, const NetError&) = default;
};

/// Thrown by synchronous steps that can fail (parameter encoding, request adapters).
class NetException : public std::runtime_error {
public:
    explicit NetException(NetError error);
    const NetError& error() const { return error_; }

private:
    NetError error_;
};

}  // namespace kartova::net
