#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/curvestates.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(curvestate, financial);

namespace {

constexpr auto rateTimes =
    arg<vector<Time>>("RateTimes", "rate fixing times.").checkedBy(&Checks::increasingTimes);
constexpr auto spanningForwards = arg<Size>("SpanningForwards", "number of forwards underlying the CMS.")
    .checkedBy(&Checks::positiveCount<Size>);

constexpr auto firstValidIndex = arg<Size>("FirstValidIndex", "marks the first non expired discount bond.");
constexpr auto discountRatios = arg<vector<DiscountFactor>>("DiscountRatios", "vector of discount bond ratios.");
constexpr auto rateTaus = arg<vector<Time>>("Taus", "rate time intervals.").checkedBy(&Checks::positiveTaus);

// Each conversion checks the sizes of its lists before their contents.

/// Named as the reference pages name them; the library's conversions say the same in words of their own.
void checkLengths(const vector<DiscountFactor>& ratios, const vector<Time>& taus) {
    ZT_REQUIRE(ratios.size() == taus.size() + 1,
               "DiscountRatios (" << ratios.size() << ") must be one more than the Taus (" << taus.size() << ")");
}

/// The same for what a curve state is set on: `count` values, one for each of its rates or bonds.
void checkLength(const vector<Real>& values, Size count, const char* name) {
    ZT_REQUIRE(values.size() == count,
               name << " has " << values.size() << " elements: the curve state needs " << count);
}

/// The discount ratios from the first valid index on, as the library checks them with the taus: each positive, and the
/// forwards, annuities and swap rates that they imply sound. The ratios before the first valid index belong to expired
/// bonds and may be anything. FirstValidIndex and Taus have their own rules, checked first, so that what is refused
/// here is a ratio: "argument 'DiscountRatios': -1 is not positive in element 5".
void checkRatios(Size first, const vector<DiscountFactor>& ratios, const vector<Time>& taus) {
    ZT_REQUIRE(taus.empty() || first < taus.size(),
               "argument 'FirstValidIndex': " << first << " is not below the number of rates, " << taus.size());
    for (Size i = first; i < ratios.size(); ++i)
        ZT_REQUIRE(ratios[i] > 0.0,
                   "argument 'DiscountRatios': " << ratios[i] << " is not positive in element " << i + 1);
    try {
        Zantor::checkDiscountRatios(first, ratios, taus);
    } catch (const std::exception& e) {
        ZT_FAIL("argument 'DiscountRatios': " << e.what());
    }
}

/// What a conversion writes; the entries before the first valid index stay 0.
struct Swaps {
    explicit Swaps(Size count) : rates(count), annuities(count) {}

    vector<Rate> rates;
    vector<Real> annuities;
};

Function coterminalConversion(const char* help, vector<Real> Swaps::*output) {
    return function(help,
        firstValidIndex,
        discountRatios,
        rateTaus,
        [output](Size first, const vector<DiscountFactor>& ratios, const vector<Time>& taus) {
            checkLengths(ratios, taus);
            checkRatios(first, ratios, taus);
            Swaps swaps(taus.size());
            Zantor::coterminalFromDiscountRatios(first, ratios, taus, swaps.rates, swaps.annuities);
            return swaps.*output;
        });
}

Function constantMaturityConversion(const char* help, vector<Real> Swaps::*output) {
    return function(help,
        arg<Size>("SpanningForwards", "number of forward rates spanned by the constant maturity swap.")
            .checkedBy(&Checks::positiveCount<Size>),
        firstValidIndex,
        discountRatios,
        rateTaus,
        [output](Size span, Size first, const vector<DiscountFactor>& ratios, const vector<Time>& taus) {
            checkLengths(ratios, taus);
            checkRatios(first, ratios, taus);
            Swaps swaps(taus.size());
            Zantor::constantMaturityFromDiscountRatios(span, first, ratios, taus, swaps.rates, swaps.annuities);
            return swaps.*output;
        });
}

} // namespace

ZT_FUNCTION(ztLMMCurveState) = constructor<LMMCurveState>(rateTimes);
ZT_FUNCTION(ztCoterminalSwapCurveState) = constructor<CoterminalSwapCurveState>(rateTimes);
ZT_FUNCTION(ztCMSwapCurveState) = constructor<CMSwapCurveState>(rateTimes, spanningForwards);

/// What either setter of a forward-rate state sets: from cells each sets all of it, and replaces what either did.
constexpr const char* forwardRateState = "forward-rate state";

