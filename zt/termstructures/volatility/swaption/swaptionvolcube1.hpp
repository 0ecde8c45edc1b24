#pragma once

#include "zt/termstructures/volatility/sabrinterpolation.hpp"
#include "zt/termstructures/volatility/swaption/swaptiongrid.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube.hpp"

#include <functional>

namespace Zantor {

/// How a SABR cube is fitted.
struct SabrCubeCalibration {
    /// A row of α, β, ν, ρ for each option and swap tenor, the *option* tenor running fastest.
    QuoteRows parameterGuesses;
    /// Four flags, for α, β, ν, ρ.
    std::vector<bool> parameterIsFixed;
    /// Whether to fit also at the nodes of the at-the-money structure, which must then have a grid, and none beyond the
    /// cube's last tenors.
    bool isAtmCalibrated = false;
    /// The error, of the kind that `fit` ranks by, at which a fit fails the whole calculation. Null means 0.0015 for
    /// vega-weighted fits and 0.01 for others.
    Real maxErrorTolerance = nullReal;
    /// The settings of every fit; its four parameters are not read.
    SabrFit fit = {};
};

/// The cube of SABR smiles. One smile is fitted at each node, to the strikes of at least one basis point. Elsewhere the
/// parameters and the forward are bilinear in option time and swap length, and flat beyond the nodes.
///
/// The *sparse* nodes are the cube's own. The *dense* ones, of an at-the-money calibrated cube, add those of the
/// at-the-money structure, where the spreads are read off the surrounding sparse smiles at equal moneyness.
class SwaptionVolCube1 : public SwaptionVolatilityCube {
public:
    using Cube = SwaptionGrid;

    SwaptionVolCube1(const SwaptionCubeMarket& market, SabrCubeCalibration calibration);

    /// Tables with a row for each node, the option running fastest: swap length, option time, α, β, ν, ρ, forward,
    /// root-mean-square error, largest error and `EndCriteria::Type`. The dense one has no rows without dense nodes.
    Matrix sparseSabrParameters() const;
    Matrix denseSabrParameters() const;
    /// The same with the volatility at each strike spread after swap length and option time, for the sparse nodes and
    /// for all that there are.
    Matrix marketVolCube() const;
    Matrix volCubeAtmCalibrated() const;

    /// Refits the smiles of one of the cube's swap tenors with `beta` as the guess, which stays put only if β is fixed,
    /// and notifies. The result lasts until what the smiles are fitted to next changes: a notification that changes
    /// none of it keeps the refitted smiles.
    void recalibration(Real beta, Period swapTenor);

    /// What `recalibration` changes: the fitted smiles, the guesses that they were fitted from and what they were
    /// fitted to. A calibration that fails gives back with `restore` what `smiles` gave before it began, which
    /// notifies; should what the smiles are fitted to have moved meanwhile, the next calculation fits them anew.
    struct Smiles {
        Cube guesses;
        Cube sparse;
        Cube dense;
        std::vector<Real> fittedTo;
    };
    Smiles smiles() const;
    void restore(Smiles smiles);

    /// Has `recalibrate` run after every later fit of the whole cube, which a change of what the smiles are fitted to
    /// brings, so that a calibration of the smiles by `recalibration` is made again on the new ones. It runs while the
    /// cube is calculated, once the smiles are fitted, and takes the place of any earlier one; what it throws fails
    /// the calculation.
    void whenRefitted(std::function<void()> recalibrate) { recalibrate_ = std::move(recalibrate); }
    /// Has the whole cube fitted again at its next calculation, even where what its smiles are fitted to has not moved,
    /// and tells its observers: for a calibration of the smiles whose own market has moved, which `whenRefitted` then
    /// makes again on smiles fitted afresh.
    void refitAnew() {
        fitted_ = false;
        update();
    }

private:
    /// Which calibration a fit belongs to: they word their failures differently.
    enum class Scope { Global, Section };

    using SwaptionVolatilityCube::smileSectionImpl;

    void performCalculations() const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime, Time swapLength) const override;

    Cube quotedGuesses() const;
    /// Everything that a fit of the whole cube reads: the guesses, the quoted volatilities, and the forwards and
    /// at-the-money volatilities at every node.
    std::vector<Real> fitInputs(const Cube& guesses, const Cube& volatilities) const;
    Cube quotedVolatilities() const;
    Cube extendedToAtmGrid() const;
    Array spreadVolInterpolation(Date optionDate, Period swapTenor) const;

    Cube sabrCalibration(const Cube& volatilities) const;
    void sabrCalibrationSection(const Cube& volatilities, Cube& parameters, Period swapTenor) const;
    void fitNode(const Cube& volatilities, Cube& parameters, Size option, Size swap, Scope scope) const;
    void checkFit(const SABRInterpolation& smile, Date optionDate, Period swapTenor, Scope scope) const;

    SabrCubeCalibration calibration_;
    mutable Cube parameterGuessCube_;
    mutable Cube marketVolCube_;
    mutable Cube volCubeAtmCalibrated_;
    mutable Cube sparseParameters_;
    mutable Cube denseParameters_;
    /// What the smiles were last fitted to, if a fit of the whole cube has succeeded.
    mutable std::vector<Real> fittedTo_;
    mutable bool fitted_ = false;
    std::function<void()> recalibrate_;
};

} // namespace Zantor
