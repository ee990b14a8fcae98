#include "objectdb/Object.hpp"

#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/ObjectValues.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace kartova::db {

using namespace detail;

namespace {

const Property& propertyOf(const ObjectState& s, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= s.schema->properties().size()) {
        throw Error("Property index out of range on " + s.schema->className());
    }
    return s.schema->properties()[static_cast<std::size_t>(index)];
}

int indexOf(const ObjectState& s, std::string_view name) {
    int i = s.schema->indexOf(name);
    if (i < 0) throw Error("Property '" + std::string(name) + "' not found in type '" + s.schema->className() + "'");
    return i;
}

DatabaseImpl* implOf(const ObjectState& s) { return s.db ? &s.db->impl() : nullptr; }

void load(ObjectState& s) {
    if (auto* d = implOf(s)) d->ensureLoaded(s);
}

void requireWritable(ObjectState& s) {
    if (auto* d = implOf(s)) {
        d->requireWrite();
        d->ensureLoaded(s);
        if (s.invalidated) throw Error("Object has been deleted or invalidated");
    }
}

std::string base64(const Blob& data) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (int k = 3; k >= 0; --k) out += table[(n >> (6 * k)) & 63];
    }
    if (i + 1 == data.size()) {
        std::uint32_t n = data[i] << 16;
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += table[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

Json valueToJson(const Value& v) {
    struct Visitor {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(std::int64_t i) const { return i; }
        Json operator()(double d) const { return d; }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(Date d) const { return d.secondsSince1970; }
        Json operator()(const Blob& b) const { return base64(b); }
    };
    return std::visit(Visitor{}, v.storage());
}

std::optional<double> parseDate(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    char tail[8] = {};
    std::string t(text);
    int n = std::sscanf(t.c_str(), "%d-%d-%dT%d:%d:%lf%7s", &y, &mo, &d, &h, &mi, &s, tail);
    if (n < 3) return std::nullopt;
    if (n == 3 && t.size() != 10) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    double seconds = static_cast<double>(timegm(&tm)) + s;
    std::string zone = tail;
    if (!zone.empty() && zone != "Z") {
        int zh = 0, zm = 0;
        char sign = zone[0];
        if ((sign != '+' && sign != '-') || std::sscanf(zone.c_str() + 1, "%d:%d", &zh, &zm) < 1) return std::nullopt;
        double offset = zh * 3600.0 + zm * 60.0;
        seconds += sign == '+' ? -offset : offset;
    }
    return seconds;
}

}  // namespace

Object::Object(const ObjectSchema& schema) : state_(ObjectState::makeUnmanaged(schema)) {}

const ObjectSchema& Object::objectSchema() const { return *state_->schema; }
bool Object::isManaged() const { return state_ && state_->db; }

bool Object::isInvalidated() const {
    if (!state_) return true;
    load(*state_);
    return state_->invalidated;
}

Database* Object::database() const { return state_ ? state_->db.get() : nullptr; }

bool Object::isSameObject(const Object& other) const {
    if (!state_ || !other.state_) return false;
    if (state_ == other.state_) return true;
    if (!state_->db || !other.state_->db) return false;
    return state_->rowId == other.state_->rowId && state_->schema->className() == other.state_->schema->className() &&
           state_->db->impl().path == other.state_->db->impl().path;
}

Value Object::value(std::string_view name) const { return value(indexOf(*state_, name)); }

Value Object::value(int index) const {
    const Property& p = propertyOf(*state_, index);
    if (!p.isScalar()) throw Error("Property '" + p.name + "' is not a scalar");
    load(*state_);
    return state_->values[static_cast<std::size_t>(index)];
}

void Object::setValue(std::string_view name, const Value& value) { setValue(indexOf(*state_, name), value); }

void Object::setValue(int index, const Value& value) {
    const Property& p = propertyOf(*state_, index);
    if (!p.isScalar()) throw Error("Property '" + p.name + "' is not a scalar");
    if (p.isKept()) throw Error("Property '" + p.name + "' is kept by the database");
    Value v = coerce(p, value, *state_->schema);
    if (auto* d = implOf(*state_)) {
        requireWritable(*state_);
        if (p.primaryKey) {
            if (state_->values[static_cast<std::size_t>(index)] == v) return;
            throw Error("Primary key can't be changed after an object is inserted");
        }
        d->updateColumn(*state_, index, v);
    } else {
        state_->values[static_cast<std::size_t>(index)] = std::move(v);
    }
}

Value valueFromText(const Property& p, std::string_view text) {
    auto fail = [&]() {
        throw Error("Cannot convert '" + std::string(text) + "' for property '" + p.name + "' of type " +
                    toString(p.type));
    };
    if (text.empty() && p.optional) return Value();
    // Plain decimal numbers (a catalogue file's every number cell) read without a copy or the C
    // library's locale-aware parser; anything else (a sign, spaces, hex, out of range) takes the
    // general path below, which accepts or refuses it as before.
    const char* const first = text.data();
    const char* const last = first + text.size();
    if (p.type == PropertyType::integer) {
        std::int64_t n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        if (error == std::errc() && end == last) return Value(n);
    } else if (p.type == PropertyType::floating || p.type == PropertyType::doubleValue) {
        double n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        if (error == std::errc() && end == last && (n == 0 || std::isnormal(n))) return Value(n);
    }
    const std::string t(text);
    Value v;
    switch (p.type) {
        case PropertyType::boolean: {
            std::string lower;
            for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == "true" || lower == "1" || lower == "yes") {
                v = Value(true);
            } else if (lower == "false" || lower == "0" || lower == "no" || lower.empty()) {
                v = Value(false);
            } else {
                fail();
            }
            break;
        }
        case PropertyType::integer: {
            try {
                std::size_t used = 0;
                long long n = std::stoll(t, &used);
                if (used != t.size()) fail();
                v = Value(static_cast<std::int64_t>(n));
            } catch (const std::logic_error&) {
                if (t.empty())
                    v = Value(std::int64_t{0});
                else
                    fail();
            }
            break;
        }
        case PropertyType::floating:
        case PropertyType::doubleValue: {
            try {
                std::size_t used = 0;
                double n = std::stod(t, &used);
                // stod reads "nan" and "inf" too; a number column holds finite numbers.
                if (used != t.size() || !std::isfinite(n)) fail();
                v = Value(n);
            } catch (const std::logic_error&) {
                if (t.empty())
                    v = Value(0.0);
                else
                    fail();
            }
            break;
        }
        case PropertyType::string: v = Value(t); break;
        case PropertyType::date: {
            char* end = nullptr;
            double seconds = std::strtod(t.c_str(), &end);
            if (!t.empty() && end == t.c_str() + t.size()) {
                v = Value(Date{seconds});
            } else if (auto parsed = parseDate(t)) {
                v = Value(Date{*parsed});
            } else {
                fail();
            }
            break;
        }
        case PropertyType::data: v = Value(Blob(t.begin(), t.end())); break;
        default: fail();
    }
    return v;
}

