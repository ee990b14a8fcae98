#pragma once

#include "objectdb/Database.hpp"
#include "objectdb/Object.hpp"
#include "objectdb/Results.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kartova::db {

/// Writes several scalar properties (by property index) of `object` at once: a managed record
/// gets one UPDATE of those columns (inside a write transaction), an unmanaged one plain
/// assignments. Observers hear of each property as with setValue(). Links and lists are not
/// scalars; a changed primary key is refused as by setValue().
void setValues(Object& object, const std::vector<std::pair<int, Value>>& values);

/// Writes one value to a scalar property of many records of `className`, given by row id, in one
/// statement (inside a write transaction); observers hear of each record written as with
/// setValue(). Rows that are no record, and with `onlyWhereDifferent` those that hold the value
/// already, are left as they are. Throws Error for an unknown type, or a property that is not a
/// stored scalar, a primary key or one the database keeps.
void setValueOfRows(Database& database, std::string_view className, const std::vector<std::int64_t>& rows,
                    std::string_view property, const Value& value, bool onlyWhereDifferent = true);

/// Writes one value to a scalar property of the records the link `linkProperty` of a result's
/// records points to, each once, in one statement that reads the result's rows itself (inside a
/// write transaction of the result's database); records that hold the value already are left
/// as they are. Observers hear as with setValueOfRows(). The number of records written. Throws
/// Error as setValueOfRows() does, for a property that is not a link, or a result with no query.
std::size_t setValueOfLinkedRows(const ResultsCore& results, std::string_view linkProperty, std::string_view property,
                                 const Value& value);

/// Writes one value to a scalar property of a result's records, in one statement that reads the
/// result's rows itself (inside a write transaction of the result's database); records that hold
/// the value already are left as they are. Observers hear as with setValueOfRows(). The number
/// of records written. Throws Error as setValueOfRows() does, or for a result with no query.
std::size_t setValueOfResultRows(const ResultsCore& results, std::string_view property, const Value& value);

/// An aggregate over the records a list holds, kept in a scalar property of the list's owner.
struct ListAggregate {
    enum class Kind {
        any,  // whether some listed record's value is true (a boolean)
        sum,  // the listed records' values added up (an integer)
    };
    std::string to;  // of the owners: the stored scalar written
    Kind kind = Kind::sum;
    std::string of;  // of the listed records: a stored scalar; a null, or a record that is gone, counts as none
};

/// For each record of `ownerClass` whose list of records `listProperty` holds one of a result's
/// records, each aggregate over every record its list holds (as often as it holds it), as the
/// write transaction now holds them, written in one statement that reads the result itself
/// (inside a write transaction of the result's database); owners that hold their values already
/// are left as they are. Observers hear of the values that changed, as with setValueOfRows(),
/// and of no other. The number of values that changed.
/// Throws Error for a result with no query, a property that is not a list of the result's type,
/// an aggregate its property cannot hold, or as setValueOfRows() does.
std::size_t setListAggregates(const ResultsCore& listed, std::string_view ownerClass, std::string_view listProperty,
                              const std::vector<ListAggregate>& aggregates);

/// A property the records a link points to take from the records linking to them: a stored
/// scalar, or a list of records, of the same type (and target) on both sides.
struct LinkedCopy {
    std::string from;  // of the linking records
    std::string to;    // of the records linked to
    bool nullKeeps = false;  // a scalar's null leaves the value of an earlier linking record, or the stored one
};

/// What copyToLinkedRecords() did.
struct LinkedCopyOutcome {
    std::vector<std::int64_t> covered;  // the records some linking record points to, ascending
    std::vector<std::size_t> linking;   // per result: its records whose link points to a record (of the targets)
};

