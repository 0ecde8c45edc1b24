/*
 * Refuses a null date or amount when a fixed payment is built, and offers a flow to a visitor as
 * its own type before falling back on its base.
 */
#include "zt/cashflows/simplecashflow.hpp"

#include "zt/errors.hpp"

namespace Zantor {

SimpleCashFlow::SimpleCashFlow(Real amount, Date date) : amount_(amount), date_(date) {
    ZT_REQUIRE(!date_.isNull(), "null date SimpleCashFlow");
    ZT_REQUIRE(amount_ != nullReal, "null amount SimpleCashFlow");
}

void SimpleCashFlow::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        CashFlow::accept(visitor);
}

// A visitor that knows only `SimpleCashFlow` is still offered redemptions.
void Redemption::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        SimpleCashFlow::accept(visitor);
}

void AmortizingPayment::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        SimpleCashFlow::accept(visitor);
}

} // namespace Zantor
