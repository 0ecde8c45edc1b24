/*
 * Calls a registered worksheet function through its bare entry point, with arguments converted as
 * its type text asks. The PreparedCall constructor takes the letters from left to right, converts
 * each value and copies the result into a Layout, which records offsets while its buffer still
 * grows. Layout::finish then makes one block whose pointers all lead into itself, headed by the
 * table of argument pointers that invoke passes on. A value that does not convert ends the
 * preparation with a refusal text in place of a block.
 */
#include "host/call.hpp"

#include "host/coercion.hpp"
#include "host/workbook.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define HOST_POISONS_GAPS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_POISONS_GAPS 1
#endif
#endif
#ifdef HOST_POISONS_GAPS
#include <sanitizer/asan_interface.h>
#endif

namespace Host {

namespace {

constexpr std::size_t maxArguments = 30;

// Gives void* for whatever index, so that a pack of n indices expands to n pointer parameters.
template <std::size_t>
using Pointer = void*;

template <std::size_t... i>
void* callWith(void* entryPoint, [[maybe_unused]] void* const* arguments, std::index_sequence<i...>) {
    // The cast fixes the signature to as many pointers as there are indices, so the entry point
    // must take exactly that many, each by pointer, numbers included.
    return reinterpret_cast<void* (*)(Pointer<i>...)>(entryPoint)(arguments[i]...);
}

template <std::size_t count>
void* callWith(void* entryPoint, void* const* arguments) {
    return callWith(entryPoint, arguments, std::make_index_sequence<count>());
}

template <std::size_t... count>
constexpr auto callersByCount(std::index_sequence<count...>) {
    // Entry n of the table calls with n arguments, which turns a count known only at run time into
    // a call of fixed arity.
    return std::array<void* (*)(void*, void* const*), sizeof...(count)>{callWith<count>...};
}

std::string describeRefusal(const Registration& function, std::size_t index, const Value& value) {
    const std::vector<std::string> names = function.argumentNames();
    std::ostringstream text;
    text << function.name << " was not called: Excel cannot pass its argument "
         << (index < names.size() ? names[index] : std::to_string(index + 1)) << " (type "
         << function.argumentLetters()[index] << ") as ";
    if (value.isArray())
        text << "this array of " << value.rows() << " by " << value.columns();
    else
        text << value;
    return text.str();
}

} // namespace

std::string_view Registration::argumentLetters() const {
    // The first letter stands for the result, and a macro-equivalent function has one more
    // character at the end; neither is an argument. "RPE" without that mark gives "PE".
    return std::string_view(typeText).substr(1, typeText.size() - (isMacroEquivalent() ? 2 : 1));
}

std::vector<std::string> Registration::argumentNames() const {
    std::vector<std::string> names;
    std::istringstream list(argumentText);
    for (std::string next; std::getline(list, next, ',');)
        names.push_back(next);
    return names;
}

void checkTypeText(const Registration& function) {
    // The first test must stay first: it catches an empty type text, on which argumentLetters
    // would throw std::out_of_range. K is accepted for an argument but not for the result.
    if (function.typeText.find_first_of("PRCENL") != 0 || function.argumentLetters().size() > maxArguments ||
        function.argumentLetters().find_first_not_of("PRCENLK") != std::string_view::npos)
        throw Fault(function.name + " has the type text \"" + function.typeText + '"');
}

namespace {

/// The pieces of a prepared call's block, laid out at offsets before the block exists, and the pointers between them.
class Layout {
public:
    /// Appends a copy of `size` bytes, or zeros when `bytes` is null, aligned for any argument; returns its offset.
    std::size_t add(const void* bytes, std::size_t size) {
        // Rounds up to the next multiple: with an alignment of 8, a piece added after 13 bytes
        // starts at (13 + 7) / 8 * 8 = 16.
        const std::size_t at = (bytes_.size() + alignment - 1) / alignment * alignment;
        // Growing may move the buffer, so callers keep offsets and not addresses. The new bytes
        // are zero, which is what a null bytes argument relies on.
        bytes_.resize(at + size + gap);
        if (bytes)
            std::memcpy(bytes_.data() + at, bytes, size);
        pieces_.push_back({at, size});
        return at;
    }

