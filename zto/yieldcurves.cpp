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
    return Ravlin::EnumPairRegistry::instance().getPair<YieldCurveScheme>(
        Ravlin::typeName<Zantor::YieldTermStructure>(), traitsID, interpolatorID);
}

YieldCurveScheme historicalCurveScheme(const std::string& traitsID, const std::string& interpolatorID) {
    return Ravlin::EnumPairRegistry::instance().getPair<YieldCurveScheme>(
        Ravlin::typeName<Zantor::HistoricalForwardRatesAnalysis>(), traitsID, interpolatorID);
}

} // namespace ZantorAddin
