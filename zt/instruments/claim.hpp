#pragma once

#include "zt/patterns/observable.hpp"
#include "zt/time/date.hpp"

namespace Zantor {

/// What a seller of credit protection pays on default.
class Claim : public Observable {
public:
    virtual Real amount(Date defaultDate, Real notional, Real recoveryRate) const = 0;
};

/// The part of the notional that is not recovered.
class FaceValueClaim final : public Claim {
public:
    Real amount(Date, Real notional, Real recoveryRate) const override { return notional * (1.0 - recoveryRate); }
};

} // namespace Zantor
