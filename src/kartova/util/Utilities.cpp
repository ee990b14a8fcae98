#include "kartova/util/Utilities.hpp"

#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/PlistValue.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/Device.hpp"
#include "foundation/JsonReader.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"
#include "reactive/SignalProducer.hpp"

#include <nlohmann/json.hpp>

#include <any>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace kartova {

namespace {

constexpr std::string_view kCoreTag = "[Core] ";

struct PrintState {
    std::mutex mutex;
    std::shared_ptr<const Utilities::PrintSink> sink;  // null: standard output
};

PrintState& printState() {
    static PrintState state;
    return state;
}

void writeToStdout(std::string_view line) {
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    // One write per line keeps lines of different threads apart.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void appendEscaped(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\'': out.append("\\'"); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            case '\0': out.append("\\0"); break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    char hex[8];
                    const auto [end, ec] = std::to_chars(hex, hex + sizeof hex, byte, 16);
                    (void)ec;
                    out.append("\\u{").append(hex, end).push_back('}');
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void appendDouble(std::string& out, double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out.append(text);
    // A floating value always shows it is one: 3.0, not 3.
    if (text.find_first_of(".en") == std::string_view::npos) out.append(".0");
}

void appendDate(std::string& out, double secondsSince1970) {
    const auto seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[40];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &parts);
    out.append(buffer, length);
}

void appendJson(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: out.append("<null>"); break;
        case Json::value_t::boolean: out.append(value.get<bool>() ? "true" : "false"); break;
        case Json::value_t::number_integer: out.append(std::to_string(value.get<std::int64_t>())); break;
        case Json::value_t::number_unsigned: out.append(std::to_string(value.get<std::uint64_t>())); break;
        case Json::value_t::number_float: appendDouble(out, value.get<double>()); break;
        case Json::value_t::string: appendEscaped(out, value.get_ref<const std::string&>()); break;
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& element : value) {
                if (!first) out.append(", ");
                first = false;
                appendJson(out, element);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::object: {
            if (value.empty()) {
                out.append("[:]");
                break;
            }
            out.push_back('[');
            bool first = true;
            for (const auto& [key, element] : value.items()) {
                if (!first) out.append(", ");
                first = false;
                appendEscaped(out, key);
                out.append(": ");
                appendJson(out, element);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::binary:
            if (auto date = plist::dateValue(value)) {
                appendDate(out, *date);
            } else {
                out.append(std::to_string(value.get_binary().size())).append(" bytes");
            }
            break;
        case Json::value_t::discarded: out.append("<discarded>"); break;
    }
}

void writeCoreLine(std::string_view renderedList) {
    std::string line;
    line.reserve(kCoreTag.size() + renderedList.size());
    line.append(kCoreTag).append(renderedList);
    Utilities::writeLogLine(line);
}

struct DeviceIdCache {
    std::mutex mutex;
    std::string deviceID;
};

DeviceIdCache& deviceIdCache() {
    static DeviceIdCache* cache = [] {
        auto* made = new DeviceIdCache();
        foundation::registerSharedInstanceReset("Utilities.deviceID", [made] {
            std::lock_guard lock(made->mutex);
            made->deviceID.clear();
        });
        return made;
    }();
    return *cache;
}

}  // namespace

std::string_view toString(DeviceTypes type) {
    switch (type) {
        case DeviceTypes::iphonePlus: return "iphonePlus";
        case DeviceTypes::iphone6: return "iphone6";
        case DeviceTypes::iphone5: return "iphone5";
        case DeviceTypes::iphoneX: return "iphoneX";
        case DeviceTypes::iphoneXSMAX: return "iphoneXSMAX";
    }
    return "iphonePlus";
}

std::optional<DeviceTypes> deviceTypesFromString(std::string_view text) {
    for (auto type : {DeviceTypes::iphonePlus, DeviceTypes::iphone6, DeviceTypes::iphone5, DeviceTypes::iphoneX,
                      DeviceTypes::iphoneXSMAX}) {
        if (toString(type) == text) return type;
    }
    return std::nullopt;
}

void LogValue::appendDebugForm(std::string& out) const {
    std::visit(
        [&out](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append("nil");
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(value ? "true" : "false");
            } else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long>) {
                out.append(std::to_string(value));
            } else if constexpr (std::is_same_v<T, double>) {
                appendDouble(out, value);
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                appendEscaped(out, value);
            } else if constexpr (std::is_same_v<T, const Json*>) {
                appendJson(out, *value);
            } else {
                out.append(value.text);
            }
        },
        value_);
}