/// For each record that the link `linkProperty` of some record of `sources` points to, each
/// copy's value taken from the last of those records (the results in order, each in storage
/// order; a copy that keeps on null from the last whose value is not null), in a few statements
/// for every record at once (inside a write transaction of the results' database). Only the
/// values that differ are written, and observers hear of them as with setValues() and list
/// writes; the tables' triggers run as for any write. Throws Error for results of several types
/// or with a sort, a property that is not a link, a copy whose sides differ in type or target, a
/// written property the database keeps, or a null copied into a property that takes none.
/// With `targets` (a result of the linked type, in storage order), only its records are
/// written, and only the linking records that point to one of them count: its records are
/// found once, where a condition of `sources` on the linked record is read again for each
/// linking record. Throws Error as well for targets of another type or with a sort.
LinkedCopyOutcome copyToLinkedRecords(const std::vector<ResultsCore>& sources, std::string_view linkProperty,
                                      const std::vector<LinkedCopy>& copies, const ResultsCore* targets = nullptr);

/// Rows of one type written by primary key, as a file of rows gives them: each row's stored
/// values of the given properties are read with its key in one statement and compared as stored,
/// and only those that differ are written, in one UPDATE of the changed columns (observers hear
/// of them as with setValues()). Its statements stay prepared from one row to the next;
/// used inside a write transaction on the database's owner thread.
class KeyedRowWriter {
public:
    /// `properties`: indexes of stored scalar properties of the type, its primary key not among
    /// them. Throws Error for any other.
    KeyedRowWriter(Database& database, std::string_view className, std::vector<int> properties);
    ~KeyedRowWriter();
    KeyedRowWriter(const KeyedRowWriter&) = delete;
    KeyedRowWriter& operator=(const KeyedRowWriter&) = delete;

    struct Outcome {
        bool found = false;       // a record has the key
        std::size_t written = 0;  // properties that differed, now written
    };
    /// `values[k]` is the value of properties[k] (converted to the property's type); an empty
    /// one, or one past the end, leaves the stored value. A key of no record writes nothing.
    Outcome write(const Value& primaryKey, const std::vector<std::optional<Value>>& values);

    /// The row id of the record with the key (0 for none), read from the key's index alone: a
    /// file's rows looked up first can be written in the order they are stored.
    std::int64_t rowOf(const Value& primaryKey);
    /// As rowOf() for a key given as text: for a text primary key the text is looked up as it
    /// is, with no value made of it; a key of another type is converted as a value of text.
    std::int64_t rowOf(std::string_view primaryKey);
    /// As write(), for the record of a row id rowOf() gave.
    Outcome writeRow(std::int64_t rowId, const std::vector<std::optional<Value>>& values);

    /// A property's part of a row for writeCells(): none (the stored value stays), a value, a
    /// text the caller holds until the write returns, or a number or Boolean the caller read
    /// from its text. A text property's text is compared and written where it lies, with no
    /// value made of it; another property's is converted as valueFromText() converts it. An
    /// integer, a double or a Boolean is compared with the stored column and bound as it is
    /// for a property of its own type (no value made of it), and converted as a value of its
    /// kind for any other.
    using Cell = std::variant<std::monostate, Value, std::string_view, std::int64_t, double, bool>;
    /// As writeRow(), `cells[k]` the part of properties[k].
    Outcome writeCells(std::int64_t rowId, const std::vector<Cell>& cells);

    /// Many rows written at once. While it is open, the rows it writes go with the table's
    /// triggers silent and the writer makes their notes itself (the search tables' pending rows,
    /// the packed rows' stale chunks): a trigger's program run for every row costs more than the
    /// row's write. Only when each trigger on the table is one this build makes, as it makes it;
    /// otherwise the triggers run as ever. The database takes no other write while one is open
    /// (Error), nor a commit.
    class Batch {
    public:
        explicit Batch(KeyedRowWriter& writer);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        /// As KeyedRowWriter::writeRow() and writeCells().
        Outcome writeRow(std::int64_t rowId, const std::vector<std::optional<Value>>& values);
        Outcome writeCells(std::int64_t rowId, const std::vector<Cell>& cells);
        /// Whether the table's triggers are silent (the writer makes their notes).
        bool silent() const { return silent_; }

    private:
        KeyedRowWriter& writer_;
        bool silent_ = false;
    };

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The value a scalar property takes from text, as Object::setValueFromText() writes it. Throws
/// Error when the text does not convert.
Value valueFromText(const Property& property, std::string_view text);

}  // namespace kartova::db
