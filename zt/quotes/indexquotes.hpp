#pragma once

#include "zt/quotes/derivedquote.hpp"
#include "zt/time/date.hpp"
#include "zt/time/keptfortoday.hpp"
#include "zt/time/period.hpp"

/// Quotes that read an index.
namespace Zantor {

class Index;
class IborIndex;
class SwapIndex;
class VanillaSwap;

/// The fixing for the last date in an index's history: a forecast, if that date is after the evaluation date.
class LastFixingQuote : public DerivedQuote {
public:
    explicit LastFixingQuote(boost::shared_ptr<Index> index);

    /// Fails when there is no fixing.
    Date referenceDate() const;

private:
    Real valueImpl() const override;
    bool isValidImpl() const override;

    boost::shared_ptr<Index> index_;
};

/// The fixing, stored or forecast, for one date. It counts as valid even when the index cannot give it.
class ForwardValueQuote : public DerivedQuote {
public:
    ForwardValueQuote(boost::shared_ptr<IborIndex> index, Date fixingDate);

private:
    Real valueImpl() const override;
    bool isValidImpl() const override { return true; }

    boost::shared_ptr<IborIndex> index_;
    Date fixingDate_;
};

/// The fair fixed rate of the index's swap that starts `fwdStart` after spot, with a spread on the floating leg. An
/// empty spread handle stands for no spread. The dates follow the evaluation date.
class ForwardSwapQuote : public DerivedQuote {
public:
    ForwardSwapQuote(boost::shared_ptr<SwapIndex> swapIndex, const Handle<Quote>& spread, Period fwdStart);

private:
    Real valueImpl() const override;
    /// False when the swap cannot be priced, for whatever reason.
    bool isValidImpl() const override;
    /// The swap for the current evaluation date.
    const VanillaSwap& currentSwap() const;

    boost::shared_ptr<SwapIndex> swapIndex_;
    Handle<Quote> spread_;
    Period fwdStart_;
    mutable KeptForToday<boost::shared_ptr<const VanillaSwap>> swap_;
};

} // namespace Zantor
