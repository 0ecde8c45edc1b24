/*
 * Converts between the host's Value and Excel's XLOPER record, and keeps account of records lent
 * out. readRecord copies a record into a Value and throws a Fault on a malformed one; Record goes
 * the other way and owns the text or elements that its XLOPER points to. Ledger holds such a
 * Record under the address of its memory until takeBack gets that address, and leaks lists what is
 * still out.
 */
#include "host/records.hpp"

#include <algorithm>

namespace Host {

namespace {

std::uint16_t plainType(const XLOPER& record) {
    return record.type & ~(xlbitXLFree | xlbitDLLFree);
}

/// The memory that a record points to, if it is of a type that has any.
std::optional<const void*> memoryOf(const XLOPER& record) {
    switch (plainType(record)) {
    case xltypeStr: return record.value.text;
    case xltypeMulti: return record.value.array.elements;
    default: return std::nullopt;
    }
}

Value readArray(const XLOPER::Array& array) {
    // Widened before multiplying: 65535 times 65535 would overflow an int.
    const std::size_t size = std::size_t(array.rows) * array.columns;
    if (size == 0)
        throw Fault("an array record has no elements");
    std::vector<Value> elements;
    elements.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Refused before readRecord is called, so its recursion through here goes one level deep
        // at most.
        if (array.elements[i].type & (xltypeMulti | xltypeSRef))
            throw Fault("an array record holds an array or a reference");
        elements.push_back(readRecord(array.elements[i]));
    }
    return Value::array(std::move(elements), array.columns);
}

} // namespace

std::uint16_t recordType(const Value& value) {
    // The entries follow the order of Value::Kind, which indexes them; a changed enum needs a
    // changed table.
    static constexpr std::uint16_t byKind[] = {xltypeMissing, xltypeNil, xltypeNum,   xltypeStr,
                                               xltypeBool,    xltypeErr, xltypeMulti, xltypeSRef};
    return byKind[static_cast<int>(value.kind())];
}

// Worth asking before building a Record, which cuts a longer text and narrows the sides to 16
// bits.
bool fitsRecord(const Value& value) {
    if (value.isArray())
        return std::max(value.rows(), value.columns()) <= xlMaxArraySide &&
               std::ranges::all_of(value.elements(), fitsRecord);
    return !value.isText() || value.text().size() <= xlMaxTextLength;
}

Value readRecord(const XLOPER& record) {
    // An empty optional does not equal nullptr, so numbers and other types without memory pass; a
    // null text or array pointer stops here, which lets the cases below dereference it.
    if (memoryOf(record) == nullptr)
        throw Fault("a text or array record holds a null pointer");

    const XLOPER::Value& value = record.value;
    switch (plainType(record)) {
    case xltypeMissing: return omitted;
    case xltypeNil: return blank;
    case xltypeNum: return value.number;
    case xltypeInt: return value.integer;
    case xltypeBool: return value.boolean != 0;
    case xltypeErr: return static_cast<Error>(value.error);
    case xltypeStr: return std::string(*textOf(record));
    case xltypeMulti: return readArray(value.array);
    case xltypeSRef: {
        const XLREF& area = value.singleReference.area;
        return Area{area.firstRow, area.firstColumn, area.lastRow, area.lastColumn};
    }
    default: throw Fault("a record has the type word " + std::to_string(record.type));
    }
}

std::optional<std::string_view> textOf(const XLOPER& record) {
    if (plainType(record) != xltypeStr || !record.value.text)
        return std::nullopt;
    // The first byte is the length, and no closing zero is needed. Without the cast a length of
    // 200 would be negative where char is signed. The view lasts as long as the record's memory.
    return std::string_view(record.value.text + 1, static_cast<unsigned char>(record.value.text[0]));
}

Record::Record(const Value& value) {
    record_.type = recordType(value);
    switch (value.kind()) {
    case Value::Kind::Omitted:
    case Value::Kind::Blank: break;
    case Value::Kind::Number: record_.value.number = value.number(); break;
    case Value::Kind::Boolean: record_.value.boolean = value.boolean(); break;
    case Value::Kind::Error: record_.value.error = static_cast<std::uint16_t>(value.error()); break;
    case Value::Kind::Text: setText(value.text()); break;
    case Value::Kind::Array:
        elements_.reserve(value.size());
        elementRecords_.reserve(value.size());
        // The XLOPERs must lie side by side, so elementRecords_ holds copies of them, while
        // elements_ owns the texts they point to.
        for (std::size_t i = 0; i < value.size(); ++i)
            elementRecords_.push_back(elements_.emplace_back(value.at(i)).get());
        record_.value.array = {elementRecords_.data(), static_cast<std::uint16_t>(value.rows()),
                               static_cast<std::uint16_t>(value.columns())};
        break;
    case Value::Kind::Reference: {
        const Area area = value.area();
        record_.value.singleReference = {1,
                                         {static_cast<std::uint16_t>(area.top), static_cast<std::uint16_t>(area.bottom),
                                          static_cast<std::uint8_t>(area.left), static_cast<std::uint8_t>(area.right)}};
    }
    }
}

Record::Record(std::string_view text) {
    record_.type = xltypeStr;
    setText(text);
}

void Record::setText(std::string_view text) {
    // The length goes into the one byte before the text, so "abc" takes four: 3, a, b, c.
    const std::size_t length = std::min(text.size(), xlMaxTextLength);
    text_ = std::make_unique<char[]>(length + 1);
    text_[0] = static_cast<char>(length);
    text.copy(text_.get() + 1, length);
    record_.value.text = text_.get();
}

XLOPER Ledger::lend(const Value& value, int function) {
    Record record(value);
    // Copied before the Record moves into the ledger. Its pointers stay good, as the move hands
    // over the heap memory without relocating it. A value without such memory needs no loan.
    const XLOPER lent = record.get();
    if (const auto memory = memoryOf(lent))
        keep(*memory, std::move(record), function);
    return lent;
}

XLOPER Ledger::lend(std::string_view text, int function) {
    Record record(text);
    const XLOPER lent = record.get();
    keep(lent.value.text, std::move(record), function);
    return lent;
}

void Ledger::keep(const void* memory, Record&& record, int function) {
    if (spareLoans_.empty()) {
        loans_.emplace(memory, Loan{std::move(record), function});
    } else {
        // Reuses a map node to spare an allocation; its key can change because the node is outside
        // the map.
        Loans::node_type node = std::move(spareLoans_.back());
        spareLoans_.pop_back();
        node.key() = memory;
        node.mapped() = {std::move(record), function};
        loans_.insert(std::move(node));
    }
}

void Ledger::takeBack(const XLOPER& record) {
    const auto memory = memoryOf(record);
    if (!memory)
        return;
    Loans::node_type node = loans_.extract(*memory);
    if (!node)
        throw Fault("a record was freed twice, or was never Excel's");
    // Frees the lent memory now, while the node waits for the next loan.
    node.mapped().record = Record(omitted);
    spareLoans_.push_back(std::move(node));
}

std::vector<std::string> Ledger::leaks() const {
    std::vector<std::string> lines;
    for (const auto& [memory, loan] : loans_)
        lines.push_back("the answer of callback " + std::to_string(loan.function) + " was never freed");
    return lines;
}

} // namespace Host