    /// The pointer at offset `at` is to point at offset `target`.
    void link(std::size_t at, std::size_t target) { links_.push_back({at, target}); }

    /// A record of a value that fits one, followed by its text or by its elements and their texts.
    std::size_t addRecord(const Value& value) {
        Record record(value);
        // The copied record still points into the local Record until finish applies the links, so
        // what it points to must be copied before that Record goes.
        const std::size_t at = add(&record.get(), sizeof(XLOPER));
        addPointee(at, record.get());
        return at;
    }

    /// The block, with every pointer made and, under AddressSanitizer, every gap poisoned.
    std::unique_ptr<std::byte[]> finish() const {
        auto block = std::make_unique_for_overwrite<std::byte[]>(bytes_.size());
        std::memcpy(block.get(), bytes_.data(), bytes_.size());
        // The block's address is now settled, so offsets can become pointers. Moving the contents
        // to another address afterwards would leave them pointing at the old one.
        for (const auto& [at, target] : links_) {
            const std::byte* const pointer = block.get() + target;
            std::memcpy(block.get() + at, &pointer, sizeof pointer);
        }
#ifdef HOST_POISONS_GAPS
        // A function that reads or writes just past the end of an argument hits a poisoned gap and
        // is reported, instead of reaching the next piece unnoticed.
        for (const auto& [at, size] : pieces_)
            ASAN_POISON_MEMORY_REGION(block.get() + at + size, gap);
#endif
        return block;
    }

private:
    /// Enough for every type passed; the block itself comes from new[], aligned for any.
    static constexpr std::size_t alignment = std::max({alignof(XLOPER), alignof(FP), alignof(double)});
#ifdef HOST_POISONS_GAPS
    static constexpr std::size_t gap = alignment;
#else
    static constexpr std::size_t gap = 0;
#endif
    /// Where a text record points to its text, and an array record to its elements.
    static constexpr std::size_t pointerInRecord = offsetof(XLOPER, value);

    struct Piece {
        std::size_t at, size;
    };
    struct Link {
        std::size_t at, target;
    };

    /// Copies what the record copied at `at` points to, and points it there.
    void addPointee(std::size_t at, const XLOPER& record) {
        if (record.type == xltypeStr) {
            // The text starts with its length in one byte. Read as unsigned, a length of 200 stays
            // 200; the byte itself is copied too, hence length + 1.
            const std::size_t length = static_cast<unsigned char>(record.value.text[0]);
            link(at + pointerInRecord, add(record.value.text, length + 1));
        } else if (record.type == xltypeMulti) {
            const XLOPER::Array& array = record.value.array;
            const std::size_t count = std::size_t(array.rows) * array.columns;
            // The elements go in as one piece, since the function expects them side by side; the
            // texts of text elements follow as pieces of their own.
            const std::size_t first = add(array.elements, count * sizeof(XLOPER));
            for (std::size_t i = 0; i < count; ++i)
                addPointee(first + i * sizeof(XLOPER), array.elements[i]);
            link(at + pointerInRecord, first);
        }
    }

