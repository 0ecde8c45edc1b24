/*
 * Turns a futures price, a volatility and a mean reversion into a convexity bias, over a period
 * whose two dates are fixed when the quote is built. Each valuation counts the times to these
 * dates from today again, so the constructor registers with the evaluation date beside the three
 * quotes.
 */
#include "zt/quotes/futuresconvadjustmentquote.hpp"

#include "zt/indexes/iborindex.hpp"
#include "zt/models/shortrate/convexitybias.hpp"
#include "zt/settings.hpp"
#include "zt/time/imm.hpp"

namespace Zantor {

// The maturity is worked out from `immDate_`, which must therefore stay declared before
// `indexMaturityDate_`.
FuturesConvAdjustmentQuote::FuturesConvAdjustmentQuote(const boost::shared_ptr<IborIndex>& index,
                                                       const std::string& immCode, const Handle<Quote>& futuresQuote,
                                                       const Handle<Quote>& volatility,
                                                       const Handle<Quote>& meanReversion)
    : dayCounter_(index->dayCounter()), immDate_(IMM::date(immCode)), indexMaturityDate_(index->maturityDate(immDate_)),
      futuresQuote_(futuresQuote), volatility_(volatility), meanReversion_(meanReversion) {
    registerWith(futuresQuote_);
    registerWith(volatility_);
    registerWith(meanReversion_);
    registerWith(Settings::instance().evaluationDate());
}

Real FuturesConvAdjustmentQuote::valueImpl() const {
    const Date today = evaluationDate();
    const Time start = dayCounter_.yearFraction(today, immDate_);
    const Time end = dayCounter_.yearFraction(today, indexMaturityDate_);
    const Real a = meanReversion();
    const Volatility sigma = volatility();
    return hullWhiteConvexityBias(futuresValue(), start, end, sigma, a);
}

// Looks at the three quotes alone, not at the dates.
bool FuturesConvAdjustmentQuote::isValidImpl() const {
    return hasValue(futuresQuote_) && hasValue(volatility_) && hasValue(meanReversion_);
}

} // namespace Zantor
