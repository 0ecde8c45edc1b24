#include "zt/utilities/formatters.hpp"

#include <ostream>

namespace Zantor::detail {

std::ostream& operator<<(std::ostream& out, ordinal_holder ordinal) {
    constexpr const char* suffixes[] = {"th", "st", "nd", "rd"};
    const Size digit = ordinal.count % 10;
    const bool teen = ordinal.count >= 11 && ordinal.count <= 13;
    return out << ordinal.count << suffixes[teen || digit > 3 ? 0 : digit];
}

std::ostream& operator<<(std::ostream& out, percent_holder percent) {
    const auto flags = out.flags();
    if (out.width() > 2)
        out.width(out.width() - 2);
    out << std::fixed;
    if (percent.value == nullReal)
        out << "null";
    else
        out << percent.value * 100.0 << " %";
    out.flags(flags);
    return out;
}

} // namespace Zantor::detail