void Object::setValueFromText(std::string_view name, std::string_view text) {
    const int index = indexOf(*state_, name);
    setValue(index, valueFromText(propertyOf(*state_, index), text));
}

Object Object::linkedObject(std::string_view name) const {
    const int index = indexOf(*state_, name);
    const Property& p = propertyOf(*state_, index);
    if (p.type != PropertyType::link) throw Error("Property '" + p.name + "' is not a link");
    auto* d = implOf(*state_);
    if (!d) {
        const auto& target = state_->links[static_cast<std::size_t>(index)];
        return target ? Object(target) : Object();
    }
    d->ensureLoaded(*state_);
    const Value& id = state_->values[static_cast<std::size_t>(index)];
    if (id.isNull()) return Object();
    return d->objectFor(d->requireSchema(p.targetClass), *id.asInt());
}

void Object::setLink(std::string_view name, const Object& target) {
    const int index = indexOf(*state_, name);
    const Property& p = propertyOf(*state_, index);
    if (p.type != PropertyType::link) throw Error("Property '" + p.name + "' is not a link");
    if (!target.isNull() && !target.objectSchema().isOrExtends(p.targetClass)) {
        throw Error("Property '" + p.name + "' links to " + p.targetClass + ", not " +
                    target.objectSchema().className());
    }
    auto* d = implOf(*state_);
    if (!d) {
        state_->links[static_cast<std::size_t>(index)] = target.state_;
        return;
    }
    requireWritable(*state_);
    Value id;
    if (!target.isNull()) {
        std::unordered_set<const ObjectState*> visiting;
        id = Value(d->addObject(target.state_, UpdatePolicy::error, visiting));
    }
    d->updateColumn(*state_, index, id);
}

