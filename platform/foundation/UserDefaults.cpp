#include "foundation/UserDefaults.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/Base64.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <variant>

namespace kartova::foundation {

namespace fs = std::filesystem;

namespace {

// Data and Json are shared and immutable so taking a snapshot for a save copies no payload.
using Value = std::variant<bool, std::int64_t, double, std::string, std::shared_ptr<const UserDefaults::Data>,
                           std::shared_ptr<const Json>>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// File layout: {"format": 1, "values": {"key": {"<tag>": value}}}, the tag keeping the kind:
// b Boolean, i integer, r real, s string, d data (base64), j any Json.
constexpr int kFormat = 1;

Json encode(const ValueMap& values) {
    Json out = Json::object();
    for (const auto& [key, value] : values) {
        Json entry;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) entry = {{"b", v}};
                else if constexpr (std::is_same_v<T, std::int64_t>) entry = {{"i", v}};
                else if constexpr (std::is_same_v<T, double>) entry = {{"r", v}};
                else if constexpr (std::is_same_v<T, std::string>) entry = {{"s", v}};
                else if constexpr (std::is_same_v<T, std::shared_ptr<const UserDefaults::Data>>)
                    entry = {{"d", base64Encode(*v)}};
                else entry = {{"j", *v}};
            },
            value);
        out[key] = std::move(entry);
    }
    return Json{{"format", kFormat}, {"values", std::move(out)}};
}

std::optional<Value> decodeEntry(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto& [tag, v] = *entry.get_ref<const Json::object_t&>().begin();
    if (tag == "b" && v.is_boolean()) return Value(v.get<bool>());
    if (tag == "i" && v.is_number_integer()) return Value(v.get<std::int64_t>());
    if (tag == "r" && v.is_number()) return Value(v.get<double>());
    if (tag == "s" && v.is_string()) return Value(v.get<std::string>());
    if (tag == "d" && v.is_string()) {
        if (auto bytes = base64Decode(v.get_ref<const std::string&>())) {
            return Value(std::make_shared<const UserDefaults::Data>(std::move(*bytes)));
        }
        return std::nullopt;
    }
    if (tag == "j") return Value(std::make_shared<const Json>(v));
    return std::nullopt;
}

ValueMap load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};  // no file yet
    std::ostringstream text;
    text << in.rdbuf();

    const Json document = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    const auto* values = document.is_object() && document.contains("values") ? &document["values"] : nullptr;
    if (!values || !values->is_object()) {
        log(LogLevel::warning, "UserDefaults: unreadable file " + file.string() + ", starting empty");
        return {};
    }
    ValueMap map;
    std::size_t skipped = 0;
    for (const auto& [key, entry] : values->get_ref<const Json::object_t&>()) {
        if (auto value = decodeEntry(entry)) {
            map.emplace(key, std::move(*value));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) {
        log(LogLevel::warning, "UserDefaults: skipped " + std::to_string(skipped) + " unreadable values in " +
                                   file.string());
    }
    return map;
}

// Numbers and Booleans, whether stored with their own kind or as Json.
std::optional<double> numberOf(const Value& value) {
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* r = std::get_if<double>(&value)) return *r;
    if (const auto* j = std::get_if<std::shared_ptr<const Json>>(&value)) {
        if ((*j)->is_boolean()) return (*j)->get<bool>() ? 1.0 : 0.0;
        if ((*j)->is_number()) return (*j)->get<double>();
    }
    return std::nullopt;
}

std::int64_t truncated(double value) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

fs::path standardFile() { return FileLocations::library() / "Preferences" / "standard.json"; }

}  // namespace

struct UserDefaults::State : std::enable_shared_from_this<State> {
    mutable std::mutex mutex;
    fs::path file;
    ValueMap values;
    bool dirty = false;
    bool saveScheduled = false;

    std::mutex saveMutex;  // one writer at a time, so a later snapshot always lands last

    const Value* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    template <typename Change>
    void modify(Change&& change) {
        bool schedule = false;
        {
            std::lock_guard lock(mutex);
            change(values);
            dirty = true;
            schedule = !std::exchange(saveScheduled, true);
        }
        if (schedule) {
            dispatch::DispatchQueue::global(dispatch::QoS::utility).async([weak = weak_from_this()] {
                if (auto self = weak.lock()) self->save();
            });
        }
    }

    bool save() {
        std::lock_guard saving(saveMutex);
        ValueMap snapshot;
        fs::path target;
        {
            std::lock_guard lock(mutex);
            saveScheduled = false;
            if (!dirty) return true;
            snapshot = values;
            target = file;
            dirty = false;
        }
        const std::string text = encode(snapshot).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (auto error = writeFileAtomically(target, text)) {
            {
                std::lock_guard lock(mutex);
                dirty = true;  // keep it for the next save
            }
            log(LogLevel::error, "UserDefaults: cannot write " + target.string() + ": " + error.message());
            return false;
        }
        return true;
    }
};

