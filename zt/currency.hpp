#pragma once

#include "zt/types.hpp"

#include <boost/shared_ptr.hpp>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Zantor {

class Rounding;

/// A handle to one immutable currency record. Reading or comparing the empty currency fails.
class Currency {
public:
    struct Data;

    /// The empty currency.
    Currency() = default;
    /// Fails on a code that is not among `all`.
    explicit Currency(std::string_view code);

    /// Every known currency, by region.
    static const std::vector<Currency>& all();

    bool empty() const { return !data_; }

    const std::string& name() const;
    /// The alphabetic and numeric codes of ISO 4217.
    const std::string& code() const;
    Integer numericCode() const;
    /// Symbols are in the Windows-1252 code page, and may be empty.
    const std::string& symbol() const;
    const std::string& fractionSymbol() const;
    Integer fractionsPerUnit() const;
    const Rounding& rounding() const;
    /// The currency through which this one is converted; empty for most.
    const Currency& triangulationCurrency() const;
    /// A Boost.Format pattern over the amount, the code and the symbol.
    const std::string& formatString() const;

private:
    boost::shared_ptr<const Data> data_;
};

bool operator==(const Currency& left, const Currency& right);
/// Writes the code, or "null currency".
std::ostream& operator<<(std::ostream& out, const Currency& currency);

/// The currencies that the library's own conventions refer to.
struct CHFCurrency : Currency {
    CHFCurrency();
};
struct EURCurrency : Currency {
    EURCurrency();
};
struct GBPCurrency : Currency {
    GBPCurrency();
};
struct JPYCurrency : Currency {
    JPYCurrency();
};
struct USDCurrency : Currency {
    USDCurrency();
};

} // namespace Zantor
