#include "host/call.hpp"

#include "host/coercion.hpp"
#include "host/workbook.hpp"

#include <array>
#include <cstring>
#include <sstream>
#include <utility>

namespace Host {

namespace {

constexpr std::size_t maxArguments = 30;

template <std::size_t>
using Pointer = void*;

template <std::size_t... i>
void* callWith(void* entryPoint, [[maybe_unused]] void* const* arguments, std::index_sequence<i...>) {
    return reinterpret_cast<void* (*)(Pointer<i>...)>(entryPoint)(arguments[i]...);
}

template <std::size_t count>
void* callWith(void* entryPoint, void* const* arguments) {
    return callWith(entryPoint, arguments, std::make_index_sequence<count>());
}

template <std::size_t... count>
constexpr auto callersByCount(std::index_sequence<count...>) {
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
    if (function.typeText.find_first_of("PRCENL") != 0 || function.argumentLetters().size() > maxArguments ||
        function.argumentLetters().find_first_not_of("PRCENLK") != std::string_view::npos)
        throw Fault(function.name + " has the type text \"" + function.typeText + '"');
}

PreparedCall::PreparedCall(const Registration& function, Value caller, const std::vector<Value>& arguments,
                           const Workbook& workbook, std::size_t textLimit)
    : function_(&function), caller_(std::move(caller)) {
    const std::string_view letters = function.argumentLetters();
    if (arguments.size() > letters.size())
        throw std::invalid_argument("too many arguments for " + function.name + '(' + function.argumentText + ')');
    pointers_.reserve(letters.size());
    records_.reserve(letters.size());

    for (std::size_t i = 0; i < letters.size() && refusal_.empty(); ++i) {
        Value value = i < arguments.size() ? arguments[i] : omitted;
        if (letters[i] != 'R' && value.isReference())
            value = workbook.value(value.area());
        if (!pass(letters[i], value, textLimit))
            refusal_ = describeRefusal(function, i, value);
    }
}

void* PreparedCall::invoke() const {
    static constexpr auto callers = callersByCount(std::make_index_sequence<maxArguments + 1>());
    return callers[pointers_.size()](function_->entryPoint, pointers_.data());
}

bool PreparedCall::pass(char letter, const Value& value, std::size_t textLimit) {
    if (letter == 'P' || letter == 'R')
        return passRecord(value);
    if (letter == 'K')
        return passNumbers(value);
    if (value.isArray())
        return value.size() == 1 && pass(letter, value.at(0), textLimit);

    switch (letter) {
    case 'E': return passCopy(toNumber(value));
    case 'N': return passCopy(toInteger(value));
    case 'L': return passCopy<std::int16_t>(toBoolean(value));
    default:
        const auto text = toText(value);
        return text && text->size() <= textLimit && passBlock(text->c_str(), text->size() + 1);
    }
}

bool PreparedCall::passRecord(const Value& value) {
    if (!fitsRecord(value))
        return false;
    pointers_.push_back(&records_.emplace_back(value).get());
    return true;
}

bool PreparedCall::passNumbers(const Value& value) {
    if (value.isError() || !fitsRecord(value))
        return false;
    const FP shape{static_cast<std::uint16_t>(value.rows()), static_cast<std::uint16_t>(value.columns())};
    std::vector<double> block(1 + value.size());
    std::memcpy(block.data(), &shape, sizeof shape);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Value element = value.at(i);
        if (element.isText() || element.isBoolean() || element.isError())
            return false;
        block[1 + i] = *toNumber(element);
    }
    return passBlock(block.data(), block.size() * sizeof(double));
}

template <class Type>
bool PreparedCall::passCopy(const std::optional<Type>& value) {
    return value && passBlock(&*value, sizeof(Type));
}

bool PreparedCall::passBlock(const void* bytes, std::size_t size) {
    // Memory from new[] is aligned for any of the types passed.
    std::byte* const block = blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(size)).get();
    std::memcpy(block, bytes, size);
    pointers_.push_back(block);
    return true;
}

} // namespace Host