UserDefaults::UserDefaults(fs::path file) : state_(std::make_shared<State>()) {
    state_->values = load(file);
    state_->file = std::move(file);
}

UserDefaults::~UserDefaults() { state_->save(); }

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance(standardFile());
    static const bool registered = [] {
        registerSharedInstanceReset("foundation.UserDefaults", [] { instance.reopen(standardFile()); });
        return true;
    }();
    (void)registered;
    return instance;
}

void UserDefaults::reopen(fs::path file) {
    state_->save();
    ValueMap values = load(file);
    std::lock_guard lock(state_->mutex);
    state_->values = std::move(values);
    state_->file = std::move(file);
    state_->dirty = false;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* value = state_->find(key);
    if (!value) return false;
    auto number = numberOf(*value);
    return number && *number != 0.0;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* value = state_->find(key);
    if (!value) return 0;
    // Integers read exactly, not through a double.
    if (const auto* i = std::get_if<std::int64_t>(value)) return *i;
    if (const auto* j = std::get_if<std::shared_ptr<const Json>>(value); j && (*j)->is_number_integer()) {
        return (*j)->get<std::int64_t>();
    }
    return truncated(numberOf(*value).value_or(0.0));
}

double UserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* value = state_->find(key);
    return value ? numberOf(*value).value_or(0.0) : 0.0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* value = state_->find(key);
    if (!value) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(value)) return *s;
    if (const auto* j = std::get_if<std::shared_ptr<const Json>>(value); j && (*j)->is_string()) {
        return (*j)->get<std::string>();
    }
    return std::nullopt;
}

std::optional<UserDefaults::Data> UserDefaults::dataForKey(std::string_view key) const {
    std::shared_ptr<const Data> data;
    {
        std::lock_guard lock(state_->mutex);
        const Value* value = state_->find(key);
        if (!value) return std::nullopt;
        if (const auto* d = std::get_if<std::shared_ptr<const Data>>(value)) data = *d;
    }
    if (!data) return std::nullopt;
    return *data;  // copied outside the lock
}

std::optional<Json> UserDefaults::jsonForKey(std::string_view key) const {
    Value value;
    {
        std::lock_guard lock(state_->mutex);
        const Value* found = state_->find(key);
        if (!found) return std::nullopt;
        value = *found;
    }
    return std::visit(
        [](const auto& v) -> std::optional<Json> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<const Data>>) return std::nullopt;
            else if constexpr (std::is_same_v<T, std::shared_ptr<const Json>>) return *v;
            else return Json(v);
        },
        value);
}

UserDefaults::Kind UserDefaults::kindForKey(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const Value* value = state_->find(key);
    if (!value) return Kind::absent;
    constexpr Kind kinds[] = {Kind::boolean, Kind::integer, Kind::real, Kind::string, Kind::data, Kind::json};
    return kinds[value->index()];
}

std::vector<std::string> UserDefaults::keys() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> result;
    result.reserve(state_->values.size());
    for (const auto& entry : state_->values) result.push_back(entry.first);
    return result;
}

namespace {

template <typename T>
void assign(ValueMap& values, std::string_view key, T&& value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), Value(std::forward<T>(value)));
    } else {
        it->second = Value(std::forward<T>(value));
    }
}

}  // namespace

void UserDefaults::setBool(std::string_view key, bool value) {
    state_->modify([&](ValueMap& values) { assign(values, key, value); });
}

void UserDefaults::setInteger(std::string_view key, std::int64_t value) {
    state_->modify([&](ValueMap& values) { assign(values, key, value); });
}

void UserDefaults::setDouble(std::string_view key, double value) {
    state_->modify([&](ValueMap& values) { assign(values, key, value); });
}

void UserDefaults::setString(std::string_view key, std::string value) {
    state_->modify([&](ValueMap& values) { assign(values, key, std::move(value)); });
}

void UserDefaults::setData(std::string_view key, Data value) {
    auto shared = std::make_shared<const Data>(std::move(value));
    state_->modify([&](ValueMap& values) { assign(values, key, std::move(shared)); });
}

void UserDefaults::setJson(std::string_view key, const Json& value) {
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    auto shared = std::make_shared<const Json>(value);  // copied before taking the lock
    state_->modify([&](ValueMap& values) { assign(values, key, std::move(shared)); });
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    state_->modify([&](ValueMap& values) {
        if (auto it = values.find(key); it != values.end()) values.erase(it);
    });
}

bool UserDefaults::synchronize() { return state_->save(); }

fs::path UserDefaults::file() const {
    std::lock_guard lock(state_->mutex);
    return state_->file;
}

}  // namespace kartova::foundation
