#pragma once

#include "rv/excel/arguments.hpp"
#include "zto/objects.hpp"

#include <initializer_list>

namespace Zantor {
class AlphaForm;
class BrownianGeneratorFactory;
class CMSwapCurveState;
class CoterminalSwapCurveState;
class CTSMMCapletCalibration;
class CurveState;
class EvolutionDescription;
class LMMCurveState;
class MarketModel;
class MarketModelEvolver;
class MarketModelMultiProduct;
class PiecewiseConstantCorrelation;
class PiecewiseConstantVariance;
} // namespace Zantor

namespace ZantorAddin {

// The rates last set on a curve state are recorded, and set again after a load or a rebuild.
ZT_ROOT_OBJECT(CurveState);
ZT_OBJECT(CMSwapCurveState, CurveState);
ZT_OBJECT(CoterminalSwapCurveState, CurveState);
ZT_OBJECT(LMMCurveState, CurveState);

// Nor is a calibration's outcome: a loaded or rebuilt one is not calibrated.
ZT_ROOT_OBJECT(CTSMMCapletCalibration);

ZT_ROOT_OBJECT(AlphaForm);
ZT_ROOT_OBJECT(BrownianGeneratorFactory);
ZT_ROOT_OBJECT(EvolutionDescription);
ZT_ROOT_OBJECT(MarketModel);
ZT_ROOT_OBJECT(MarketModelEvolver);
ZT_ROOT_OBJECT(MarketModelMultiProduct);
ZT_ROOT_OBJECT(PiecewiseConstantCorrelation);
ZT_ROOT_OBJECT(PiecewiseConstantVariance);

/// A list of a model or calibration that holds one element for each rate of its evolution.
struct OnePerRate {
    const char* name;
    Size count;
    /// What is counted where it is not elements, such as "rates".
    const char* unit = nullptr;
};

/// Fails at the first list that does not fit the evolution given as `evolutionName`, as in "argument 'CapletVols': 1
/// given, where Evolution has 2 rates: they must match".
void requireOnePerRate(const Zantor::EvolutionDescription& evolution, const char* evolutionName,
                       std::initializer_list<OnePerRate> lists);

/// Fails where the last of the times given as `timesName`, such as evolution times, is after the last fixing time, the
/// next to last of the rate times given as `rateTimesName`, past which no rate fixes: "argument 'EvolutionTimes': the
/// last, 2, is after 1.5, the last fixing time of RateTimes (its next to last)". Either list empty passes.
void requireUpToLastFixing(const std::vector<Zantor::Time>& rateTimes, const char* rateTimesName,
                           const std::vector<Zantor::Time>& times, const char* timesName);

/// The kind of an argument that counts or places rates, steps, factors or optionlets, from 0, and whose upper bounds
/// the library checks. A negative number is refused, as by every count, and one past the end by the argument's name
/// with the value given.
struct RateIndex;

/// Fails unless `index`, the value of an argument of the kind above, is below `count`, which `counted` names; the
/// argument's kind names it: "argument 'Index': 2 is not below the number of steps, 2".
void requireIndexBelow(Size index, Size count, const char* counted);

} // namespace ZantorAddin

template <>
struct Ravlin::ArgumentKind<ZantorAddin::RateIndex> {
    using Value = Zantor::Size;
    static constexpr KindTraits traits = ArgumentKind<std::int32_t>::traits;
    static Value convert(const property_t& value, char) { return convertCount(value); }
    static Takes takes() { return ArgumentKind<std::uint32_t>::takes(); }
    /// A position at or past the end of what the library counts, the index given: "5 is not below the number of
    /// rates, 5".
    static std::string blame(const std::exception& failure, const Value& index, std::string_view place);
};
