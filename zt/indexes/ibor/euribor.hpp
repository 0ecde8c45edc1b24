#pragma once

#include "zt/indexes/ibor/termdepositindex.hpp"

namespace Zantor {

/// The euro interbank rate: fixed two TARGET days ahead, Actual/360.
class Euribor : public TermDepositIndex {
public:
    explicit Euribor(Period tenor, const Handle<YieldTermStructure>& forwarding = {});
};

class Euribor6M : public Euribor {
public:
    explicit Euribor6M(const Handle<YieldTermStructure>& forwarding = {}) : Euribor(Period(6, Months), forwarding) {}
};

/// Euribor quoted on Actual/365 (Fixed).
class Euribor365 : public TermDepositIndex {
public:
    explicit Euribor365(Period tenor, const Handle<YieldTermStructure>& forwarding = {});
};

} // namespace Zantor
