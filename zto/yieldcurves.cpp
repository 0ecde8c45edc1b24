#include "zto/yieldcurves.hpp"

#include "rv/enumerations.hpp"
#include "zt/errors.hpp"
#include "zt/models/marketmodels/historicalanalysis.hpp"

namespace ZantorAddin {

namespace {

template <class T>
const T& lookUp(const char* argument, const std::string& id) {
    const std::any* entry = Ravlin::EnumTypeRegistry::instance().find(Ravlin::typeName<T>(), id);
    ZT_REQUIRE(entry, "unknown " << argument << ": " << Ravlin::upperCase(id));
    return std::any_cast<const T&>(*entry);
}

} // namespace

YieldCurveScheme interpolatedCurveScheme(const std::string& traitsID, const std::string& interpolatorID) {
    return {lookUp<Zantor::YieldCurveTraits>("traitsID", traitsID),
            lookUp<Zantor::Interpolator>("interpolatorID", interpolatorID)};
}

YieldCurveScheme piecewiseCurveScheme(const std::string& traitsID, const std::string& interpolatorID) {
    const auto scheme = Ravlin::EnumPairRegistry::instance().getPair<YieldCurveScheme>(
        Ravlin::typeName<Zantor::YieldTermStructure>(), traitsID, interpolatorID);
    // Two kinds of forward curve can never be fitted, whatever the quotes: a logarithmic scheme has no integral of the
    // forward rates to give discount factors, and a rate that holds forward from its node leaves the helper that ends
    // there unmoved. They are refused here rather than at the curve's first question, by the interpolator, which is
    // named with the traits that it cannot serve.
    if (scheme.traits == Zantor::YieldCurveTraits::ForwardRate) {
        const auto& interpolator = scheme.interpolator;
        ZT_REQUIRE(!interpolator.isLogarithmic(),
                   "argument 'InterpolatorID': a curve of TraitsID "
                       << traitsID << " cannot be bootstrapped with " << interpolatorID
                       << ": a logarithmic interpolation of forward rates gives no discount factors");
        ZT_REQUIRE(interpolator.scheme() != Zantor::Interpolator::Scheme::ForwardFlat,
                   "argument 'InterpolatorID': a curve of TraitsID "
                       << traitsID << " cannot be bootstrapped with " << interpolatorID
                       << ": a forward rate that holds after its node leaves the quote that ends there unmoved");
    }
    return scheme;
}

YieldCurveScheme historicalCurveScheme(const std::string& traitsID, const std::string& interpolatorID) {
    return Ravlin::EnumPairRegistry::instance().getPair<YieldCurveScheme>(
        Ravlin::typeName<Zantor::HistoricalForwardRatesAnalysis>(), traitsID, interpolatorID);
}

} // namespace ZantorAddin