ListCore Object::listCore(std::string_view name) const {
    const int index = indexOf(*state_, name);
    if (!propertyOf(*state_, index).isList()) throw Error("Property '" + std::string(name) + "' is not a list");
    return ListCore(state_, index);
}

ResultsCore Object::backlinksCore(std::string_view name) const {
    const int index = indexOf(*state_, name);
    const Property& p = propertyOf(*state_, index);
    if (p.type != PropertyType::backlinks) throw Error("Property '" + p.name + "' is not a backlinks property");
    auto results = std::make_shared<ResultsState>();
    auto* d = implOf(*state_);
    if (!d) {
        results->error = "An unmanaged record has no backlinks";
        return ResultsCore(results);
    }
    results->db = state_->db;
    results->schema = d->schemaFor(p.targetClass);
    results->source = ResultsState::Source::backlinks;
    results->ownerSchema = results->schema;
    results->ownerProperty = results->schema ? results->schema->indexOf(p.originProperty) : -1;
    results->ownerRowId = state_->rowId;
    if (!results->schema || results->ownerProperty < 0) results->error = "Unknown origin of backlinks '" + p.name + "'";
    return ResultsCore(results);
}

namespace {
Json toJson(const Object& o, std::vector<const ObjectState*>& path) {
    const ObjectState* s = o.state().get();
    if (std::find(path.begin(), path.end(), s) != path.end()) {
        const Property* pk = o.objectSchema().primaryKey();
        return pk ? valueToJson(o.value(pk->name)) : Json(nullptr);
    }
    path.push_back(s);
    Json out = Json::object();
    for (const auto& p : o.objectSchema().properties()) {
        if (p.isScalar()) {
            out[p.name] = valueToJson(o.value(p.name));
        } else if (p.type == PropertyType::link) {
            Object target = o.linkedObject(p.name);
            out[p.name] = target.isNull() ? Json(nullptr) : toJson(target, path);
        } else if (p.isList()) {
            Json array = Json::array();
            ListCore list = o.listCore(p.name);
            for (std::size_t i = 0; i < list.count(); ++i) {
                array.push_back(p.type == PropertyType::linkList ? toJson(list.objectAt(i), path)
                                                                 : valueToJson(list.valueAt(i)));
            }
            out[p.name] = std::move(array);
        }
    }
    path.pop_back();
    return out;
}
}  // namespace

Json Object::toDictionary() const {
    std::vector<const ObjectState*> path;
    return toJson(*this, path);
}

NotificationToken Object::observe(std::function<void(const ObjectChange&)> callback) const {
    auto* d = state_ ? implOf(*state_) : nullptr;
    if (!d) return NotificationToken();
    auto r = std::make_shared<Registration>();
    r->kind = Registration::Kind::object;
    r->object = *this;
    r->objectCallback = std::move(callback);
    return d->addRegistration(std::move(r));
}

// --- Lists -----------------------------------------------------------------------------------

const Property& ListCore::property() const { return propertyOf(*owner_, property_); }

namespace {
ListState& loadedList(const std::shared_ptr<ObjectState>& owner, int index) {
    ListState& list = owner->list(index);
    if (auto* d = implOf(*owner)) {
        d->ensureLoaded(*owner);
        d->loadList(*owner, index, list);
    }
    return list;
}

void checkIndex(std::size_t index, std::size_t count) {
    if (index >= count) {
        throw std::out_of_range("Index " + std::to_string(index) + " is out of bounds (count " + std::to_string(count) +
                                ")");
    }
}
}  // namespace

