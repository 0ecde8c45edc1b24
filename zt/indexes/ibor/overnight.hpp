#pragma once

#include "zt/indexes/iborindex.hpp"

namespace Zantor {

/// The euro overnight rate: TARGET days, Actual/360.
class Eonia : public OvernightIndex {
public:
    explicit Eonia(const Handle<YieldTermStructure>& forwarding = {});
};

/// The sterling overnight rate: London days, Actual/365 (Fixed).
class Sonia : public OvernightIndex {
public:
    explicit Sonia(const Handle<YieldTermStructure>& forwarding = {});
};

} // namespace Zantor
