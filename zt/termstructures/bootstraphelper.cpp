#include "zt/termstructures/bootstraphelper.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/defaulttermstructure.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <algorithm>

namespace Zantor {

template <class Curve>
BootstrapHelper<Curve>::BootstrapHelper(const Handle<Quote>& quote) : quote_(quote) {
    registerWith(quote_);
}

template <class Curve>
Real BootstrapHelper<Curve>::impliedQuote() const {
    ZT_REQUIRE(!curves_.empty(), helperInNoCurve);
    // The latest curve refits now if it is stale, rather than re-entering this helper half way through the pricing,
    // and takes the helper up as it fits, unless the helper has expired; an earlier curve may have fitted it since.
    Curve* latest = curves_.back();
    latest->maxDate();
    ZT_REQUIRE(latestDate_ > latest->referenceDate() && !termStructure_.empty(),
               "term structure not set: the helper has expired in its curve");
    if (termStructure_.currentLink().get() != latest)
        const_cast<BootstrapHelper*>(this)->setTermStructure(latest);
    return impliedQuoteImpl();
}

template <class Curve>
Real BootstrapHelper<Curve>::quoteError() const {
    const Real quoted = quote_->value();
    return quoted - impliedQuote();
}

template <class Curve>
void BootstrapHelper<Curve>::joinCurve(Curve* curve) {
    ZT_REQUIRE(curve, "null term structure given");
    curves_.push_back(curve);
}

template <class Curve>
void BootstrapHelper<Curve>::setTermStructure(Curve* curve) {
    ZT_REQUIRE(curve, "null term structure given");
    const boost::shared_ptr<Curve> unowned(boost::shared_ptr<void>(), curve);
    termStructure_.linkTo(unowned, false);
    termStructureChanged();
}

template <class Curve>
void BootstrapHelper<Curve>::detachFrom(const Curve* curve) {
    std::erase(curves_, curve);
    if (termStructure_.empty() || termStructure_.currentLink().get() != curve)
        return;
    if (curves_.empty())
        termStructure_.linkTo(nullptr, false);
    else
        termStructure_.linkTo(boost::shared_ptr<Curve>(boost::shared_ptr<void>(), curves_.back()), false);
    termStructureChanged();
}

template <class Curve>
void BootstrapHelper<Curve>::makeLatest(const Curve* curve) {
    if (const auto found = std::ranges::find(curves_, curve); found != curves_.end())
        std::rotate(found, found + 1, curves_.end());
}

template <class Curve>
void BootstrapHelper<Curve>::accept(AcyclicVisitor& visitor) {
    const bool visited = tryVisit(visitor, *this);
    ZT_REQUIRE(visited, "not a bootstrap-helper visitor");
}

template <class Curve>
RelativeDateBootstrapHelper<Curve>::RelativeDateBootstrapHelper(const Handle<Quote>& quote)
    : BootstrapHelper<Curve>(quote) {
    this->registerWith(Settings::instance().evaluationDate());
    dates_.keep({}); // The derived constructor lays them out.
}

template <class Curve>
void RelativeDateBootstrapHelper<Curve>::update() {
    dates_.get([this] {
        try {
            initializeDates();
        } catch (const DateOutOfRange& e) {
            // The move of the date or holiday that asked is what the user must hear of, not the date that failed.
            ZT_FAIL("the instrument of a helper, laid out from the evaluation date, "
                    << evaluationDate() << ", reaches "
                    << (e.length() < 0 ? "before the first date, " : "past the last date, ")
                    << (e.length() < 0 ? Date::minDate() : Date::maxDate()));
        }
    });
    this->notifyObservers();
}

template class BootstrapHelper<YieldTermStructure>;
template class BootstrapHelper<DefaultProbabilityTermStructure>;
template class RelativeDateBootstrapHelper<YieldTermStructure>;
template class RelativeDateBootstrapHelper<DefaultProbabilityTermStructure>;

} // namespace Zantor