std::size_t ListCore::count() const {
    const ListState& list = loadedList(owner_, property_);
    if (property().type != PropertyType::linkList) return list.values.size();
    return implOf(*owner_) ? list.ids.size() : list.objects.size();
}

Object ListCore::objectAt(std::size_t index) const {
    const Property& p = property();
    if (p.type != PropertyType::linkList) throw Error("Property '" + p.name + "' is not a list of records");
    ListState& list = loadedList(owner_, property_);
    auto* d = implOf(*owner_);
    if (!d) {
        checkIndex(index, list.objects.size());
        return Object(list.objects[index]);
    }
    checkIndex(index, list.ids.size());
    return d->objectFor(d->requireSchema(p.targetClass), list.ids[index]);
}

Value ListCore::valueAt(std::size_t index) const {
    const Property& p = property();
    if (p.type == PropertyType::linkList) throw Error("Property '" + p.name + "' is a list of records");
    ListState& list = loadedList(owner_, property_);
    checkIndex(index, list.values.size());
    return list.values[index];
}

namespace {
// Managed lists keep an ordering key per element; inserting shifts the keys after it. The list
// state is current on entry and follows the row written, so the next append reads nothing.
void insertRow(DatabaseImpl& d, ObjectState& owner, int index, std::size_t at, const Value& value) {
    const Property& p = propertyOf(owner, index);
    ListState& list = owner.list(index);
    const std::string l = listTableName(*owner.schema, p);
    std::int64_t pos = 0;
    if (at < list.positions.size()) {
        pos = list.positions[at];
        Stmt shift = d.connection.prepare("UPDATE " + l + " SET pos = pos + 1 WHERE owner = ?1 AND pos >= ?2");
        shift.bindInt(1, owner.rowId);
        shift.bindInt(2, pos);
        shift.run();
    } else if (!list.positions.empty()) {
        pos = list.positions.back() + 1;
    }
    Stmt insert = d.connection.prepare("INSERT INTO " + l + " (owner, pos, value) VALUES (?1, ?2, ?3)");
    insert.bindInt(1, owner.rowId);
    insert.bindInt(2, pos);
    insert.bind(3, value);
    insert.run();
    const auto offset = static_cast<std::ptrdiff_t>(std::min(at, list.positions.size()));
    for (auto k = static_cast<std::size_t>(offset); k < list.positions.size(); ++k) ++list.positions[k];
    list.positions.insert(list.positions.begin() + offset, pos);
    if (p.type == PropertyType::linkList) {
        list.ids.insert(list.ids.begin() + offset, *value.asInt());
    } else {
        list.values.insert(list.values.begin() + offset, value);
    }
    d.noteListWritten(owner, index, list);
    d.markModified(*owner.schema, owner.rowId, index);
}
}  // namespace

void ListCore::insert(std::size_t index, const Object& object) const {
    const Property& p = property();
    if (p.type != PropertyType::linkList) throw Error("Property '" + p.name + "' is not a list of records");
    if (object.isNull()) throw Error("Lists cannot hold empty handles");
    if (!object.objectSchema().isOrExtends(p.targetClass)) {
        throw Error("List '" + p.name + "' holds " + p.targetClass + ", not " + object.objectSchema().className());
    }
    if (index > count()) checkIndex(index, count());
    auto* d = implOf(*owner_);
    if (!d) {
        auto& objects = owner_->list(property_).objects;
        objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(index), object.state());
        return;
    }
    requireWritable(*owner_);
    std::unordered_set<const ObjectState*> visiting;
    std::int64_t id = d->addObject(object.state(), UpdatePolicy::error, visiting);
    loadedList(owner_, property_);
    insertRow(*d, *owner_, property_, index, Value(id));
}

void ListCore::insertValue(std::size_t index, const Value& value) const {
    const Property& p = property();
    if (p.type == PropertyType::linkList) throw Error("Property '" + p.name + "' is a list of records");
    Property element = p;
    element.type = p.type == PropertyType::stringList ? PropertyType::string : PropertyType::integer;
    Value v = coerce(element, value, *owner_->schema);
    if (index > count()) checkIndex(index, count());
    auto* d = implOf(*owner_);
    if (!d) {
        auto& values = owner_->list(property_).values;
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(index), std::move(v));
        return;
    }
    requireWritable(*owner_);
    loadedList(owner_, property_);
    insertRow(*d, *owner_, property_, index, v);
}

