#pragma once

// Italian government bonds. They have a face amount of 100, pay every six months counting back from maturity, settle
// in three days, and quote accrued interest to five decimals. Without a start date the first coupon period lies before
// the evaluation date.

#include "zt/handle.hpp"
#include "zt/instruments/bonds/fixedratebond.hpp"
#include "zt/instruments/bonds/floatingratebond.hpp"

namespace Zantor {

class YieldTermStructure;

/// Buono del Tesoro Poliennale: a fixed rate on Actual/Actual (ISMA), paid and settled on TARGET days.
class BTP : public FixedRateBond {
public:
    BTP(Date maturityDate, Rate fixedRate, Date startDate = Date(), Date issueDate = Date());
    BTP(Date maturityDate, Rate fixedRate, Real redemption, Date startDate = Date(), Date issueDate = Date());

    Real accruedAmount(Date date = Date()) const override;
};

/// Certificato di Credito del Tesoro: six-month Euribor, forecast on `fwdCurve`, plus a spread. It knows no holidays.
class CCTEU : public FloatingRateBond {
public:
    CCTEU(Date maturityDate, Spread spread, const Handle<YieldTermStructure>& fwdCurve, Date startDate = Date(),
          Date issueDate = Date());

    Real accruedAmount(Date date = Date()) const override;
};

} // namespace Zantor
