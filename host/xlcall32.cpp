// The stand-in for the library through which an add-in reaches Excel on Windows. It passes every call on to the host.

#include "rv/excel/excelrecords.hpp"

namespace {
Excel4vFunction host = nullptr;
}

extern "C" __declspec(dllexport) void connectHost(Excel4vFunction callback) {
    host = callback;
}

extern "C" __declspec(dllexport) int Excel4v(int function, XLOPER* result, int count, XLOPER* arguments[]) {
    return host ? host(function, result, count, arguments) : xlretFailed;
}
