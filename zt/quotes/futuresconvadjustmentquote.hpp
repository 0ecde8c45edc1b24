#pragma once

#include "zt/quotes/derivedquote.hpp"
#include "zt/time/date.hpp"
#include "zt/time/daycounter.hpp"

#include <string>

namespace Zantor {

class IborIndex;

/// The Hull-White convexity bias of an interest-rate future. The IMM code is read against the evaluation date of the
/// construction; from then on the dates stay, and the times to them follow the evaluation date.
class FuturesConvAdjustmentQuote : public DerivedQuote {
public:
    FuturesConvAdjustmentQuote(const boost::shared_ptr<IborIndex>& index, const std::string& immCode,
                               const Handle<Quote>& futuresQuote, const Handle<Quote>& volatility,
                               const Handle<Quote>& meanReversion);

    Real futuresValue() const { return futuresQuote_->value(); }
    Real volatility() const { return volatility_->value(); }
    Real meanReversion() const { return meanReversion_->value(); }
    Date immDate() const { return immDate_; }

private:
    Real valueImpl() const override;
    bool isValidImpl() const override;

    DayCounter dayCounter_;
    Date immDate_;
    Date indexMaturityDate_;
    Handle<Quote> futuresQuote_;
    Handle<Quote> volatility_;
    Handle<Quote> meanReversion_;
};

} // namespace Zantor
