/*
 * Holds the argument declarations for yields, durations and searches, so that functions using them
 * share names, defaults and checks, and turns the four arguments of a flat yield into one checked
 * interest rate.
 */
#pragma once

// The arguments that the yield and z-spread functions of legs and bonds share.

#include "worksheet/legarguments.hpp"
#include "worksheet/checks.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/interestrate.hpp"

namespace ZantorAddin::YieldArguments {

inline constexpr auto yieldDayCounter = arg<DayCounter>("DayCounter",
    "Yield DayCounter ID. Default value = Actual/Actual (ISDA).").byDefault("Actual/Actual (ISDA)");

// At 5% over 2 years the three rules give 1.10, 1.1025 and about 1.1052.
inline constexpr auto compounded = arg<Zantor::Compounding>("Compounding", "Interest rate coumpounding rule "
    "(Simple:1+rt, Compounded:(1+r)^t, Continuous:e^{rt}). Default value = Compounded.").byDefault("Compounded");

inline constexpr auto frequency = compoundingFrequencyArgument;

using Checks::requireCompoundingFrequency;

inline constexpr auto durationType = arg<Zantor::Duration::Type>("DurationType",
    "Duration type (Simple, Macaulay, or Modified). Default value = Modified.").byDefault("Modified");

inline constexpr auto accuracy = arg<Real>("Accuracy", "tolerance. Default value = 1.0e-10.")
    .byDefault(1.0e-10)
    .checkedBy(&Checks::searchAccuracy);

inline constexpr auto maxIterations =
    arg<Size>("MaxIterations", "max number of iterations. Default value = 100.")
        .byDefault(100)
        .checkedBy(&Checks::searchEvaluations<Size>);

/// The flat yield of the arguments Yield, DayCounter, Compounding and Frequency, checked as a rate that users give.
inline Zantor::InterestRate flatYield(Rate yield, const DayCounter& dayCounter, Zantor::Compounding compounding,
                                      Zantor::Frequency frequency) {
    // The compounding and its frequency are checked as a pair first, because the check of the
    // yield that follows relies on both.
    requireCompoundingFrequency(compounding, frequency);
    Zantor::InterestRate::check(yield, compounding, frequency, "yield");
    return {yield, dayCounter, compounding, frequency};
}

// Both guesses appear to the user as Guess, so a function can take only one of them: a yield
// search starts at 5%, a spread search at 0.
inline constexpr auto yieldGuess = arg<Rate>("Guess", "guess. Default value = 0.05.").byDefault(0.05);
inline constexpr auto spreadGuess = arg<Spread>("Guess", "guess. Default value = 0.0.").byDefault(0.0);

} // namespace ZantorAddin::YieldArguments
