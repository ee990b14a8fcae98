#pragma once

#include "objectdb/Value.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kartova::db {

enum class PropertyType {
    boolean,
    integer,
    floating,  // stored as a double; the float/double distinction is kept for introspection
    doubleValue,
    string,
    date,
    data,
    link,         // optional to-one link
    linkList,     // ordered list of links
    stringList,   // ordered list of strings
    integerList,  // ordered list of 64-bit integers
    backlinks,    // computed: the records of targetClass whose originProperty links here
};

const char* toString(PropertyType type);

struct Property {
    std::string name;
    PropertyType type = PropertyType::string;
    bool optional = false;
    bool indexed = false;
    bool primaryKey = false;
    /// Text kept in the type's substring search index, so CONTAINS[c] and CONTAINS[cd] on it
    /// look words up instead of folding every row.
    bool searchable = false;
    /// A stored Boolean the database keeps itself (records never write it): whether some record
    /// of the list property `anyOfList` has its Boolean `anyOfProperty` true or, when
    /// `anyOfProperty` is a list of those records, that list non-empty. Queries read it as a
    /// column; loaded records do not carry it.
    std::string anyOfList;
    std::string anyOfProperty;
    bool isKept() const { return !anyOfList.empty(); }
    std::string targetClass;     // link, linkList, backlinks
    std::string originProperty;  // backlinks
    Value defaultValue;          // value of a new record (null means the type's zero)

    bool isScalar() const { return type <= PropertyType::data; }
    /// Stored in the record's own table (scalars and to-one links).
    bool isColumn() const { return type <= PropertyType::link; }
    bool isList() const {
        return type == PropertyType::linkList || type == PropertyType::stringList || type == PropertyType::integerList;
    }
    bool isToMany() const { return isList() || type == PropertyType::backlinks; }
};

/// The declared shape of one record type: its class name, properties (in declaration order),
/// primary key and indexes. Record classes build it once with the Builder:
///
///     static const db::ObjectSchema s = db::ObjectSchema::Builder("Product")
///         .string("productId").primaryKey()
///         .string("productName").indexed()
///         .optionalInteger("productMaxQuantity")
///         .boolean("productIsActive").defaultValue(true)
///         .linkList("productVariants", "ProductVariant")
///         .backlinks("productCategories", "Categories", "categoryProducts")
///         .ignored("currentPrice")
///         .build();
class ObjectSchema {
public:
    class Builder;

    const std::string& className() const { return className_; }
    /// The type this one extends, or nullptr.
    const ObjectSchema* base() const { return base_; }
    /// True when this type is `className` or extends it (directly or further up).
    bool isOrExtends(std::string_view className) const;

    const std::vector<Property>& properties() const { return properties_; }
    const Property* property(std::string_view name) const;
    int indexOf(std::string_view name) const;  // -1 when unknown
    const Property* primaryKey() const { return primaryKey_ < 0 ? nullptr : &properties_[primaryKey_]; }
    int primaryKeyIndex() const { return primaryKey_; }
    /// Properties of the record class kept out of storage (documentation; no column exists).
    const std::vector<std::string>& ignoredProperties() const { return ignored_; }
    /// Indexes over several columns, each its columns in key order.
    const std::vector<std::vector<std::string>>& compositeIndexes() const { return compositeIndexes_; }

    /// A canonical text of what is stored (types, columns, links, keys, indexes); two schemas
    /// with the same fingerprint share a file layout. Made once, as the schema is built: every
    /// connection that opens a file compares it with the file's.
    const std::string& fingerprint() const;

private:
    std::string describe() const;

    std::string className_;
    const ObjectSchema* base_ = nullptr;
    std::vector<Property> properties_;
    std::vector<std::string> ignored_;
    std::vector<std::vector<std::string>> compositeIndexes_;
    int primaryKey_ = -1;
    std::string fingerprint_;
};

class ObjectSchema::Builder {
public:
    explicit Builder(std::string className);

    /// Starts from every property of `base` (the base must outlive this schema: record
    /// schemas are function-local statics).
    Builder& extends(const ObjectSchema& base);

    Builder& boolean(std::string name) { return add(std::move(name), PropertyType::boolean, false); }
    Builder& integer(std::string name) { return add(std::move(name), PropertyType::integer, false); }
    Builder& floating(std::string name) { return add(std::move(name), PropertyType::floating, false); }
    Builder& doubleValue(std::string name) { return add(std::move(name), PropertyType::doubleValue, false); }
    Builder& string(std::string name) { return add(std::move(name), PropertyType::string, false); }
    Builder& date(std::string name) { return add(std::move(name), PropertyType::date, false); }
    Builder& data(std::string name) { return add(std::move(name), PropertyType::data, false); }
    Builder& optionalBoolean(std::string name) { return add(std::move(name), PropertyType::boolean, true); }
    Builder& optionalInteger(std::string name) { return add(std::move(name), PropertyType::integer, true); }
    Builder& optionalFloating(std::string name) { return add(std::move(name), PropertyType::floating, true); }
    Builder& optionalDouble(std::string name) { return add(std::move(name), PropertyType::doubleValue, true); }
    Builder& optionalString(std::string name) { return add(std::move(name), PropertyType::string, true); }
    Builder& optionalDate(std::string name) { return add(std::move(name), PropertyType::date, true); }
    Builder& optionalData(std::string name) { return add(std::move(name), PropertyType::data, true); }
    Builder& link(std::string name, std::string targetClass);
    Builder& linkList(std::string name, std::string targetClass);
    Builder& stringList(std::string name) { return add(std::move(name), PropertyType::stringList, false); }
    Builder& integerList(std::string name) { return add(std::move(name), PropertyType::integerList, false); }
    Builder& backlinks(std::string name, std::string originClass, std::string originProperty);
    /// A member of the record class that is never stored.
    Builder& ignored(std::string name);

    // Modifiers of the property declared last.
    Builder& primaryKey();
    Builder& indexed();
    /// The text goes into the type's substring search index (strings only).
    Builder& searchable();
    /// A Boolean the database keeps: whether some record of the list `list` (declared before)
    /// has its Boolean `elementProperty` true, or its list `elementProperty` non-empty. A
    /// predicate on it reads one column instead of every element of every candidate's list.
    Builder& anyOf(std::string name, std::string list, std::string elementProperty);
    Builder& defaultValue(Value value);

    /// An index over several scalar properties (declared before), in key order: the shape of
    /// a filter on the first ones with a sort or range on the last.
    Builder& index(std::vector<std::string> properties);

    ObjectSchema build();

private:
    Builder& add(std::string name, PropertyType type, bool optional);
    Property& last();
    ObjectSchema schema_;
};

}  // namespace kartova::db
