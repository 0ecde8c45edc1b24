#pragma once

#include "zt/time/date.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// When an option may be exercised. The dates are in ascending order, and there is at least one.
class Exercise {
public:
    enum Type : Integer { American, Bermudan, European };

    virtual ~Exercise() = default;

    Type type() const { return type_; }
    const std::vector<Date>& dates() const { return dates_; }
    Date date(Size index) const { return dates_.at(index); }
    Date lastDate() const { return dates_.back(); }

protected:
    Exercise(Type type, std::vector<Date> dates);

private:
    Type type_;
    std::vector<Date> dates_;
};

class EarlyExercise : public Exercise {
public:
    /// Whether the payoff is paid at expiry instead of on exercise.
    bool payoffAtExpiry() const { return payoffAtExpiry_; }

protected:
    EarlyExercise(Type type, std::vector<Date> dates, bool payoffAtExpiry);

private:
    bool payoffAtExpiry_;
};

/// Whether the exercise is an early one whose payoff is paid on its last date instead of when it is exercised.
bool payoffAtExpiry(const Exercise& exercise);

/// Exercise at any time within a window, both ends included; `dates()` are the two ends.
class AmericanExercise : public EarlyExercise {
public:
    AmericanExercise(Date earliestDate, Date latestDate, bool payoffAtExpiry = false);
};

/// Exercise on any of the given dates, which may come in any order; duplicates are kept.
class BermudanExercise : public EarlyExercise {
public:
    explicit BermudanExercise(std::vector<Date> dates, bool payoffAtExpiry = false);
};

class EuropeanExercise : public Exercise {
public:
    explicit EuropeanExercise(Date date);
};

} // namespace Zantor
