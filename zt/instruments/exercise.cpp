/*
 * Holds the exercise dates of options, with the base constructor enforcing for the derived kinds
 * that the dates are sorted and not empty.
 */
#include "zt/instruments/exercise.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

Exercise::Exercise(Type type, std::vector<Date> dates) : type_(type), dates_(std::move(dates)) {
    ZT_REQUIRE(!dates_.empty(), "no exercise date given");
    std::sort(dates_.begin(), dates_.end());
}

EarlyExercise::EarlyExercise(Type type, std::vector<Date> dates, bool payoffAtExpiry)
    : Exercise(type, std::move(dates)), payoffAtExpiry_(payoffAtExpiry) {}

AmericanExercise::AmericanExercise(Date earliestDate, Date latestDate, bool payoffAtExpiry)
    : EarlyExercise(American, {earliestDate, latestDate}, payoffAtExpiry) {
    // Compares the parameters, because the base has already sorted its copy and would hide a
    // reversed window. Equal dates pass, giving a one-day window.
    ZT_REQUIRE(earliestDate <= latestDate, "earliest > latest exercise date");
}

BermudanExercise::BermudanExercise(std::vector<Date> dates, bool payoffAtExpiry)
    : EarlyExercise(Bermudan, std::move(dates), payoffAtExpiry) {}

bool payoffAtExpiry(const Exercise& exercise) {
    // A European exercise is not an `EarlyExercise`, so the cast gives null and the answer is
    // false.
    const auto* early = dynamic_cast<const EarlyExercise*>(&exercise);
    return early && early->payoffAtExpiry();
}

EuropeanExercise::EuropeanExercise(Date date) : Exercise(European, {date}) {}

} // namespace Zantor