void ListCore::remove(std::size_t index) const {
    checkIndex(index, count());
    auto* d = implOf(*owner_);
    ListState& list = owner_->list(property_);
    if (!d) {
        if (property().type == PropertyType::linkList) {
            list.objects.erase(list.objects.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            list.values.erase(list.values.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return;
    }
    requireWritable(*owner_);
    Stmt del = d->connection.prepare("DELETE FROM " + listTableName(*owner_->schema, property()) +
                                     " WHERE owner = ?1 AND pos = ?2");
    del.bindInt(1, owner_->rowId);
    del.bindInt(2, list.positions[index]);
    del.run();
    const auto at = static_cast<std::ptrdiff_t>(index);
    list.positions.erase(list.positions.begin() + at);
    if (property().type == PropertyType::linkList) {
        list.ids.erase(list.ids.begin() + at);
    } else {
        list.values.erase(list.values.begin() + at);
    }
    d->noteListWritten(*owner_, property_, list);
    d->markModified(*owner_->schema, owner_->rowId, property_);
}

void ListCore::removeAll() const {
    auto* d = implOf(*owner_);
    ListState& list = owner_->list(property_);
    if (!d) {
        list.objects.clear();
        list.values.clear();
        return;
    }
    requireWritable(*owner_);
    Stmt del = d->connection.prepare("DELETE FROM " + listTableName(*owner_->schema, property()) + " WHERE owner = ?1");
    del.bindInt(1, owner_->rowId);
    del.run();
    list.ids.clear();
    list.positions.clear();
    list.values.clear();
    d->noteListWritten(*owner_, property_, list);
    d->markModified(*owner_->schema, owner_->rowId, property_);
}

std::optional<std::size_t> ListCore::indexOf(const Object& object) const {
    if (object.isNull() || property().type != PropertyType::linkList) return std::nullopt;
    ListState& list = loadedList(owner_, property_);
    if (!implOf(*owner_)) {
        for (std::size_t i = 0; i < list.objects.size(); ++i) {
            if (list.objects[i] == object.state()) return i;
        }
        return std::nullopt;
    }
    if (object.state()->db != owner_->db) return std::nullopt;
    for (std::size_t i = 0; i < list.ids.size(); ++i) {
        if (list.ids[i] == object.state()->rowId) return i;
    }
    return std::nullopt;
}

ResultsCore ListCore::asResults() const {
    auto results = std::make_shared<ResultsState>();
    const Property& p = property();
    auto* d = implOf(*owner_);
    if (!d || p.type != PropertyType::linkList) {
        results->error = d ? "Only lists of records can be queried" : "An unmanaged list cannot be queried";
        return ResultsCore(results);
    }
    results->db = owner_->db;
    results->schema = d->schemaFor(p.targetClass);
    results->source = ResultsState::Source::list;
    results->ownerSchema = owner_->schema;
    results->ownerProperty = property_;
    results->ownerRowId = owner_->rowId;
    return ResultsCore(results);
}

NotificationToken ListCore::observe(std::function<void(const CollectionChange&)> callback) const {
    auto* d = implOf(*owner_);
    if (!d) return NotificationToken();
    auto r = std::make_shared<Registration>();
    r->kind = Registration::Kind::list;
    r->list = *this;
    r->listCallback = std::move(callback);
    return d->addRegistration(std::move(r));
}

// --- Thread-safe references ----------------------------------------------------------------------

std::shared_ptr<ReferenceData> detail::makeReference(const Object& object) {
    if (!object.isManaged()) throw Error("Only managed records can be handed to another thread");
    auto data = std::make_shared<ReferenceData>();
    data->configuration = object.database()->configuration();
    data->className = object.objectSchema().className();
    data->rowId = object.state()->rowId;
    return data;
}

std::shared_ptr<ReferenceData> detail::makeReference(const ResultsCore& results) {
    if (!results.state() || !results.state()->db)
        throw Error("Only results of a database can be handed to another thread");
    auto data = std::make_shared<ReferenceData>();
    data->configuration = results.database()->configuration();
    const ResultsState& source = *results.state();
    auto copy = source.derive();
    // Ids already read go along: the receiver uses them while the file has had no commit since.
    if (source.idsCurrent()) {
        copy->ids = source.ids;
        copy->idsLoaded = true;
        copy->idsFileChanges = source.idsFileChanges;
    } else {
        // So do the count and the first rows read alone: the receiver shows a large result's
        // first rows while the sender reads the rest.
        const std::uint64_t version = source.db->impl().version;
        if (source.counted && source.countedVersion == version && source.countedFileChanges) {
            copy->counted = source.counted;
            copy->countedFileChanges = source.countedFileChanges;
        }
        if (source.firstIdsLoaded && source.firstIdsVersion == version && source.firstIdsFileChanges) {
            copy->firstIds = source.firstIds;
            copy->firstIdsLoaded = true;
            copy->firstIdsFileChanges = source.firstIdsFileChanges;
            copy->firstRowsWanted = source.firstRowsWanted;
        }
    }
    copy->db.reset();
    data->results = std::move(copy);
    return data;
}

std::shared_ptr<ReferenceData> detail::makeReference(const Configuration& configuration, std::string_view className,
                                                     std::vector<Predicate> predicates, std::vector<SortDescriptor> sort,
                                                     std::vector<std::int64_t> rows, std::uint64_t fileChanges) {
    const ObjectSchema* schema = nullptr;
    for (const auto* type : configuration.objectTypes) {
        if (type && type->className() == className) schema = type;
    }
    if (!schema) throw Error("The type is not in the configuration: " + std::string(className));
    auto data = std::make_shared<ReferenceData>();
    data->configuration = configuration;
    auto state = std::make_shared<ResultsState>();
    state->schema = schema;
    state->predicates = std::move(predicates);
    state->sort = std::move(sort);
    state->ids = std::move(rows);
    state->idsLoaded = true;
    state->idsFileChanges = fileChanges;
    data->results = std::move(state);
    return data;
}

Object detail::resolveObject(const ReferenceData& data, Database& database) {
    const ObjectSchema* schema = database.schemaFor(data.className);
    if (!schema) return Object();
    Object o = database.impl().objectFor(*schema, data.rowId);
    return o.isInvalidated() ? Object() : o;
}

ResultsCore detail::resolveResults(const ReferenceData& data, Database& database) {
    auto state = data.results->derive();
    state->db = database.shared_from_this();
    state->schema = database.schemaFor(data.results->schema ? data.results->schema->className() : "");
    if (state->ownerSchema) state->ownerSchema = database.schemaFor(state->ownerSchema->className());
    if (!state->schema) state->error = "The type is not in this database";
    const ResultsState& sent = *data.results;
    if (state->schema && sent.idsLoaded && !database.isInWriteTransaction() &&
        database.configuration().file == data.configuration.file && fileChangeCount(database) == sent.idsFileChanges) {
        state->ids = sent.ids;
        state->idsLoaded = true;
        state->idsFileChanges = sent.idsFileChanges;
        state->version = database.impl().version;
    }
    const bool sameFile = state->schema && !state->idsLoaded && !database.isInWriteTransaction() &&
                          database.configuration().file == data.configuration.file;
    const std::uint64_t changes = sameFile ? fileChangeCount(database) : 0;
    if (sameFile && sent.counted && sent.countedFileChanges == changes) {
        state->counted = sent.counted;
        state->countedVersion = database.impl().version;
        state->countedFileChanges = changes;
    }
    if (sameFile && sent.firstIdsLoaded && sent.firstIdsFileChanges == changes) {
        state->firstIds = sent.firstIds;
        state->firstIdsLoaded = true;
        state->firstIdsVersion = database.impl().version;
        state->firstIdsFileChanges = changes;
        state->firstRowsWanted = sent.firstRowsWanted;
    }
    return ResultsCore(std::move(state));
}

}  // namespace kartova::db
