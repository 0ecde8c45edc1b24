/*
 * Reads values from Excel as the property types of the add-in. ConvertOper looks at a single
 * value, takes it directly when the record already has the wanted type and otherwise has Excel
 * coerce it; convertValue chooses the target type and words the failures. Cells presents a single
 * value, an array or the pieces of a split text as one block. Both keep pointers into the record
 * they are given, so it must outlive them.
 */
#include "rv/excel/convertoper.hpp"

#include "rv/excel/results.hpp"
#include "rv/exception.hpp"
#include "rv/text.hpp"

#include <algorithm>

namespace Ravlin {

namespace {

constexpr std::string_view listDelimiters = ",;";

/// Excel can report success and yet answer with an error value, which must not be read as the type that was asked for.
const XLOPER& checked(const XLOPER& answer, std::uint16_t type) {
    if (typeOf(answer) != type)
        fail("ConvertOper: unexpected datatype: ", answer.type);
    // This refers to the caller's temporary, so callers must copy what they need before their
    // statement ends and Excel's memory is freed.
    return answer;
}

// Each piece gets a row of a single column, so "a,b;c" fills three rows. The identifier suffix is
// stripped first, from the whole text.
void splitStringToOper(const OPER& text, OPER& result) {
    const std::vector<std::string> pieces = split(stripIdSuffix(textOf(text)), listDelimiters);
    OPER* cell = allocateArray(pieces.size(), 1, result).data();
    for (const std::string& piece : pieces)
        scalarToOper(piece, *cell++);
}

} // namespace

std::string errorName(std::int32_t code) {
    switch (code) {
    case xlerrNull: return "#NULL!";
    case xlerrDiv0: return "#DIV/0!";
    case xlerrValue: return "#VALUE!";
    case xlerrRef: return "#REF!";
    case xlerrName: return "#NAME?";
    case xlerrNum: return "#NUM!";
    case xlerrNA: return "#N/A";
    default: return "an error value";
    }
}

// Numbers have no wording of their own here; convertValue rethrows their failures before it would
// ask for one.
std::string describeCell(const OPER& cell) {
    if (cell.type & xltypeStr)
        return "the text '" + std::string(textOf(cell)) + "'";
    if (cell.type & xltypeErr)
        return "the error value " + errorName(cell.value.error);
    if (cell.type & (xltypeMissing | xltypeNil))
        return "nothing";
    return cell.type & xltypeBool ? (cell.value.boolean ? "TRUE" : "FALSE") : "a range";
}

// The cell must be an error record, as its error code is read unchecked.
std::string errorValueReason(const OPER& cell) {
    return "cannot read the error value " + errorName(cell.value.error);
}

// An array of one element is replaced by that element; one of two cells or more, or of none,
// fails.
ConvertOper::ConvertOper(const OPER& value) : value_(&value) {
    if (value.type & xltypeMulti) {
        if (elementsOf(value).size() != 1)
            fail("a range given where one value is due");
        value_ = value.value.array.elements;
    }
}

// #N/A counts as missing, just like an empty cell or an omitted argument; the other error values
// do not.
bool ConvertOper::missing() const {
    return (value_->type & (xltypeMissing | xltypeNil)) || ((value_->type & xltypeErr) && !error());
}

bool ConvertOper::error() const {
    return (value_->type & xltypeErr) && value_->value.error != xlerrNA;
}

// Every error value maps to Empty, not only #N/A, so a caller that must tell them apart has to ask
// error().
property_t::Type ConvertOper::type() const {
    switch (typeOf(*value_)) {
    case xltypeNum:
    case xltypeInt: return property_t::Type::Real;
    case xltypeBool: return property_t::Type::Flag;
    case xltypeStr: return property_t::Type::Text;
    case xltypeMissing:
    case xltypeNil:
    case xltypeErr: return property_t::Type::Empty;
    default: fail("ConvertOper: unexpected datatype: ", value_->type);
    }
}

// Integer records also take the way through Excel, since only xltypeNum is read directly.
double ConvertOper::number() const {
    if (value_->type & xltypeNum)
        return value_->value.number;
    return checked(coerce(*value_, xltypeNum), xltypeNum).value.number;
}

bool ConvertOper::flag() const {
    if (value_->type & xltypeBool)
        return value_->value.boolean != 0;
    // Excel would read any number but 0 as TRUE, a NaN among them.
    if (value_->type & xltypeNum)
        if (const char* reason = nonFiniteReason(value_->value.number))
            fail(reason);
    return checked(coerce(*value_, xltypeBool), xltypeBool).value.boolean != 0;
}

// keepSuffix matters only for a value that is text already; what Excel makes of other types is
// copied unchanged.
std::string ConvertOper::text(bool keepSuffix) const {
    if (!(value_->type & xltypeStr))
        return std::string(textOf(checked(coerce(*value_, xltypeStr), xltypeStr)));
    return std::string(keepSuffix ? textOf(*value_) : stripIdSuffix(textOf(*value_)));
}

property_t ConvertOper::convertValue(Stored stored, bool keepSuffix) const {
    const property_t::Type source = type();
    // The cast requires the other enumerators of Stored to have the same numbers as those of
    // property_t::Type.
    const auto target = stored == Stored::Cell ? source : static_cast<property_t::Type>(stored);
    try {
        switch (target) {
        case property_t::Type::Flag: return flag();
        case property_t::Type::Text: return text(keepSuffix);
        case property_t::Type::Integer: return truncateToInteger(number());
        case property_t::Type::Real: return number();
        default: return {};
        }
    } catch (const std::exception& e) {
        // A number's own flaw says more than Excel's failed coercion of anything else.
        if (source == property_t::Type::Real)
            throw;
        failConversion(describeCell(*value_), describeStored(target));
    }
}

// With Texts::Split even a text without delimiters goes through pieces_, which this object holds
// because first_ then points into its array.
Cells::Cells(const OPER& value, Texts texts) : first_(&value) {
    const OPER* block = &value;
    if (texts == Texts::Split && (value.type & xltypeStr)) {
        splitStringToOper(value, pieces_);
        block = &pieces_;
    }
    if (block->type & xltypeMulti) {
        first_ = block->value.array.elements;
        rows_ = block->value.array.rows;
        columns_ = block->value.array.columns;
    }
}

// Looks at a single text only; an array gives false even if its elements contain delimiters.
bool isDelimitedString(const OPER& value) {
    return (value.type & xltypeStr) && textOf(value).find_first_of(listDelimiters) != std::string_view::npos;
}

// Unlike ConvertOper::error, this refuses #N/A too, and one such cell anywhere in an array is
// enough.
void checkNoErrorValue(const OPER& value, std::string_view parameterName) {
    if (std::ranges::any_of(Cells(value).all(), [](const OPER& cell) { return cell.type & xltypeErr; }))
        fail("Parameter '", parameterName, "' has error value");
}

} // namespace Ravlin
