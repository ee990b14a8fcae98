#pragma once

#include "foundation/Json.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::net {

struct Request;

/// How parameters (a JSON object) go into a request.
///  - urlQuery: appended to the URL's query ("a=1&b=x%20y"), kept before any fragment;
///  - json: the body is the JSON text, Content-Type application/json (any JSON value);
///  - form: the body is the query text, Content-Type application/x-www-form-urlencoded;
///  - multipart: the body is multipart/form-data with one text part per flattened item.
/// Flattening: nested objects become "key[sub]", arrays "key[]", booleans 1 and 0, null an
/// empty value; object members in key order. Only the json encoding accepts a non-object.
enum class ParameterEncoding { urlQuery, json, form, multipart };

/// RFC 3986 percent-encoding: everything but ALPHA, DIGIT, "-", ".", "_", "~" becomes %XX.
std::string percentEncode(std::string_view text);
/// Reverses percentEncode (and any other %XX); a malformed escape is kept as it is.
std::string percentDecode(std::string_view text);

/// The flattened (name, value) pairs of a JSON object, not yet percent-encoded.
/// Throws NetException (parameterEncodingFailed) when `parameters` is not an object.
std::vector<std::pair<std::string, std::string>> flattenParameters(const Json& parameters);
/// "name=value&..." with both sides percent-encoded.
std::string queryString(const Json& parameters);
/// Appends a query text to a URL, before its fragment, with "?" or "&" as needed.
std::string appendQuery(std::string_view url, std::string_view query);

/// Applies `parameters` to the request. Null parameters leave it unchanged. An existing
/// Content-Type is kept. Throws NetException (parameterEncodingFailed).
void encodeParameters(Request& request, const Json& parameters, ParameterEncoding encoding);

/// A multipart/form-data body of text fields and files.
class MultipartFormData {
public:
    /// A fresh random boundary.
    MultipartFormData();
    explicit MultipartFormData(std::string boundary);

    void appendField(std::string name, std::string value);
    void appendFile(std::string name, std::string filename, std::string mimeType, std::string data);

    const std::string& boundary() const { return boundary_; }
    std::string contentType() const;  // multipart/form-data; boundary=...
    std::string encode() const;
    /// Sets the body and the Content-Type of the request.
    void applyTo(Request& request) const;

private:
    struct Part {
        std::string name;
        std::string filename;  // empty for a text field
        std::string mimeType;
        std::string data;
        bool isFile = false;
    };
    std::string boundary_;
    std::vector<Part> parts_;
};

}  // namespace kartova::net