Utilities::PrintSink Utilities::setPrintSink(PrintSink sink) {
    auto next = sink ? std::make_shared<const PrintSink>(std::move(sink)) : nullptr;
    std::shared_ptr<const PrintSink> previous;
    {
        auto& state = printState();
        std::lock_guard lock(state.mutex);
        previous = std::exchange(state.sink, std::move(next));
    }
    return previous ? *previous : PrintSink{};
}

void Utilities::writeLogLine(std::string_view line) {
    std::shared_ptr<const PrintSink> sink;
    {
        auto& state = printState();
        std::lock_guard lock(state.mutex);
        sink = state.sink;
    }
    if (sink) {
        (*sink)(line);
    } else {
        writeToStdout(line);
    }
}

void Utilities::printObjects(std::initializer_list<LogValue> objects) {
    // The arguments form one list, and that list is the only element of the list written.
    std::string rendered = "[[";
    bool first = true;
    for (const auto& object : objects) {
        if (!first) rendered.append(", ");
        first = false;
        object.appendDebugForm(rendered);
    }
    rendered.append("]]");
    writeCoreLine(rendered);
}

void Utilities::printError(std::string_view localizedDescription, const Json& userInfo, std::string_view message) {
    std::string text;
    if (!message.empty()) {
        text.append("Message: ").append(message).append(" with error: ").append(localizedDescription);
        text.append(" error data: ");
        appendJson(text, userInfo.is_object() ? userInfo : Json::object());
        text.append(" \u2757\uFE0F");
    } else {
        text.assign(localizedDescription);
    }
    std::string rendered = "[";
    appendEscaped(rendered, text);
    rendered.push_back(']');
    writeCoreLine(rendered);
}

void Utilities::printError(const std::error_code& error, std::string_view message) {
    printError(error.message(), Json::object(), message);
}

void Utilities::printError(const std::exception& error, std::string_view message) {
    printError(error.what(), Json::object(), message);
}

std::string Utilities::debugDescription(const Json& value) {
    std::string out;
    appendJson(out, value);
    return out;
}

