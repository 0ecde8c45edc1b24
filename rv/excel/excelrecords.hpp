#pragma once

// Excel's side of the add-in interface: its value records, codes and function numbers, for 64-bit Excel.
// This header depends on nothing else of the project; the host includes it too.

#include <cstddef>
#include <cstdint>

struct XLREF {
    std::uint16_t firstRow, lastRow;
    std::uint8_t firstColumn, lastColumn;
};

/// A value passed to or from Excel. `type` says which member of `value` is in use.
struct XLOPER {
    struct Array {
        XLOPER* elements; ///< Row by row.
        std::uint16_t rows, columns;
    };
    struct SingleReference {
        std::uint16_t count;
        XLREF area;
    };
    struct Reference {
        void* areas;
        std::uintptr_t sheet;
    };

    union Value {
        double number;
        char* text; ///< Counted: one unsigned length byte, then the characters, with no terminator.
        std::uint16_t boolean;
        std::uint16_t error;
        std::int16_t integer;
        Array array;
        SingleReference singleReference;
        Reference reference;
    } value;
    std::uint16_t type;
};
static_assert(sizeof(XLOPER) == 24);

/// The same record where it cannot be a reference: type letter P.
using OPER = XLOPER;

/// A block of numbers: type letter K. The numbers follow the record directly, row by row.
struct alignas(double) FP {
    std::uint16_t rows, columns;

    const double* numbers() const { return reinterpret_cast<const double*>(this + 1); }
};
static_assert(sizeof(FP) == 8);

inline constexpr std::size_t xlMaxTextLength = 255;
inline constexpr std::size_t xlMaxArraySide = 65535;
inline constexpr std::size_t xlMaxCallbackArguments = 30;

inline constexpr std::uint16_t xltypeNum = 1, xltypeStr = 2, xltypeBool = 4, xltypeRef = 8, xltypeErr = 16,
                               xltypeMulti = 64, xltypeMissing = 128, xltypeNil = 256, xltypeSRef = 1024,
                               xltypeInt = 2048;

/// Flags of a result's type word: who must release its memory once Excel has copied it.
inline constexpr std::uint16_t xlbitXLFree = 0x1000, xlbitDLLFree = 0x4000;

inline constexpr std::uint16_t xlerrNull = 0, xlerrDiv0 = 7, xlerrValue = 15, xlerrRef = 23, xlerrName = 29,
                               xlerrNum = 36, xlerrNA = 42;

/// Return codes of the callback, as bits.
inline constexpr int xlretSuccess = 0, xlretAbort = 1, xlretInvXlfn = 2, xlretInvCount = 4, xlretInvXloper = 8,
                     xlretStackOvfl = 16, xlretFailed = 32, xlretUncalced = 64;

/// Flags of a function number.
inline constexpr int xlCommand = 0x8000, xlSpecial = 0x4000, xlIntl = 0x2000, xlPrompt = 0x1000;

inline constexpr int xlFree = xlSpecial | 0, xlStack = xlSpecial | 1, xlCoerce = xlSpecial | 2,
                     xlGetHwnd = xlSpecial | 8, xlGetName = xlSpecial | 9;
inline constexpr int xlcAlert = xlCommand | 118;
inline constexpr int xlfSetName = 88, xlfCaller = 89, xlfGetName = 107, xlfGetDef = 145, xlfReftext = 146,
                     xlfTextref = 147, xlfRegister = 149, xlfGetCell = 185, xlfGetWorkspace = 186, xlfUnregister = 201,
                     xlUDF = 255, xlfRegisterId = 267;

/// The signature of `Excel4v`, the one callback into Excel. `result` may be null.
using Excel4vFunction = int (*)(int function, XLOPER* result, int count, XLOPER* arguments[]);
