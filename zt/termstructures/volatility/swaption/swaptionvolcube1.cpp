/*
 * Fits a SABR smile at each node of an option-by-swap grid and interpolates the fitted parameters
 * in between. A calculation gathers the guesses and quotes, and fits again only if something the
 * fits depend on has changed. The quoted grid is fitted first; with at-the-money calibration on,
 * its smiles help to fill a larger grid that includes the at-the-money structure's nodes, which is
 * fitted in turn and then serves the smiles. A caller can refit one swap tenor with another beta,
 * and can save the smiles before such trials and put them back.
 */
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"

#include "zt/errors.hpp"
#include "zt/termstructures/volatility/sabrsmilesection.hpp"
#include "zt/utilities/formatters.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <optional>

namespace Zantor {

namespace {

/// The layers of a grid of fitted smiles. A grid of guesses has the first four.
enum Layer : Size { Alpha, Beta, Nu, Rho, Forward, RmsError, MaxError, Outcome, LayerCount };
// The parameters come first among the layers, so the same positions serve a row of guesses and a
// row of fitted values.
constexpr Size parameterCount = 4;

// Keeps strikes positive, as the SABR formula takes the logarithm of forward over strike. Fitting
// drops strikes below this floor, while the interpolation of spreads raises them to it.
constexpr Rate lowestStrike = 1.0e-4;

SwaptionGrid::Axes axesOf(const SwaptionVolatilityDiscrete& structure) {
    return {structure.optionDates(), structure.optionTimes(), structure.swapTenors(), structure.swapLengths()};
}

SabrParameters parametersIn(std::span<const Real> layers) {
    return {layers[Alpha], layers[Beta], layers[Nu], layers[Rho]};
}

/// The position of the first node at or above `x`.
Size nodeAtOrAbove(const std::vector<Time>& nodes, Time x) {
    return static_cast<Size>(std::ranges::lower_bound(nodes, x) - nodes.begin());
}

// The comparison is exact. Merging copies node times unchanged, so a node taken from the quoted
// grid is found again in it.
std::optional<Size> findNode(const std::vector<Time>& nodes, Time x) {
    const Size i = nodeAtOrAbove(nodes, x);
    return i < nodes.size() && nodes[i] == x ? std::optional(i) : std::nullopt;
}

template <class T>
std::vector<T> pairFrom(const std::vector<T>& nodes, Size first) {
    // The first position must not be the last node; the caller checks this beforehand.
    return {nodes[first], nodes[first + 1]};
}

/// Stream a fit's parameters into a message, one to a line or all in one.
struct InLines {
    const SabrParameters& p;
};
struct InOneLine {
    const SabrParameters& p;
};

std::ostream& operator<<(std::ostream& out, InLines list) {
    return out << "   alpha = " << list.p.alpha << "n"
               << "   beta = " << list.p.beta << "\n"
               << "   nu = " << list.p.nu << "\n"
               << "   rho = " << list.p.rho << "\n";
}

std::ostream& operator<<(std::ostream& out, InOneLine list) {
    return out << ", alpha " << list.p.alpha << ", beta " << list.p.beta << ", nu " << list.p.nu << ", rho "
               << list.p.rho;
}

} // namespace

SwaptionVolCube1::SwaptionVolCube1(const SwaptionCubeMarket& market, SabrCubeCalibration calibration)
    : SwaptionVolatilityCube(market), calibration_(std::move(calibration)) {
    checkShape(calibration_.parameterGuesses, parameterCount, "SABR parameter guesses");
    ZT_REQUIRE(calibration_.parameterIsFixed.size() == parameterCount,
               "mismatch between number of SABR parameters (4) and number of fixed-parameter flags ("
                   << calibration_.parameterIsFixed.size() << ")");
    // A tolerance left null becomes 0.0015 for a vega-weighted fit and 0.01 for an unweighted one.
    if (calibration_.maxErrorTolerance == nullReal)
        calibration_.maxErrorTolerance = calibration_.fit.vegaWeighted ? 0.0015 : 0.01;
    observeQuotes(*this, calibration_.parameterGuesses);
}

// Everything that may fail on bad quotes is gathered into locals first, so such a failure leaves
// the previous smiles and the record of their inputs untouched.
void SwaptionVolCube1::performCalculations() const {
    Cube guesses = quotedGuesses();
    Cube volatilities = quotedVolatilities();
    std::vector<Real> fittedTo = fitInputs(guesses, volatilities);
    // A notification that leaves everything the smiles are fitted to as it was (a fixing of the swap indexes' Ibor
    // index, a quote set again to its value) keeps the smiles, and with them what a recalibration made of them.
    if (fitted_ && fittedTo == fittedTo_)
        return;
    // Cleared until all fits succeed. If one throws halfway, the next calculation cannot mistake
    // the partly replaced members for a finished fit, even when the inputs are the same.
    fitted_ = false;
    parameterGuessCube_ = std::move(guesses);
    marketVolCube_ = std::move(volatilities);
    // The order matters: fitting reads the guess cube, and the extension below reads these sparse
    // parameters.
    sparseParameters_ = sabrCalibration(marketVolCube_);
    volCubeAtmCalibrated_ = calibration_.isAtmCalibrated ? extendedToAtmGrid() : marketVolCube_;
    if (calibration_.isAtmCalibrated)
        denseParameters_ = sabrCalibration(volCubeAtmCalibrated_);
    fittedTo_ = std::move(fittedTo);
    fitted_ = true;
    // Runs only after a fresh fit, not when the smiles were kept, and only once the new smiles and
    // their inputs are in place.
    if (recalibrate_)
        recalibrate_();
}

// Flattens what the fits depend on into one list, so that a plain comparison with the last list
// tells whether to fit again. Equality is exact, so the smallest move of a quote or forward counts
// as a change.
std::vector<Real> SwaptionVolCube1::fitInputs(const Cube& guesses, const Cube& volatilities) const {
    std::vector<Real> inputs;
    // The tables carry swap lengths and option times besides the values, so a shift of the axes
    // alone also leads to a new fit.
    for (const Matrix& table : {guesses.toTable(), volatilities.toTable()})
        inputs.insert(inputs.end(), table.begin(), table.end());
    // The quoted volatilities hold the at-the-money ones at the cube's nodes; the forwards, and the at-the-money
    // structure's own nodes, are fitted to as well.
    Cube::Axes nodes = volatilities.axes();
    // An at-the-money structure without a grid is passed over here; the extension to its nodes is
    // what reports the failure.
    if (calibration_.isAtmCalibrated)
        if (const auto* atmGrid = dynamic_cast<const SwaptionVolatilityDiscrete*>(&*atmVol()))
            nodes = merged(axesOf(*atmGrid), nodes);
    for (const Date optionDate : nodes.optionDates) {
        for (const Period swapTenor : nodes.swapTenors) {
            inputs.push_back(atmStrike(optionDate, swapTenor));
            inputs.push_back(atmVolatility(optionDate, swapTenor));
        }
    }
    return inputs;
}

// The rows of guesses have the option tenor running fastest, unlike the volatility spreads, where
// the swap tenor does. With three option tenors, row 4 counted from zero is option 1 of swap 1.
// Swapping these loops would give guesses to the wrong nodes.
SwaptionGrid SwaptionVolCube1::quotedGuesses() const {
    Cube guesses(axesOf(*this), parameterCount);
    auto row = calibration_.parameterGuesses.begin();
    for (Size swap = 0; swap < guesses.swapCount(); ++swap)
        for (Size option = 0; option < guesses.optionCount(); ++option)
            std::ranges::transform(*row++, guesses.at(option, swap).begin(), &Quote::value);
    return guesses;
}

SwaptionGrid SwaptionVolCube1::quotedVolatilities() const {
    Cube volatilities(axesOf(*this), strikeSpreads().size());
    for (Size option = 0; option < volatilities.optionCount(); ++option) {
        for (Size swap = 0; swap < volatilities.swapCount(); ++swap) {
            // Read once for each node, since all strikes of a smile share the same at-the-money
            // level.
            const Volatility atTheMoney = atmVolatility(optionDates()[option], swapTenors()[swap]);
            const std::span smile = volatilities.at(option, swap);
            for (Size strike = 0; strike < smile.size(); ++strike)
                smile[strike] = quotedVolatility(option, swap, strike, atTheMoney);
        }
    }
    return volatilities;
}

// Fills the union of the quoted nodes and those of the at-the-money structure. It reads the quoted
// volatilities and the sparse parameters, so both must be set before the call.
SwaptionGrid SwaptionVolCube1::extendedToAtmGrid() const {
    const auto* atmGrid = dynamic_cast<const SwaptionVolatilityDiscrete*>(&*atmVol());
    ZT_REQUIRE(atmGrid,
               "an ATM-calibrated cube needs an ATM volatility structure with a grid of option and swap tenors");

    const Cube::Axes& quoted = marketVolCube_.axes();
    Cube extended(merged(axesOf(*atmGrid), quoted), strikeSpreads().size());
    const Cube::Axes& axes = extended.axes();
    for (Size option = 0; option < extended.optionCount(); ++option) {
        for (Size swap = 0; swap < extended.swapCount(); ++swap) {
            const std::span smile = extended.at(option, swap);
            const auto quotedOption = findNode(quoted.optionTimes, axes.optionTimes[option]);
            const auto quotedSwap = findNode(quoted.swapLengths, axes.swapLengths[swap]);
            // A quoted node keeps its market volatilities as they are; interpolating there would
            // put fitted values in their place.
            if (quotedOption && quotedSwap) {
                std::ranges::copy(marketVolCube_.at(*quotedOption, *quotedSwap), smile.begin());
                continue;
            }
            // Only the spreads are interpolated. The level comes from the at-the-money structure
            // at this very node, so its own term structure is preserved between quoted nodes.
            const Volatility atTheMoney = atmVolatility(axes.optionDates[option], axes.swapTenors[swap]);
            std::ranges::transform(spreadVolInterpolation(axes.optionDates[option], axes.swapTenors[swap]),
                                   smile.begin(), [&](Spread spread) { return atTheMoney + spread; });
        }
    }
    return extended;
}

// Estimates the volatility spreads at an unquoted node from the four fitted smiles around it. Each
// corner is read at the strike with the same ratio to its forward as here, and the results are
// interpolated bilinearly.
Array SwaptionVolCube1::spreadVolInterpolation(Date optionDate, Period swapTenor) const {
    const Time optionTime = timeFromReference(optionDate);
    const Time length = swapLength(swapTenor);
    const Cube::Axes& sparse = sparseParameters_.axes();
    // Picks the interval's lower node. With times 1, 2 and 5, a time of 3 gives position 1, and
    // 0.5 gives position 0, where the corner grid is flat. A time of 7 gives position 2, which has
    // no successor, so the check below fails.
    const Size firstOption = std::max<Size>(nodeAtOrAbove(sparse.optionTimes, optionTime), 1) - 1;
    const Size firstSwap = std::max<Size>(nodeAtOrAbove(sparse.swapLengths, length), 1) - 1;
    ZT_REQUIRE(firstOption + 1 < sparse.optionTimes.size(), "optionTimesPreviousIndex+1 >= sparseSmiles_.size()");
    ZT_REQUIRE(firstSwap + 1 < sparse.swapLengths.size(), "swapLengthsPreviousIndex+1 >= sparseSmiles_[0].size()");

    const Rate forward = atmStrike(optionDate, swapTenor);
    // Checked before the forward is used as a divisor's counterpart in the ratios below.
    validateSabrForward(forward);
    Cube corners({pairFrom(sparse.optionDates, firstOption), pairFrom(sparse.optionTimes, firstOption),
                  pairFrom(sparse.swapTenors, firstSwap), pairFrom(sparse.swapLengths, firstSwap)},
                 strikeSpreads().size());
    for (const Size option : {firstOption, firstOption + 1}) {
        for (const Size swap : {firstSwap, firstSwap + 1}) {
            const std::span<const Real> fitted = sparseParameters_.at(option, swap);
            const SabrSmileSection smile(sparse.optionTimes[option], fitted[Forward], parametersIn(fitted));
            const Volatility atTheMoney = atmVolatility(sparse.optionDates[option], sparse.swapTenors[swap]);
            const auto spreadAtEqualMoneyness = [&](Spread strikeSpread) {
                // With a forward of 0.04 and a spread of 0.01 the ratio is 0.04 / 0.05 = 0.8, so a
                // corner whose forward is 0.02 is read at strike 0.02 / 0.8 = 0.025.
                const Real moneyness = forward / std::max(forward + strikeSpread, lowestStrike);
                // The corner's own at-the-money volatility is taken off, so that only the shape of
                // its smile is carried over and not its level.
                return smile.volatility(fitted[Forward] / moneyness) - atTheMoney;
            };
            std::ranges::transform(strikeSpreads(), corners.at(option - firstOption, swap - firstSwap).begin(),
                                   spreadAtEqualMoneyness);
        }
    }
    return corners(optionTime, length);
}

SwaptionGrid SwaptionVolCube1::sabrCalibration(const Cube& volatilities) const {
    // Results go into a new grid, so a node that fails leaves the members as they were.
    Cube parameters(volatilities.axes(), LayerCount);
    for (Size option = 0; option < volatilities.optionCount(); ++option)
        for (Size swap = 0; swap < volatilities.swapCount(); ++swap)
            fitNode(volatilities, parameters, option, swap, Scope::Global);
    return parameters;
}

// Refits all expiries of one swap tenor and leaves the other tenors' layers alone. The tenor must
// be a node of the given grid, not merely lie within its range.
void SwaptionVolCube1::sabrCalibrationSection(const Cube& volatilities, Cube& parameters, Period swapTenor) const {
    const std::vector<Period>& tenors = volatilities.axes().swapTenors;
    const auto swap = static_cast<Size>(std::ranges::find(tenors, swapTenor) - tenors.begin());
    ZT_REQUIRE(swap < tenors.size(), "swap tenor not found");
    for (Size option = 0; option < volatilities.optionCount(); ++option)
        fitNode(volatilities, parameters, option, swap, Scope::Section);
}

// Fits one smile and writes its layers. The guess is interpolated at the node's times, since the
// extended grid has nodes for which no guess is quoted.
void SwaptionVolCube1::fitNode(const Cube& volatilities, Cube& parameters, Size option, Size swap, Scope scope) const {
    const Cube::Axes& axes = volatilities.axes();
    const Rate forward = atmStrike(axes.optionDates[option], axes.swapTenors[swap]);
    std::vector<Rate> strikes;
    // Strike spreads increase, so the strikes dropped here are the lowest ones and the remaining
    // volatilities are the last of the row. With a forward of 0.01 and spreads -0.02, -0.005 and
    // 0, the strikes are 0.005 and 0.01, matched with the last two volatilities.
    for (const Spread spread : strikeSpreads())
        if (forward + spread >= lowestStrike)
            strikes.push_back(forward + spread);

    const Array guess = parameterGuessCube_(axes.optionTimes[option], axes.swapLengths[swap]);
    // The layer number also indexes the fixed flags, so these must follow the order alpha, beta,
    // nu, rho.
    const auto start = [&](Layer layer) { return FitParameter{guess[layer], calibration_.parameterIsFixed[layer]}; };
    // A copy, because the starting values differ from node to node.
    SabrFit fit = calibration_.fit;
    fit.alpha = start(Alpha);
    fit.beta = start(Beta);
    fit.nu = start(Nu);
    fit.rho = start(Rho);

    SABRInterpolation smile(strikes, volatilities.at(option, swap).last(strikes.size()), axes.optionTimes[option],
                            forward, fit);
    smile.update();
    // Checked before anything is stored, so a rejected fit never reaches the grid.
    checkFit(smile, axes.optionDates[option], axes.swapTenors[swap], scope);

    // The order must be that of the layers. The end criterion is stored as a number to fit among
    // them.
    const Real layers[LayerCount] = {
        smile.alpha(), smile.beta(),     smile.nu(),       smile.rho(),
        forward,       smile.rmsError(), smile.maxError(), static_cast<Real>(smile.endCriteria())};
    std::ranges::copy(layers, parameters.at(option, swap).begin());
}

// Rejects a fit that ran out of iterations, however small its error, and one whose chosen error is
// not strictly below the tolerance. An error that is not a number fails too, as the comparison is
// then false. The scope affects only the wording of the message.
void SwaptionVolCube1::checkFit(const SABRInterpolation& smile, Date optionDate, Period swapTenor, Scope scope) const {
    const SabrFit& fit = calibration_.fit;
    const bool ranOutOfIterations = smile.endCriteria() == EndCriteria::MaxIterations;
    const Real error = fit.useMaxError ? smile.maxError() : smile.rmsError();
    const Real otherError = fit.useMaxError ? smile.rmsError() : smile.maxError();
    const char* const otherLabel = fit.useMaxError ? ": error" : ": max error ";

    if (scope == Scope::Global) {
        ZT_REQUIRE(!ranOutOfIterations, "global swaptions calibration failed: MaxIterations reached: \n"
                                            << "option maturity = " << optionDate << ", \n"
                                            << "swap tenor = " << swapTenor << ", \n"
                                            << "error = " << asPercent(smile.rmsError()) << ", \n"
                                            << "max error = " << asPercent(smile.maxError()) << ", \n"
                                            << InLines{smile.parameters()});
        ZT_REQUIRE(error < calibration_.maxErrorTolerance,
                   "global swaptions calibration failed: option tenor "
                       << optionDate << ", swap tenor " << swapTenor << (fit.useMaxError ? ": max error " : ": error")
                       << error << InLines{smile.parameters()} << otherLabel << otherError);
    } else {
        ZT_REQUIRE(!ranOutOfIterations,
                   "section calibration failed: option tenor "
                       << optionDate << ", swap tenor " << swapTenor << ": max iteration ("
                       << (fit.endCriteria ? fit.endCriteria->maxIterations() : SabrFit::defaultMaxIterations) << ")"
                       << InOneLine{smile.parameters()} << ", max error " << smile.maxError() << ", error "
                       << smile.rmsError());
        ZT_REQUIRE(error < calibration_.maxErrorTolerance,
                   "section calibration failed: option tenor "
                       << optionDate << ", swap tenor " << swapTenor << (fit.useMaxError ? ": max error " : ": error ")
                       << error << InOneLine{smile.parameters()} << otherLabel << otherError);
    }
}

// Refits one swap tenor with the given beta. Where beta is flagged as fixed the fit holds this
// value; otherwise it is only the starting point.
void SwaptionVolCube1::recalibration(Real beta, Period swapTenor) {
    // Brings the smiles up to date first, as the copies below must start from a finished fit.
    calculate();
    // On copies, so that a failure leaves no smile, nor the guesses that the fits read, changed.
    Cube sparse = sparseParameters_;
    Cube dense = denseParameters_;
    Cube guesses = parameterGuessCube_;
    // Set at all nodes, though only one tenor is refitted now. After a success it stays in the
    // guesses, which later recalibrations of other tenors start from until they set their own.
    parameterGuessCube_.setLayer(Beta, beta);
    try {
        sabrCalibrationSection(marketVolCube_, sparse, swapTenor);
        if (calibration_.isAtmCalibrated)
            sabrCalibrationSection(volCubeAtmCalibrated_, dense, swapTenor);
    } catch (...) {
        parameterGuessCube_ = std::move(guesses);
        throw;
    }
    // Replaced only after both refits have succeeded, so the sparse and dense smiles stay in step.
    // The record of inputs is not touched, as the market has not changed.
    sparseParameters_ = std::move(sparse);
    denseParameters_ = std::move(dense);
    notifyObservers();
}

SwaptionVolCube1::Smiles SwaptionVolCube1::smiles() const {
    // Calculating first ensures that the saved state is a complete one.
    calculate();
    return {parameterGuessCube_, sparseParameters_, denseParameters_, fittedTo_};
}

void SwaptionVolCube1::restore(Smiles smiles) {
    parameterGuessCube_ = std::move(smiles.guesses);
    sparseParameters_ = std::move(smiles.sparse);
    denseParameters_ = std::move(smiles.dense);
    // The inputs travel with the smiles they belong to, so the next calculation compares the
    // market with the right list and fits again if it has moved since the smiles were saved.
    fittedTo_ = std::move(smiles.fittedTo);
    notifyObservers();
}

boost::shared_ptr<SmileSection> SwaptionVolCube1::smileSectionImpl(Time optionTime, Time swapLength) const {
    calculate();
    // The parameters and the forward are interpolated, not the volatilities. Halfway between nodes
    // with forwards 0.02 and 0.04, the smile is built on 0.03 rather than on a newly computed swap
    // rate.
    const Array layers = (calibration_.isAtmCalibrated ? denseParameters_ : sparseParameters_)(optionTime, swapLength);
    return boost::make_shared<SabrSmileSection>(optionTime, layers[Forward], parametersIn(layers));
}

Matrix SwaptionVolCube1::sparseSabrParameters() const {
    calculate();
    return sparseParameters_.toTable();
}

// Without at-the-money calibration the dense grid is never filled, and the table has no rows.
Matrix SwaptionVolCube1::denseSabrParameters() const {
    calculate();
    return denseParameters_.toTable();
}

// The layers are whole volatilities, at-the-money plus spread, not the quoted spreads.
Matrix SwaptionVolCube1::marketVolCube() const {
    calculate();
    return marketVolCube_.toTable();
}

// Equals the market's table when at-the-money calibration is off.
Matrix SwaptionVolCube1::volCubeAtmCalibrated() const {
    calculate();
    return volCubeAtmCalibrated_.toTable();
}

} // namespace Zantor