    std::vector<std::byte> bytes_;
    std::vector<Piece> pieces_;
    std::vector<Link> links_;
};

template <class Type>
std::optional<std::size_t> passCopy(Layout& layout, const std::optional<Type>& value) {
    if (!value)
        return std::nullopt;
    return layout.add(&*value, sizeof(Type));
}

std::optional<std::size_t> passNumbers(Layout& layout, const Value& value) {
    if (value.isError() || !fitsRecord(value))
        return std::nullopt;
    const FP shape{static_cast<std::uint16_t>(value.rows()), static_cast<std::uint16_t>(value.columns())};
    // The first double's space holds the row and column counts, and the numbers follow row after
    // row as at(i) gives them. An array of 2 by 3 takes 7 doubles, 56 bytes.
    std::vector<double> block(1 + value.size());
    std::memcpy(block.data(), &shape, sizeof shape);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Value element = value.at(i);
        // One such element refuses the whole array; even a text that reads as a number is not
        // converted here.
        if (element.isText() || element.isBoolean() || element.isError())
            return std::nullopt;
        block[1 + i] = *toNumber(element);
    }
    return layout.add(block.data(), block.size() * sizeof(double));
}

/// The offset of what the argument passes; nothing when the value does not convert.
std::optional<std::size_t> pass(Layout& layout, char letter, const Value& value, std::size_t textLimit) {
    // These letters and K take whole arrays, so they are settled before the step below that
    // reduces an array to a single value.
    if (letter == 'P' || letter == 'R')
        return fitsRecord(value) ? std::optional(layout.addRecord(value)) : std::nullopt;
    if (letter == 'K')
        return passNumbers(layout, value);
    // An array of one element passes as that element; a larger one cannot become a single number
    // or text.
    if (value.isArray())
        return value.size() == 1 ? pass(layout, letter, value.at(0), textLimit) : std::nullopt;

    switch (letter) {
    case 'E': return passCopy(layout, toNumber(value));
    case 'N': return passCopy(layout, toInteger(value));
    // The type is named so that the Boolean is stored as a 16-bit integer, the size the function
    // reads through its pointer.
    case 'L': return passCopy<std::int16_t>(layout, toBoolean(value));
    default:
        // Of the letters that checkTypeText admits, only C comes here. The limit does not count
        // the closing zero, which is copied as well.
        const auto text = toText(value);
        if (!text || text->size() > textLimit)
            return std::nullopt;
        return layout.add(text->c_str(), text->size() + 1);
    }
}

} // namespace

PreparedCall::PreparedCall(const Registration& function, Value caller, const std::vector<Value>& arguments,
                           const Workbook& workbook, std::size_t textLimit)
    : function_(&function), caller_(std::move(caller)) {
    const std::string_view letters = function.argumentLetters();
    if (arguments.size() > letters.size())
        throw std::invalid_argument("too many arguments for " + function.name + '(' + function.argumentText + ')');

    Layout layout;
    // Added first, the table of pointers lies at offset 0, where invoke looks for it. Its entries
    // stay zero until finish fills in the links.
    const std::size_t pointers = layout.add(nullptr, letters.size() * sizeof(void*));
    for (std::size_t i = 0; i < letters.size(); ++i) {
        Value value = i < arguments.size() ? arguments[i] : omitted;
        // R alone receives a reference as it is; for the other letters the cells' value is fetched
        // from the workbook.
        if (letters[i] != 'R' && value.isReference())
            value = workbook.value(value.area());
        const auto passed = pass(layout, letters[i], value, textLimit);
        if (!passed) {
            // The first argument that fails ends the work before block_ is made, so a refused call
            // must not be invoked.
            refusal_ = describeRefusal(function, i, value);
            return;
        }
        layout.link(pointers + i * sizeof(void*), *passed);
    }
    // Counts the declared arguments, not those given: the rest were passed as omitted, and the
    // function still expects a pointer for each.
    count_ = letters.size();
    block_ = layout.finish();
}

void* PreparedCall::invoke() const {
    // One entry more than maxArguments, because a function may take none. The lookup is not
    // checked and relies on the limit in checkTypeText.
    static constexpr auto callers = callersByCount(std::make_index_sequence<maxArguments + 1>());
    // The function gets the block itself, not a copy, so whatever it writes into its arguments is
    // still there at the next invoke.
    return callers[count_](function_->entryPoint, reinterpret_cast<void* const*>(block_.get()));
}

} // namespace Host
