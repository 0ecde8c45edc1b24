#pragma once

#include "zt/termstructures/yield/ratehelperselection.hpp"
#include "zto/objects.hpp"

#include <string>
#include <vector>

namespace Zantor {
class OISRateHelper;
class SwapRateHelper;
} // namespace Zantor

namespace ZantorAddin {

class RateHelper : public LibraryObject<Zantor::RateHelper> {
public:
    /// The text that the market quote was given as; empty if it was a number.
    std::string quoteName() const;

    /// The interest rate that the market quote stands for; null for a bond helper, whose quote is a clean price.
    Rate rate() const;

    /// The quote that the helper's curve implies, and the market quote minus it: on the latest of the stored curves
    /// built on it that stand, as in the book entered afresh from the cells that stand, rebuilt first if it is stale
    /// and fitted if need be, so that the answer does not depend on which cell was calculated first. A curve that
    /// cannot be rebuilt, on an object gone or on arguments that it refuses today, does not stand. Fails with that
    /// curve's own failure to fit, and when no curve that stands holds the helper.
    Real impliedQuote() const;
    Real quoteError() const;

private:
    /// The library's helper, in the curves that a book built afresh would put it in.
    const Zantor::RateHelper& inCurves() const;
};
ZT_STORES(RateHelper, Zantor::RateHelper);

ZT_OBJECT(OISRateHelper, RateHelper);
ZT_OBJECT(SwapRateHelper, RateHelper);

/// The identifiers of the helpers that `rules` select. There is at least one helper, as its declaration requires, one
/// priority for each helper, and one minimum distance for each or for all.
std::vector<std::string> rateHelperSelection(const std::vector<shared_ptr<RateHelper>>& helpers,
                                             const std::vector<Integer>& priorities,
                                             const std::vector<Integer>& minDistances,
                                             const Zantor::RateHelperSelectionRules& rules);

} // namespace ZantorAddin

RV_TYPE_NAME(Zantor::DepoInclusionCriteria, "enum ZantorAddin::RateHelper::DepoInclusionCriteria");
