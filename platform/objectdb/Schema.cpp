#include "objectdb/Schema.hpp"

#include "objectdb/Error.hpp"

namespace kartova::db {

const char* toString(PropertyType type) {
    switch (type) {
        case PropertyType::boolean: return "bool";
        case PropertyType::integer: return "int";
        case PropertyType::floating: return "float";
        case PropertyType::doubleValue: return "double";
        case PropertyType::string: return "string";
        case PropertyType::date: return "date";
        case PropertyType::data: return "data";
        case PropertyType::link: return "object";
        case PropertyType::linkList: return "list<object>";
        case PropertyType::stringList: return "list<string>";
        case PropertyType::integerList: return "list<int>";
        case PropertyType::backlinks: return "linkingObjects";
    }
    return "?";
}

bool ObjectSchema::isOrExtends(std::string_view className) const {
    for (const ObjectSchema* s = this; s != nullptr; s = s->base_) {
        if (s->className_ == className) return true;
    }
    return false;
}

const Property* ObjectSchema::property(std::string_view name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : &properties_[static_cast<std::size_t>(i)];
}

int ObjectSchema::indexOf(std::string_view name) const {
    // Record types have a few dozen properties at most: a linear scan beats hashing here.
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        if (properties_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& ObjectSchema::fingerprint() const { return fingerprint_; }

std::string ObjectSchema::describe() const {
    std::string out = className_ + "{";
    for (const auto& p : properties_) {
        if (p.type == PropertyType::backlinks) continue;  // computed, nothing stored
        out += p.name + ":" + toString(p.type);
        if (p.optional) out += "?";
        if (!p.targetClass.empty()) out += "<" + p.targetClass + ">";
        if (p.primaryKey) out += "!pk";
        if (p.indexed) out += "!idx";
        if (p.searchable) out += "!search";
        if (p.isKept()) out += "!any(" + p.anyOfList + "." + p.anyOfProperty + ")";
        out += ";";
    }
    for (const auto& columns : compositeIndexes_) {
        out += "!idx(";
        for (const auto& column : columns) out += column + ",";
        out += ");";
    }
    return out + "}";
}

ObjectSchema::Builder::Builder(std::string className) { schema_.className_ = std::move(className); }

ObjectSchema::Builder& ObjectSchema::Builder::extends(const ObjectSchema& base) {
    schema_.base_ = &base;
    schema_.properties_ = base.properties_;
    schema_.primaryKey_ = base.primaryKey_;
    schema_.ignored_ = base.ignored_;
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::add(std::string name, PropertyType type, bool optional) {
    if (schema_.indexOf(name) >= 0) throw Error("Property '" + name + "' declared twice on " + schema_.className_);
    Property p;
    p.name = std::move(name);
    p.type = type;
    p.optional = optional;
    schema_.properties_.push_back(std::move(p));
    return *this;
}

Property& ObjectSchema::Builder::last() {
    if (schema_.properties_.empty()) throw Error("No property declared yet on " + schema_.className_);
    return schema_.properties_.back();
}

ObjectSchema::Builder& ObjectSchema::Builder::link(std::string name, std::string targetClass) {
    add(std::move(name), PropertyType::link, true);
    last().targetClass = std::move(targetClass);
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::linkList(std::string name, std::string targetClass) {
    add(std::move(name), PropertyType::linkList, false);
    last().targetClass = std::move(targetClass);
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::backlinks(std::string name, std::string originClass,
                                                        std::string originProperty) {
    add(std::move(name), PropertyType::backlinks, false);
    last().targetClass = std::move(originClass);
    last().originProperty = std::move(originProperty);
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::ignored(std::string name) {
    schema_.ignored_.push_back(std::move(name));
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::primaryKey() {
    Property& p = last();
    if (p.type != PropertyType::string && p.type != PropertyType::integer) {
        throw Error("Primary key '" + p.name + "' must be a string or an integer");
    }
    if (schema_.primaryKey_ >= 0) throw Error("Two primary keys on " + schema_.className_);
    p.primaryKey = true;
    p.indexed = true;
    schema_.primaryKey_ = static_cast<int>(schema_.properties_.size() - 1);
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::indexed() {
    Property& p = last();
    if (!p.isScalar()) throw Error("Only scalar properties can be indexed: " + p.name);
    p.indexed = true;
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::searchable() {
    Property& p = last();
    if (p.type != PropertyType::string) throw Error("Only text properties can be searchable: " + p.name);
    p.searchable = true;
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::anyOf(std::string name, std::string list, std::string elementProperty) {
    const Property* source = schema_.property(list);
    if (!source || source->type != PropertyType::linkList) {
        throw Error("'" + name + "' needs a list of records declared before it, not '" + list + "'");
    }
    add(std::move(name), PropertyType::boolean, false);
    last().anyOfList = std::move(list);
    last().anyOfProperty = std::move(elementProperty);
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::defaultValue(Value value) {
    last().defaultValue = std::move(value);
    return *this;
}

ObjectSchema::Builder& ObjectSchema::Builder::index(std::vector<std::string> properties) {
    if (properties.size() < 2) throw Error("An index over several properties needs at least two on " + schema_.className_);
    for (const auto& name : properties) {
        const Property* p = schema_.property(name);
        if (!p || !p->isColumn()) throw Error("Only stored scalar properties can be indexed: " + name);
    }
    schema_.compositeIndexes_.push_back(std::move(properties));
    return *this;
}

ObjectSchema ObjectSchema::Builder::build() {
    schema_.fingerprint_ = schema_.describe();
    return std::move(schema_);
}

}  // namespace kartova::db
