#pragma once

#include "zt/handle.hpp"
#include "zt/patterns/visitor.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/time/date.hpp"
#include "zt/time/keptfortoday.hpp"

#include <string>
#include <vector>

namespace Zantor {

class DefaultProbabilityTermStructure;
class YieldTermStructure;

/// Why a helper that no curve is built on implies no quote.
inline constexpr const char* helperInNoCurve = "term structure not set: the helper is in no curve";

/// A market instrument as a bootstrap sees it: a quote, the date of the node that it fixes, and the quote that a trial
/// curve implies. The curve owns and observes its helpers; they neither own nor observe the curve.
template <class Curve>
class BootstrapHelper : public Observer, public Observable {
public:
    BootstrapHelper(const BootstrapHelper&) = delete;
    BootstrapHelper& operator=(const BootstrapHelper&) = delete;

    const Handle<Quote>& quote() const { return quote_; }
    /// On the latest of the curves built on it, fitted first if need be, whichever curve fitted it last; fails with
    /// that curve's failure, and when the helper is in no curve.
    Real impliedQuote() const;
    /// The market quote minus the implied one.
    Real quoteError() const;
    /// For a bootstrap that has set the helper on its curve: the market quote minus the quote that this curve
    /// implies, as it stands.
    Real trialError() const { return quote_->value() - impliedQuoteImpl(); }

    /// The span of dates over which the instrument needs the curve. The latest is the date of its node.
    Date earliestDate() const { return earliestDate_; }
    Date latestDate() const { return latestDate_; }

    /// Makes the helper one of those of `curve`, which is fitted on it when the implied quote is asked for before any
    /// curve has fitted it. Reads nothing of the curve, which must call `detachFrom` before it dies.
    void joinCurve(Curve* curve);
    /// Prices on `curve` from now on. The curve must call `detachFrom` before it dies.
    void setTermStructure(Curve* curve);
    /// Forgets `curve`. If the helper priced on it, it prices from now on on the latest other curve built on it.
    void detachFrom(const Curve* curve);
    /// Counts `curve`, one of those built on the helper, as the latest of them, where the order in which they stand is
    /// decided elsewhere than by when they were built; nothing for another curve.
    void makeLatest(const Curve* curve);

    void update() override { notifyObservers(); }
    virtual void accept(AcyclicVisitor& visitor);

    /// What users call the helper, for the messages of a fit that fails on it; empty unless given.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

protected:
    explicit BootstrapHelper(const Handle<Quote>& quote);

    /// Follows the helper's curve without passing on its changes, so no result that depends on it may be cached.
    const Handle<Curve>& termStructure() const { return termStructure_; }

    /// Called only while there is a curve, and never with a bootstrap of that curve still to be started.
    virtual Real impliedQuoteImpl() const = 0;
    /// Called whenever a curve claims the helper, and when the curve is gone.
    virtual void termStructureChanged() {}

    Date earliestDate_;
    Date latestDate_;

private:
    Handle<Quote> quote_;
    RelinkableHandle<Curve> termStructure_;
    std::vector<Curve*> curves_; ///< Those built on the helper, the latest last.
    std::string name_;
};

/// A helper whose dates are counted from the evaluation date on the calendars as they are now. They have moved by the
/// time its observers are told of a new evaluation date or of a holiday edit, which notifies as one does.
template <class Curve>
class RelativeDateBootstrapHelper : public BootstrapHelper<Curve> {
public:
    void update() override;

protected:
    explicit RelativeDateBootstrapHelper(const Handle<Quote>& quote);

    /// Lays the instrument out from the evaluation date. The derived constructor makes the first call.
    virtual void initializeDates() = 0;

private:
    KeptForToday<> dates_;
};

using RateHelper = BootstrapHelper<YieldTermStructure>;
using RelativeDateRateHelper = RelativeDateBootstrapHelper<YieldTermStructure>;
using DefaultProbabilityHelper = BootstrapHelper<DefaultProbabilityTermStructure>;

extern template class BootstrapHelper<YieldTermStructure>;
extern template class BootstrapHelper<DefaultProbabilityTermStructure>;
extern template class RelativeDateBootstrapHelper<YieldTermStructure>;
extern template class RelativeDateBootstrapHelper<DefaultProbabilityTermStructure>;

} // namespace Zantor
