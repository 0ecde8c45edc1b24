#pragma once

// Between values and Excel's records.

#include "host/value.hpp"
#include "rv/excel/excelrecords.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace Host {

/// Something that the add-in did and that Excel would not tolerate.
class Fault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The type word of the record for `value`.
std::uint16_t recordType(const Value& value);

/// Whether a record can hold the value: no text above 255 characters, no more than 65,535 rows or columns.
bool fitsRecord(const Value& value);

/// Copies a record of the add-in's. Throws a `Fault` for one that is malformed.
Value readRecord(const XLOPER& record);

/// The text of a well-formed text record, where it stands; nothing for any other record.
std::optional<std::string_view> textOf(const XLOPER& record);

/// A record and the memory behind it. Every text and array is a block of its own, of the exact size, so that a
/// sanitizer sees any read beyond it.
class Record {
public:
    /// Texts are cut to 255 characters.
    explicit Record(const Value& value);
    explicit Record(std::string_view text);

    XLOPER& get() { return record_; }

private:
    void setText(std::string_view text);

    XLOPER record_{};
    std::unique_ptr<char[]> text_;
    std::vector<Record> elements_;
    std::vector<XLOPER> elementRecords_;
};

/// The records that callbacks have given to the add-in, and that it must give back exactly once.
class Ledger {
public:
    /// `function` is the number of the callback that answers.
    XLOPER lend(const Value& value, int function);
    XLOPER lend(std::string_view text, int function);

    /// Throws a `Fault` for a text or array that is not on loan.
    void takeBack(const XLOPER& record);

    /// A line for each record still on loan.
    std::vector<std::string> leaks() const;

private:
    struct Loan {
        Record record;
        int function;
    };

    using Loans = std::unordered_map<const void*, Loan>;

    /// `memory` is the record's, which is not on loan yet.
    void keep(const void* memory, Record&& record, int function);

    Loans loans_;
    std::vector<Loans::node_type> spareLoans_; ///< Given back, to serve again without allocating.
};

} // namespace Host
