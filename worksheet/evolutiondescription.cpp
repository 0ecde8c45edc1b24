/*
 * Builds evolution descriptions, which hold the rate times and simulation times of a market model,
 * either from the times themselves or from a product, and reads them back. Other functions derive
 * a numeraire vector from a stored description for the terminal, money market and money market
 * plus measures, and their counterparts test whether a given vector belongs to that measure. A
 * vector returned by the first group can be fed to the matching test with the same description.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/multiproduct.hpp"
#include "zto/marketmodelparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(evolutiondescription, financial);

namespace {

using Evolution = shared_ptr<Zantor::EvolutionDescription>;

constexpr auto evolutionArgument = arg<Evolution>("EvolutionDescription", "ID of EvolutionDescription object.");
constexpr auto numerairesArgument = arg<vector<RateIndex>>("Numeraires", "vector of numeraires.");
// Shared by the function that builds the money market plus vector and the one that tests it, so
// both assume 1 when it is left out. A vector built with Offset 2 is tested against 1 unless 2 is
// given again.
constexpr auto offsetArgument =
    arg<RateIndex>("Offset", "offset applied to the MoneyMarket measure. Default value = 1.").byDefault(1);

} // namespace

// EvolutionTimes may be left out: with rate times 0.5, 1.0 and 1.5 the simulation then evolves to
// 0.5 and 1.0. That is why its check lets the omitted case pass, while RateTimes must satisfy the
// plain one.
ZT_FUNCTION(ztEvolutionDescription) = constructor<EvolutionDescription>(
    arg<vector<Time>>("RateTimes", "rate fixing times.").checkedBy(&Checks::increasingTimes),
    arg<vector<Time>>("EvolutionTimes", "evolution times in the simulation.")
        .omittedMeaning("the rate times but the last")
        .checkedBy(&Checks::increasingTimesUnlessOmitted),
    [](const vector<Time>& rateTimes, const vector<Time>& evolutionTimes) {
        // Each vector has been checked alone by its argument. This rule needs both at once, so it
        // stands in the builder, ahead of the library constructor, and is given the names of the
        // worksheet arguments it concerns.
        requireUpToLastFixing(rateTimes, "RateTimes", evolutionTimes, "EvolutionTimes");
        return boost::make_shared<Zantor::EvolutionDescription>(rateTimes, evolutionTimes);
    });

// A new description is made from the one that the product returns, so the stored object has its
// own and does not point into the product. The times are not checked again here.
ZT_FUNCTION(ztEvolutionDescriptionFromProduct) = constructor<EvolutionDescription>(
    arg<shared_ptr<Zantor::MarketModelMultiProduct>>("Product", "ID of product object."),
    [](const auto& product) { return boost::make_shared<Zantor::EvolutionDescription>(product->evolution()); });

ZT_FUNCTION(ztEvolutionDescriptionRateTimes) = member<Zantor::EvolutionDescription>(
    "rates fixing times for the EvolutionDescription object.",
    &Zantor::EvolutionDescription::rateTimes);

ZT_FUNCTION(ztEvolutionDescriptionRateTaus) = member<Zantor::EvolutionDescription>(
    "rate taus for the EvolutionDescription object.",
    &Zantor::EvolutionDescription::rateTaus);

ZT_FUNCTION(ztEvolutionDescriptionEvolutionTimes) = member<Zantor::EvolutionDescription>(
    "evolution times for the EvolutionDescription object.",
    &Zantor::EvolutionDescription::evolutionTimes);

ZT_FUNCTION(ztEvolutionDescriptionFirstAliveRate) = member<Zantor::EvolutionDescription>(
    "first alive rate at each evolution time for the EvolutionDescription object.",
    &Zantor::EvolutionDescription::firstAliveRate);

ZT_FUNCTION(ztEvolutionDescriptionNumberOfRates) = member<Zantor::EvolutionDescription>(
    "number of rates for the EvolutionDescription object.",
    &Zantor::EvolutionDescription::numberOfRates);

ZT_FUNCTION(ztEvolutionDescriptionNumberOfSteps) = member<Zantor::EvolutionDescription>(
    "number of steps for the EvolutionDescription object.",
    &Zantor::EvolutionDescription::numberOfSteps);

ZT_FUNCTION(ztTerminalMeasure) = function("Returns the terminal measure for the given EvolutionDescription object.",
    evolutionArgument,
    [](const Evolution& evolution) { return terminalMeasure(*evolution); });

ZT_FUNCTION(ztMoneyMarketMeasure) = function(
    "Returns the discretely compounded money market measure for the given EvolutionDescription object.",
    evolutionArgument,
    [](const Evolution& evolution) { return moneyMarketMeasure(*evolution); });

ZT_FUNCTION(ztMoneyMarketPlusMeasure) = function(
    "Returns the discretely compounded money market measure for the given EvolutionDescription object.",
    evolutionArgument,
    offsetArgument,
    [](const Evolution& evolution, Size offset) { return moneyMarketPlusMeasure(*evolution, offset); });

ZT_FUNCTION(ztIsInTerminalMeasure) = function(
    "Returns TRUE if the numeraire vector is Terminal measure for the given EvolutionDescription object.",
    evolutionArgument,
    numerairesArgument,
    [](const Evolution& evolution, const vector<Size>& numeraires) {
        return isInTerminalMeasure(*evolution, numeraires);
    });

ZT_FUNCTION(ztIsInMoneyMarketMeasure) = function(
    "Returns TRUE if the numeraire vector is money market measure for the given EvolutionDescription object.",
    evolutionArgument,
    numerairesArgument,
    [](const Evolution& evolution, const vector<Size>& numeraires) {
        return isInMoneyMarketMeasure(*evolution, numeraires);
    });

ZT_FUNCTION(ztIsInMoneyMarketPlusMeasure) = function(
    "Returns TRUE if the numeraire vector is money market measure plus for the given EvolutionDescription object.",
    evolutionArgument,
    numerairesArgument,
    offsetArgument,
    [](const Evolution& evolution, const vector<Size>& numeraires, Size offset) {
        return isInMoneyMarketPlusMeasure(*evolution, numeraires, offset);
    });

} // namespace ZantorAddin