std::string Utilities::debugDescriptionOfText(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

Utilities::CancelCallback Utilities::delay(dispatch::TimeInterval time, std::function<void()> closure) {
    // The cell holds the callback until the timer or a call of the callback empties it. The
    // callback keeps the work itself and only a weak hold on the cell, so nothing cycles.
    auto pending = std::make_shared<CancelCallback>();
    std::weak_ptr<CancelCallback> cell = pending;
    *pending = [work = std::move(closure), cell](bool cancel) {
        if (!cancel) dispatch::DispatchQueue::main().async(work);
        if (auto held = cell.lock()) *held = nullptr;
    };
    CancelCallback result = *pending;
    dispatch::DispatchQueue::main().asyncAfter(time, [pending] {
        if (!*pending) return;
        // Call a copy: the call empties the cell, which must not destroy the running callback.
        CancelCallback callback = *pending;
        callback(false);
    });
    return result;
}

// The one classification: kept under its old name for callers not yet moved to DeviceClass.
DeviceTypes Utilities::checkIPhoneModel() { return DeviceClass::screen(); }

DeviceTypes Utilities::checkIPhoneFromUIDevice(std::string_view modelName) {
    return deviceTypesFromString(modelName).value_or(DeviceTypes::iphonePlus);
}

bool Utilities::checkIphoneX() {
    const auto type = checkIPhoneModel();
    return type == DeviceTypes::iphoneX || type == DeviceTypes::iphoneXSMAX;
}

std::string Utilities::getDeviceID() {
    auto& cache = deviceIdCache();
    std::lock_guard lock(cache.mutex);
    if (cache.deviceID.empty()) cache.deviceID = foundation::Device::identifierForVendor();
    return cache.deviceID;
}

rx::SignalProducer<std::string, rx::NoError> Utilities::deviceId() {
    using Producer = rx::SignalProducer<std::string, rx::NoError>;
    return Producer([](const rx::Observer<std::string, rx::NoError>& observer, const rx::Lifetime& lifetime) {
        auto token = std::make_shared<foundation::NotificationObserver>(
            foundation::NotificationCenter::defaultCenter().addObserver(
                foundation::Device::identifierForVendorDidChangeNotification,
                [observer](const foundation::Notification& notification) {
                    const auto* text = std::any_cast<std::string>(&notification.payload());
                    if (!text) return;
                    if (auto canonical = foundation::Device::canonicalUUID(*text)) observer.sendValue(*canonical);
                }));
        lifetime += rx::ActionDisposable::make([token] { token->remove(); });
        if (auto current = foundation::Device::identifierForVendor(); !current.empty()) observer.sendValue(current);
    });
}

std::string Utilities::validateDigits(std::string_view digits) {
    std::string result;
    result.reserve(digits.size());
    for (const char c : digits) {
        if (c >= '0' && c <= '9') result.push_back(c);
    }
    return result;
}

std::string Utilities::getAddressFrom(std::string_view jsonString) {
    const auto parsed = foundation::parseJson(jsonString);
    if (!parsed) return {};
    const foundation::JsonReader reader(*parsed);
    std::string line;
    for (const char* member : {"street", "city", "zipCode"}) {
        const auto part = reader[member].string();
        if (!part || part->empty()) continue;
        if (!line.empty()) line.append(", ");
        line.append(*part);
    }
    return line;
}

std::map<std::string, std::filesystem::path> Utilities::listOfFiles(const std::filesystem::path& folder,
                                                                    std::optional<std::string_view> typeFilter) {
    std::map<std::string, std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto& path = it->path();
        if (typeFilter) {
            const auto extension = path.extension().string();  // ".csv"
            if (extension.empty() || std::string_view(extension).substr(1) != *typeFilter) continue;
        }
        files.insert_or_assign(path.stem().string(), path);
    }
    if (error) {
        printError(error, "listOfFiles");
        files.clear();
    }
    return files;
}

std::optional<foundation::Date> jsonDateValue(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    static const foundation::DateFormatter seconds("yyyy-MM-dd'T'HH:mm:ssZZZZZ", foundation::TimeZone::current());
    static const foundation::DateFormatter milliseconds("yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'SSSZ",
                                                        foundation::TimeZone::current());
    const auto& text = value.get_ref<const std::string&>();
    if (auto date = seconds.parse(text)) return date;
    return milliseconds.parse(text);
}

void log(std::string_view file, long long line, long long column, std::string_view function, const void* dso) {
    const std::string stars(14, '*');
    char address[24];
    std::snprintf(address, sizeof address, "0x%016llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(dso)));
    std::string text;
    text.append(stars).append("\n    function: ").append(function);
    text.append("\n    line: ").append(std::to_string(line));
    text.append("\n    column: ").append(std::to_string(column));
    text.append("\n    dso: ").append(address);
    text.append("\n    file: ").append(file);
    text.append("\n").append(stars).append("\n");
    Utilities::writeLogLine(Utilities::debugDescriptionOfText(text));
}

}  // namespace kartova
