/*
 * Publishes the constructors of smile sections (flat, interpolated, cut from a SABR surface or
 * fitted by SABR) and the functions that read them. Arguments are checked singly by their
 * declarations, then against each other in the constructor's lambda, and only then is the library
 * object made. Market data typed as numbers can be checked here in full, while quotes may move
 * later and are read when the smile is fitted. Readers of volatility and variance go through
 * atStrike, which also settles an omitted strike; the results of a fit are read from a
 * SabrInterpolatedSmileSection alone.
 */
#include "worksheet/checks.hpp"
#include "worksheet/curvearguments.hpp"
#include "worksheet/fitarguments.hpp"
#include "zt/experimental/volatility/sabrvolsurface.hpp"
#include "zt/math/optimization/simplex.hpp"
#include "zt/quotes/nonnegativequote.hpp"
#include "zt/termstructures/volatility/sabrinterpolatedsmilesection.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/utilities/formatters.hpp"
#include "zto/atmvolatilities.hpp"
#include "zto/smilesections.hpp"

namespace ZantorAddin {

ZT_CATEGORY(smilesection, financial);

// For these three object types, the constructor returns the library class of the same name.
ZT_OBJECT(FlatSmileSection, SmileSection);
ZT_OBJECT(InterpolatedSmileSection, SmileSection);
ZT_OBJECT(SabrInterpolatedSmileSection, SmileSection);
// This type and the next add nothing to SmileSection. They keep the constructors' object types
// apart, although the library object behind them is an interpolated section here and whatever the
// surface cuts in the next.
class SabrSmileSection : public SmileSection {};
class SmileSectionFromSabrVolSurface : public SmileSection {};

namespace {

using namespace FitArguments;
using CurveArguments::dayCounter;
using FittedSection = Zantor::SabrInterpolatedSmileSection;
using QuoteHandle = Handle<Zantor::Quote>;

constexpr auto optionDate = arg<Date>("OptionDate", "smile's expiry as date.");
// Used as it stands by ztInterpolatedSmileSection. The lognormal variant below is a separate
// constant, so its stricter check does not reach that function.
constexpr auto strikes = arg<vector<Rate>>("Strikes", "strikes.").checkedBy(&Checks::increasing);
/// The strikes of a lognormal smile, whose formula takes the logarithm of each over the forward.
constexpr auto lognormalStrikes = strikes.checkedBy(&Checks::increasingPositive);
// Quotes of total deviations, not yearly volatilities: a volatility of 0.20 over 4 years is
// entered as 0.20 * 2 = 0.40. The list as a whole must not be empty, and the sign is checked
// element by element.
constexpr auto stdDevs = arg<vector<QuoteHandle>>("StdDevs",
    "standard deviations (i.e. volatilities times square root of time to option expiry).")
                             .checkedBy(&Checks::nonEmpty<vector<QuoteHandle>>)
                             .eachCheckedBy(&Checks::notNegative);

/// A volatility typed as a number, refused while it is negative.
Real nonNegative(Real volatility, const char* name) {
    // Returns its input, so that the check can stand inside the argument list of a constructor
    // call.
    Zantor::requireNonNegative(volatility, name);
    return volatility;
}

/// An omitted strike is the at-the-money level.
Function atStrike(const char* help, Real (Zantor::SmileSection::*figure)(Rate) const) {
    // Works for any member of SmileSection that takes a rate and returns a number; which figure is
    // read is fixed when the function is declared.
    return member<Zantor::SmileSection>(help,
        arg<Rate>("Strike", "strike. Default value = Zantor::Null<Zantor::Real>().")
            .byDefault(nullReal)
            .omittedMeaning("the section's at-the-money level, the forward"),
        [figure](const Zantor::SmileSection& section, Rate strike) {
            // The null value is only a marker for an omitted strike and must not reach the figure.
            // With an at-the-money level of 0.03, an omitted strike is read as 0.03, and a typed
            // 0.04 stays 0.04.
            const Rate asked = strike == nullReal ? section.atmLevel() : strike;
            // The refusal quotes the strike in use, so a user who omitted it sees the at-the-money
            // level and not the marker. OutsideTheModel is the exception type named for this
            // treatment.
            return Checks::refusedAtValueOn<Zantor::OutsideTheModel>("Strike", asked,
                                                                     [&] { return (section.*figure)(asked); });
        });
}

/// A lognormal smile has no strike and no volatility below zero, which spreads over a forward and an at-the-money
/// volatility typed as numbers may leave. Quotes move, and are read when the smile is fitted.
void requireAboveZero(Rate forward, const vector<Rate>& strikes, Volatility atmVolatility,
                      const vector<Volatility>& spreads) {
    // With a forward of 0.02, a spread of -0.02 leaves a strike of 0 and passes, while -0.03
    // leaves -0.01 and is refused. The index is raised by one so that the message counts from the
    // first strike.
    for (std::size_t i = 0; i < strikes.size(); ++i)
        ZT_REQUIRE(forward + strikes[i] >= 0.0, "ForwardRate (" << forward << ") with the spread (" << strikes[i]
                                                                << ") of the " << Zantor::asOrdinal(i + 1)
                                                                << " Strike leaves a negative strike");
    // The same rule for volatilities: 0.20 with a spread of -0.25 leaves -0.05 and is refused. The
    // loop has its own bound, so it does not rely on the two lists being equally long.
    for (std::size_t i = 0; i < spreads.size(); ++i)
        ZT_REQUIRE(atmVolatility + spreads[i] >= 0.0,
                   "AtmVolatility (" << atmVolatility << ") with the " << Zantor::asOrdinal(i + 1)
                                     << " of VolatilitySpreads (" << spreads[i] << ") leaves a negative volatility");
}

/// A number of the market data, checked by `check`: where the smile is built when it is typed as a number, and when
/// the smile is fitted when it comes from a quote.
template <class Number>
constexpr auto marketNumber(const char* name, const char* help, void (*check)(const std::any&)) {
    // The check takes a std::any, so one function pointer type fits both a Real and a quote
    // handle, and fittedSection can name the same check for either.
    return arg<Number>(name, help).checkedBy(check);
}

/// `Number` is the kind of the market data: plain numbers or quotes.
template <class Number>
Function fittedSection(const char* forwardHelp, const char* atmVolatilityHelp, const char* spreadsHelp) {
    // The lambda receives its values in the order in which the arguments are listed, so the two
    // lists must change together. Swapping two neighbours of the same type, such as alpha and
    // beta, would still compile and fit the wrong parameters.
    return constructor<SabrInterpolatedSmileSection>(
        arg<Date>("OptionDate", "smile's expiry as Date."),
        // A lognormal forward is above zero, and its square is finite, since the expansion multiplies it by the
        // strikes near it.
        marketNumber<Number>("ForwardRate", forwardHelp, &Checks::positiveWithFiniteSquare),
        arg<vector<Rate>>("Strike", "strikes: with FloatingStrike TRUE spreads over ForwardRate, else the strikes.")
            .checkedBy(&Checks::nonEmpty<vector<Rate>>),
        arg<bool>("FloatingStrike", "TRUE if Strike and VolatilitySpreads are spreads over ForwardRate and "
                                    "AtmVolatility, FALSE if they are the strikes and volatilities themselves."),
        // A volatility enters the fit as its variance: its square must be finite.
        marketNumber<Number>("AtmVolatility", atmVolatilityHelp, &Checks::notNegativeWithFiniteSquare),
        arg<vector<Number>>("VolatilitySpreads", spreadsHelp)
            .checkedBy(&Checks::nonEmpty<vector<Number>>)
            .checkedWithOthersBy(&Checks::volatilityUnlessFloating),
        alpha, beta, nu, rho,
        alphaIsFixed, betaIsFixed, nuIsFixed, rhoIsFixed,
        vegaWeighted,
        endCriteria,
        method("Method"),
        dayCounter,
        [](Date expiry, const Number& forward, const vector<Rate>& levels, bool floating, const Number& atmVolatility,
           const vector<Number>& spreads, Real a, Real b, Real n, Real r, bool fixA, bool fixB, bool fixN, bool fixR,
           bool byVega, const auto& criteria, const auto& optimizer, const DayCounter& counter) {
            // Gathers the parameters, their fixed flags and the optimizer settings into one
            // SabrFit. This comes first, so a refusal of the fit settings is reported ahead of one
            // about the expiry or the lengths.
            const auto fit = fitFrom<Zantor::SabrFit>(a, b, n, r, fixA, fixB, fixN, fixR, byVega, criteria, optimizer);
            // The checked date that comes back is what the section is built with, not the raw
            // argument.
            const Date notExpired = Checks::requireFromReference(Date(), expiry, "OptionDate");
            // Each volatility belongs to the strike at the same position, so 5 strikes need 5
            // entries in VolatilitySpreads.
            Ravlin::requireMatchingLength("VolatilitySpreads", spreads.size(), "Strike", levels.size());
            // Resolved at compile time, because requireAboveZero takes plain numbers and a quote
            // handle would not fit its parameters. Without FloatingStrike there is nothing to add
            // up, so the sums are left alone.
            if constexpr (std::is_same_v<Number, Real>)
                if (floating)
                    requireAboveZero(forward, levels, atmVolatility, spreads);
            return boost::make_shared<FittedSection>(notExpired, forward, levels, floating, atmVolatility,
                                                     spreads, fit, counter);
        });
}

} // namespace

ZT_FUNCTION(ztFlatSmileSection) = constructor<FlatSmileSection>(
    optionDate,
    arg<Volatility>("Volatility", "volatilities."),
    dayCounter,
    arg<Date>("RefDate", "ref date."),
    arg<Rate>("AtmValue", "Current value of the underlying."),
    [](Date expiry, Volatility volatility, const DayCounter& counter, Date reference, Rate atmLevel) {
        // Both dates are given by the user, so they are compared with each other and not with the
        // evaluation date, as the fitted and interpolated sections do.
        Checks::requireEndAfterStart(reference, "RefDate", expiry, "OptionDate", true);
        return boost::make_shared<Zantor::FlatSmileSection>(expiry, nonNegative(volatility, "Volatility"), counter,
                                                            reference, atmLevel);
    });

ZT_FUNCTION(ztSmileSectionFromSabrVolSurface) = constructor<SmileSectionFromSabrVolSurface>(
    arg<Handle<Zantor::SabrVolSurface>>("SabrVolSurface", "SabrVolSurface object ID."),
    arg<Time>("OptionTime", "smile's expiry as date."),
    [](const auto& surface, Time expiry) {
        // The surface is asked inside answeredAt, so that a failure there can be put down to
        // OptionTime and its value.
        const auto section =
            Checks::answeredAt("OptionTime", expiry, [&] { return surface->smileSection(expiry, true); });
        // The surface cuts its smiles on whole days, and a SABR smile is fitted over a time to expiry: a section that
        // expires on the evaluation date would be refused by every reader.
        ZT_REQUIRE(section->exerciseTime() > 0.0, "argument 'OptionTime': at " << expiry << " the smile expires on "
                                                      << section->exerciseDate()
                                                      << ", which leaves it no time to expiry");
        return section;
    });

// Joins the given deviations linearly, without a model. The at-the-money level is a quote, as the
// deviations are, so the section is given the handles and not their present values.
ZT_FUNCTION(ztInterpolatedSmileSection) = constructor<InterpolatedSmileSection>(
    optionDate,
    strikes,
    stdDevs,
    arg<QuoteHandle>("AtmLevel", "Current value of the underlying."),
    dayCounter,
    [](Date expiry, const vector<Rate>& levels, const vector<QuoteHandle>& deviations, const QuoteHandle& atmLevel,
       const DayCounter& counter) {
        const Date notExpired = Checks::requireFromReference(Date(), expiry, "OptionDate");
        // Compared before the library sees the lists, so that the refusal can use the worksheet's
        // argument names.
        Ravlin::requireMatchingLength("StdDevs", deviations.size(), "Strikes", levels.size());
        return boost::make_shared<Zantor::InterpolatedSmileSection>(notExpired, levels, deviations, atmLevel, counter,
                                                                    Zantor::Linear());
    });

// The fit is made at the forward, and made again whenever the quote moves.
ZT_FUNCTION(ztSabrSmileSection) = constructor<SabrSmileSection>(
    arg<Time>("OptionTime", "smile's expiry as time.").checkedBy(&Checks::positive),
    lognormalStrikes,
    stdDevs,
    // A lognormal forward is above zero, and its square is finite, since the expansion multiplies it by the strikes
    // near it.
    arg<QuoteHandle>("Forward", "atm rate.").checkedBy(&Checks::positiveWithFiniteSquare),
    alpha, beta, nu, rho,
    alphaIsFixed, betaIsFixed, nuIsFixed, rhoIsFixed,
    vegaWeighted,
    endCriteria,
    method("Method", "Optimization Method. Default value = ."),
    [](Time expiry, const vector<Rate>& levels, const vector<QuoteHandle>& deviations, const QuoteHandle& forward,
       const auto&... fit) {
        // The trailing pack holds the SABR parameters, the fixed flags, the vega weighting, the
        // end criteria and the method, in the order in which they are declared above. It is passed
        // on whole to fitFrom, so that order must be the one fitFrom expects.
        Ravlin::requireMatchingLength("StdDevs", deviations.size(), "Strikes", levels.size());
        Zantor::SABR scheme{.expiry = expiry, .fit = fitFrom<Zantor::SabrFit>(fit...)};
        Zantor::startingParameters(scheme.fit);
        // Fills in a method only where the fit came without one; a method that the user chose is
        // kept.
        if (!scheme.fit.method)
            scheme.fit.method = boost::make_shared<Zantor::Simplex>(0.01);
        // The scheme is moved from here, so its settings must be complete by this point and must
        // not be read afterwards. The day counter is fixed, since the expiry is already given as a
        // time and the function has no argument for one.
        return boost::make_shared<Zantor::InterpolatedSmileSection>(
            expiry, levels, deviations, forward,
            Zantor::InterpolatedSmileSection::Scheme::atTheMoney(std::move(scheme)), Zantor::Actual365Fixed());
    });

// Typed numbers: the sums of spreads and their bases are checked while the section is being built,
// and later market moves do not reach it.
ZT_FUNCTION(ztSabrInterpolatedSmileSection) = fittedSection<Real>(
    "Atm forward rate.",
    "at-the-money volatility, over which VolatilitySpreads are spreads with FloatingStrike TRUE; unused with FALSE, "
    "though it must be given and not negative.",
    "volatilities at the strikes: with FloatingStrike TRUE spreads over AtmVolatility, else the volatilities "
    "themselves.");

// The same arguments and fit as ztSabrInterpolatedSmileSection, with the forward, the volatility
// and the spreads as quotes. The strikes stay plain numbers in both.
ZT_FUNCTION(ztSabrInterpolatedSmileSection1) = fittedSection<QuoteHandle>(
    "Atm forward rate quote.",
    "at-the-money volatility quote, over which VolatilitySpreads are spreads with FloatingStrike TRUE; unused with "
    "FALSE, though it must be given and not negative.",
    "volatility quotes at the strikes: with FloatingStrike TRUE spreads over AtmVolatility, else the volatilities "
    "themselves.");

// Any section.

ZT_FUNCTION(ztSmileSectionVolatility) = atStrike(
    "Returns the volatility at a given strike from the SmileSection object.",
    &Zantor::SmileSection::volatility);

// Takes the strike as ztSmileSectionVolatility does, so leaving it out in both gives two figures
// at the same level.
ZT_FUNCTION(ztSmileSectionVariance) = atStrike("Returns the variance at a given strike from the SmileSection object.",
    &Zantor::SmileSection::variance);

// This is also the level that atStrike uses for an omitted strike.
ZT_FUNCTION(ztSmileSectionAtmLevel) = member<Zantor::SmileSection>(
    "Returns the current value of the SmileSection underlying.",
    &Zantor::SmileSection::atmLevel);

ZT_FUNCTION(ztSmileSectionExerciseDate) = member<Zantor::SmileSection>(
    "Returns the exercise date of the SmileSection object.",
    &Zantor::SmileSection::exerciseDate);

ZT_FUNCTION(ztSmileSectionDayCounter) = member<Zantor::SmileSection>(
    "Returns the DayCounter of the SmileSection object.",
    &Zantor::SmileSection::dayCounter);

// The results of a SABR fit.

ZT_FUNCTION(ztSabrInterpolatedSmileSectionAlpha) = member<FittedSection>(
    "Returns the alpha of the SABR fit for the given SabrInterpolatedSmileSection object.",
    &FittedSection::alpha);

// This reader and its neighbours take FittedSection, so a section from ztSabrSmileSection does not
// serve: that one is an InterpolatedSmileSection in the library.
ZT_FUNCTION(ztSabrInterpolatedSmileSectionBeta) = member<FittedSection>("Returns the beta of the SABR fit.",
    &FittedSection::beta);

ZT_FUNCTION(ztSabrInterpolatedSmileSectionNu) = member<FittedSection>(
    "Returns the nu of the SABR fit for the given SabrInterpolatedSmileSection object.",
    &FittedSection::nu);

ZT_FUNCTION(ztSabrInterpolatedSmileSectionRho) = member<FittedSection>(
    "Returns the rho of the SABR fit for the given SabrInterpolatedSmileSection object.",
    &FittedSection::rho);

// The factor makes the error larger than the plain root mean square: for 4 vols it is sqrt(4/3),
// about 1.155, so 0.0020 is reported as about 0.0023.
ZT_FUNCTION(ztSabrInterpolatedSmileSectionError) = member<FittedSection>(
    "Returns the error of the SABR fit for the given SabrInterpolatedSmileSection object: the weighted root mean "
    "square error of its vols times sqrt(n/(n-1)), for n vols.",
    &FittedSection::rmsError);

ZT_FUNCTION(ztSabrInterpolatedSmileSectionMaxError) = member<FittedSection>(
    "Returns the max error of the SABR fit for the given SabrInterpolatedSmileSection object.",
    &FittedSection::maxError);

// Tells why the optimizer stopped, which helps to judge whether the parameters and errors read
// above come from a finished search.
ZT_FUNCTION(ztSabrInterpolatedSmileSectionEndCriteria) = member<FittedSection>(
    "Returns the optimization end criteria of the SABR fit for the given SabrInterpolatedSmileSection object.",
    &FittedSection::endCriteria);

} // namespace ZantorAddin