ZT_FUNCTION(ztLMMCurveStateSetOnForwardRates) = member<Zantor::LMMCurveState>(
    "set the CurveState object on given vector of forward rates.",
    arg<vector<Rate>>("Rates", "forward rates."),
    [](Zantor::LMMCurveState& state, const vector<Rate>& rates) {
        checkLength(rates, state.numberOfRates(), "Rates");
        state.setOnForwardRates(rates);
    })
    .recordedAs(forwardRateState);

ZT_FUNCTION(ztLMMCurveStateSetOnDiscountRatios) = member<Zantor::LMMCurveState>(
    "set the CurveState object on given vector of discount ratios.",
    arg<vector<DiscountFactor>>("DiscountRatios", "discount ratios."),
    [](Zantor::LMMCurveState& state, const vector<DiscountFactor>& ratios) {
        checkLength(ratios, state.numberOfRates() + 1, "DiscountRatios");
        checkRatios(0, ratios, state.rateTaus());
        state.setOnDiscountRatios(ratios);
    })
    .recordedAs(forwardRateState);

ZT_FUNCTION(ztCoterminalSwapCurveStateSetOnCoterminalSwapRates) = member<Zantor::CoterminalSwapCurveState>(
    "set the CurveState object on given vector of coterminal swaps.",
    arg<vector<Rate>>("CoterminalSwaps", "Coterminal swap rates."),
    [](Zantor::CoterminalSwapCurveState& state, const vector<Rate>& rates) {
        checkLength(rates, state.numberOfRates(), "CoterminalSwaps");
        state.setOnCoterminalSwapRates(rates);
    })
    .recorded();

ZT_FUNCTION(ztCMSwapCurveStateSetOnCMSwapRates) = member<Zantor::CMSwapCurveState>(
    "set the CurveState object on given vector of coterminal swaps.",
    arg<vector<Rate>>("CMSwapRates", "Coterminal swap rates."),
    [](Zantor::CMSwapCurveState& state, const vector<Rate>& rates) {
        checkLength(rates, state.numberOfRates(), "CMSwapRates");
        state.setOnCMSwapRates(rates);
    }).recorded();

ZT_FUNCTION(ztCurveStateRateTimes) = member<Zantor::CurveState>("return the rate times of the CurveState object.",
    &Zantor::CurveState::rateTimes);

ZT_FUNCTION(ztCurveStateRateTaus) = member<Zantor::CurveState>("return the rate taus of the CurveState object.",
    &Zantor::CurveState::rateTaus);

ZT_FUNCTION(ztCurveStateForwardRates) = member<Zantor::CurveState>(
    "Returns the current forward rates of the CurveState object.",
    &Zantor::CurveState::forwardRates);

ZT_FUNCTION(ztCurveStateCoterminalSwapRates) = member<Zantor::CurveState>(
    "Returns the current swap rates of the CurveState object.",
    &Zantor::CurveState::coterminalSwapRates);

ZT_FUNCTION(ztCurveStateCMSwapRates) = member<Zantor::CurveState>(
    "Returns the current swap rates of the CurveState object.",
    spanningForwards,
    &Zantor::CurveState::cmSwapRates);

ZT_FUNCTION(ztForwardsFromDiscountRatios) = function("Returns the forward rates implied from discount bond ratios.",
    firstValidIndex,
    discountRatios,
    rateTaus,
    [](Size first, const vector<DiscountFactor>& ratios, const vector<Time>& taus) {
        checkLengths(ratios, taus);
        checkRatios(first, ratios, taus);
        vector<Rate> forwards(taus.size());
        Zantor::forwardsFromDiscountRatios(first, ratios, taus, forwards);
        return forwards;
    });

ZT_FUNCTION(ztCoterminalSwapRatesFromDiscountRatios) = coterminalConversion(
    "Returns the coterminal swap rates implied from discount bond ratios.",
    &Swaps::rates);

ZT_FUNCTION(ztCoterminalSwapAnnuitiesFromDiscountRatios) = coterminalConversion(
    "Returns the coterminal swap annuities implied from discount bond ratios.",
    &Swaps::annuities);

ZT_FUNCTION(ztConstantMaturitySwapRatesFromDiscountRatios) = constantMaturityConversion(
    "Returns constant maturity swap rates from discount ratios.",
    &Swaps::rates);

ZT_FUNCTION(ztConstantMaturitySwapAnnuitiesFromDiscountRatios) = constantMaturityConversion(
    "Returns constant maturity swap annuities from discount ratios.",
    &Swaps::annuities);

} // namespace ZantorAddin
