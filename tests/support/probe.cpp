// An add-in for testing the host: it shows what it is given, and breaks Excel's rules on request.

#include "rv/excel/platform.hpp"

#include <array>
#include <string>

namespace {

using Ravlin::Platform::callBack;

// A text in Excel's counted form, a length byte and then the characters, so it must not exceed
// 255: "mine" is stored as 4, m, i, n, e.
class CountedText {
public:
    explicit CountedText(const std::string& text) : bytes_(static_cast<char>(text.size()) + text) {}

    // The record points into this object, which must outlive its use. Each call sets the type
    // afresh, dropping any flag added to it before.
    XLOPER* record() {
        record_ = {.value = {.text = bytes_.data()}, .type = xltypeStr};
        return &record_;
    }

private:
    std::string bytes_;
    XLOPER record_{};
};

template <class... Records>
int ask(int function, XLOPER* result, Records*... records) {
    std::array<XLOPER*, sizeof...(Records)> arguments{records...};
    return callBack(function, result, sizeof...(Records), arguments.data());
}

// Raised by ownText and lowered by xlAutoFree, so zero means that Excel has handed back every
// text.
std::int32_t textsOut = 0;

} // namespace

RV_EXPORT int xlAutoOpen() {
    XLOPER module;
    if (ask(xlGetName, &module) != xlretSuccess)
        return 0;
    // The first letter of a type is the result, the others are the arguments; # grants the rights
    // of a macro sheet, which callerText needs for xlfReftext.
    for (const auto& [name, type] : {std::pair{"letters", "CCENLK"},
                                     {"coerced", "PRN"},
                                     {"ownText", "P"},
                                     {"textsNotFreed", "N"},
                                     {"freeName", "EN"},
                                     {"callerText", "P#"},
                                     {"inWizard", "L"}})
        ask(xlfRegister, nullptr, &module, CountedText(name).record(), CountedText(type).record(),
            CountedText(name).record());
    // Excel allocated the module's name, so it goes back to Excel, after the last registration
    // that uses it.
    ask(xlFree, nullptr, &module);
    return 1;
}

RV_EXPORT int xlAutoClose() {
    return 1;
}

// Excel calls this for a result marked xlbitDLLFree. The text is static, so there is only the
// count to lower.
RV_EXPORT void xlAutoFree(XLOPER*) {
    --textsOut;
}

RV_EXPORT const char* letters(const char* text, const double* real, const std::int32_t* integer,
                              const std::int16_t* flag, const FP* block) {
    static std::string result;
    result = text;
    // The tenfold shows one decimal of the real: "a", 2.5, 3, TRUE and a 2 by 2 block ending in 4
    // give "a 25 3 1 2 4".
    for (const double number : {*real * 10, 1.0 * *integer, 1.0 * *flag, 1.0 * block->rows,
                                block->numbers()[block->rows * block->columns - 1]})
        result += ' ' + std::to_string(static_cast<int>(number));
    return result.c_str();
}

RV_EXPORT XLOPER* coerced(XLOPER* value, const std::int32_t* type) {
    static XLOPER result;
    XLOPER wanted{.value = {.integer = static_cast<std::int16_t>(*type)}, .type = xltypeInt};
    if (ask(xlCoerce, &result, value, &wanted) != xlretSuccess)
        return nullptr;
    // The flag asks Excel to free what it allocated for the result once it has copied it; the
    // record itself is static, as it must outlast the call.
    result.type |= xlbitXLFree;
    return &result;
}

RV_EXPORT XLOPER* ownText() {
    static CountedText text("mine");
    XLOPER* result = text.record();
    result->type |= xlbitDLLFree;
    ++textsOut;
    return result;
}

RV_EXPORT const std::int32_t* textsNotFreed() {
    return &textsOut;
}

// One time keeps Excel's rule for memory that it allocated, 0 keeps the name, and 2 or more free
// the same name again.
RV_EXPORT const double* freeName(const std::int32_t* times) {
    XLOPER name;
    ask(xlGetName, &name);
    for (int i = 0; i < *times; ++i)
        ask(xlFree, nullptr, &name);
    return nullptr;
}

RV_EXPORT XLOPER* callerText() {
    static XLOPER result;
    XLOPER caller;
    // The caller comes as a reference, which the second call turns into its text; a failure of
    // either gives a null result.
    if (ask(xlfCaller, &caller) != xlretSuccess || ask(xlfReftext, &result, &caller) != xlretSuccess)
        return nullptr;
    result.type |= xlbitXLFree;
    return &result;
}

RV_EXPORT const std::int16_t* inWizard() {
    static std::int16_t result;
    result = Ravlin::Platform::functionWizardIsOpen([] { return std::uint16_t{0}; });
    return &result;
}
