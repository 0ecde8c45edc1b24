/*
 * Computes, as a function of a swap rate, the ratio of the discount factor at a CMS coupon's
 * payment to the annuity of its swap, with the first two derivatives. Two models discount at one
 * flat yield and share a closed formula, differing in how money compounds over the swap's life;
 * the other two shift the forwarding curve until its swap rate is the one asked for, and
 * differentiate through that shift. Constructors read the coupon, swap and curve once and keep
 * plain numbers, so a function does not follow later market moves and has to be made anew.
 * Evaluation changes no member.
 */
#include "zt/cashflows/gfunction.hpp"

#include "zt/cashflows/cmscoupon.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/vanillaswap.hpp"
#include "zt/math/decayintegral.hpp"
#include "zt/math/solvers1d/newton.hpp"
#include "zt/quotes/quote.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zantor {

namespace {

using Values = GFunction::Values;

// Differentiates a = value·b once and twice and solves for the newest derivative, so each line
// needs the one before it. Both arguments must be functions of the same variable, and b must not
// be 0.
Values quotient(const Values& a, const Values& b) {
    const Real value = a.value / b.value;
    const Real first = (a.firstDerivative - value * b.firstDerivative) / b.value;
    const Real second = (a.secondDerivative - 2.0 * first * b.firstDerivative - value * b.secondDerivative) / b.value;
    return {value, first, second};
}

// Negative for a date before the curve's reference date.
Time timeTo(Date date, const SwapIndex& index) {
    return index.dayCounter().yearFraction(index.forwardingTermStructure()->referenceDate(), date);
}

// The divisors are indexed by the unit's enumerator, so their order must match days, weeks,
// months, years: 6 months give 6 / 12 = 0.5.
Time inYears(Period period) {
    constexpr Real unitsPerYear[] = {365.0, 52.0, 12.0, 1.0};
    return period.length() / unitsPerYear[period.units()];
}

/// δ: how long after the swap's start the coupon is paid, in units of the first fixed period.
Real paymentDelay(const CmsCoupon& coupon, Date swapStart) {
    // With the start at 1.0 years, the end of the first fixed period at 2.0 and the payment at
    // 1.25, δ is 0.25. It is negative for a payment before the start.
    const SwapIndex& index = coupon.swapIndex();
    const Time start = timeTo(swapStart, index);
    const Time firstPayment = timeTo(coupon.underlyingSwap().fixedSchedule().date(1), index);
    return (timeTo(coupon.date(), index) - start) / (firstPayment - start);
}

/// G(x) = x·(1 + τ₀x)^−δ / (1 − e^−L(x)), where e^L(x) is what 1 grows to at the yield x over the swap's life.
class FlatYieldGFunction : public GFunction {
public:
    Values operator()(Rate x) const final {
        const Growth growth = growthAt(x);
        // Since e^L = interest + 1, the factor 1 / (1 − e^−L) equals 1 + w, and its logarithm has
        // the derivative −L′w.
        const Real w = 1.0 / growth.interest;
        // The derivative of log(1 + τ₀x); its own derivative is −u², which gives the term δu² in
        // the curvature.
        const Real u = firstPeriod_ / (1.0 + firstPeriod_ * x);
        // z = G / x, and the derivatives of its logarithm.
        const Real z = std::pow(1.0 + firstPeriod_ * x, -delay_) * (1.0 + w);
        const Real slope = -delay_ * u - growth.slope * w;
        const Real curvature = delay_ * u * u - growth.curvature * w + growth.slope * growth.slope * w * (1.0 + w);
        // The product rule on x·z, with z′ = z·slope and z″ = z·(slope² + curvature). For τ₀ = 1,
        // δ = 0.25 and ten yearly periods at x = 0.05, interest is 0.6289, z about 2.559 and G
        // about 0.1279.
        return {x * z, z * (1.0 + x * slope), z * (2.0 * slope + x * (slope * slope + curvature))};
    }

protected:
    struct Growth {
        Real interest = 0.0;  ///< e^L − 1
        Real slope = 0.0;     ///< L′
        Real curvature = 0.0; ///< L″
    };

    FlatYieldGFunction(Time firstPeriod, Real delay) : firstPeriod_(firstPeriod), delay_(delay) {}

    Time firstPeriod() const { return firstPeriod_; }

private:
    // The three results must belong to the same L, with derivatives taken by the yield, or the
    // derivatives of G no longer match its value.
    virtual Growth growthAt(Rate yield) const = 0;

    Time firstPeriod_;
    Real delay_;
};

class GFunctionStandard final : public FlatYieldGFunction {
public:
    explicit GFunctionStandard(const CmsCoupon& coupon)
        : FlatYieldGFunction(inYears(coupon.swapIndex().fixedLegTenor()),
                             paymentDelay(coupon, coupon.underlyingSwap().startDate())),
          swapLength_(inYears(coupon.swapIndex().tenor())) {
        // The growth divides the swap's length by this period.
        ZT_REQUIRE(firstPeriod() > 0.0, "the standard yield-curve model needs a positive fixed-leg tenor");
    }

private:
    // Here L = (T / τ₀)·log(1 + τ₀y), with T the swap's length. The pair expm1 and log1p keeps the
    // digits that a power less 1 would lose at small yields. Ten years of yearly periods at 5%
    // give 1.05¹⁰ − 1 = 0.6289, a slope of 9.524 and a curvature of −9.070.
    Growth growthAt(Rate yield) const override {
        const Time period = firstPeriod();
        const Real slope = swapLength_ / (1.0 + period * yield);
        return {std::expm1(swapLength_ / period * std::log1p(period * yield)), slope,
                -slope * period / (1.0 + period * yield)};
    }

    Time swapLength_;
};

class GFunctionExactYield final : public FlatYieldGFunction {
public:
    // Delegates so that the swap is asked of the coupon once for both the base and the accruals.
    explicit GFunctionExactYield(const CmsCoupon& coupon) : GFunctionExactYield(coupon, coupon.underlyingSwap()) {}

private:
    GFunctionExactYield(const CmsCoupon& coupon, const VanillaSwap& swap)
        : FlatYieldGFunction(swap.fixedLeg().front()->asCoupon()->accrualPeriod(),
                             paymentDelay(coupon, swap.fixedSchedule().startDate())) {
        for (const auto& flow : swap.fixedLeg())
            accruals_.push_back(flow->asCoupon()->accrualPeriod());
    }

    // Here e^L is the product of 1 + accrual·y over the fixed periods, so L′ and L″ are sums over
    // them.
    Growth growthAt(Rate yield) const override {
        Growth growth;
        for (const Time accrual : accruals_) {
            const Real slope = accrual / (1.0 + accrual * yield);
            // Grows the product less 1 directly, without subtracting 1 at the end. Two accruals of
            // 0.5 at 4% give 0.02, then 0.02 + 0.02·1.02 = 0.0404.
            growth.interest += accrual * yield * (1.0 + growth.interest);
            growth.slope += slope;
            growth.curvature -= slope * slope;
        }
        return growth;
    }

    std::vector<Time> accruals_;
};

/// A shift k turns the discount factor P(t) into P(t)·e^(−k·s(t)), where the shape s(t) is the time since the swap's
/// start, damped by the mean reversion. The annuity A(k), the swap rate x(k) and G(k) = P(pay)·e^(−k·s(pay))/A(k)
/// are then explicit, and G as a function of x follows by solving for k.
class GFunctionWithShifts final : public GFunction {
public:
    GFunctionWithShifts(const CmsCoupon& coupon, Real meanReversion) : meanReversion_(meanReversion) {
        const SwapIndex& index = coupon.swapIndex();
        const YieldTermStructure& curve = *index.forwardingTermStructure();
        const VanillaSwap& swap = coupon.underlyingSwap();
        const Date start = swap.fixedSchedule().startDate();

        forwardSwapRate_ = swap.fairRate();
        // Must be set before the first call of shape below, which reads it.
        swapStartTime_ = timeTo(start, index);
        discountAtStart_ = curve.discount(start);
        discountAtPayment_ = curve.discount(coupon.date());
        const auto shape = [&](Date date) {
            // A negative mean reversion counts as 0 here, while the member keeps it as given for
            // the error message.
            return decayIntegral(std::max(0.0, meanReversion), timeTo(date, index) - swapStartTime_);
        };
        paymentShape_ = shape(coupon.date());
        // Kept in the leg's order, because the last payment also stands for the swap's end in the
        // floating leg.
        for (const auto& flow : swap.fixedLeg())
            payments_.push_back({flow->asCoupon()->accrualPeriod(), curve.discount(flow->date()), shape(flow->date())});
    }

    Values operator()(Rate swapRate) const override {
        const Real shift = calibrationOfShift(swapRate);
        const Values annuity = shiftedAnnuity(shift);
        ZT_REQUIRE(annuity.value != 0.0, "GFunctionWithShifts::derRs_derX: denominator == 0");
        // Rate and G are both functions of the shift at this point, not yet of the swap rate.
        const Values rate = quotient(shiftedFloatingLeg(shift), annuity);
        const Values g = quotient(shifted(discountAtPayment_, paymentShape_, shift), annuity);

        // The chain rule removes the shift: dG/dx = G′/x′, and d²G/dx² = (G″ − dG/dx·x″) / x′².
        const Real slope = g.firstDerivative / rate.firstDerivative;
        return {g.value, slope,
                (g.secondDerivative - slope * rate.secondDerivative) / (rate.firstDerivative * rate.firstDerivative)};
    }

private:
    struct Payment {
        Time accrual;
        DiscountFactor discount;
        Time shape;
    };

    /// The value of receiving `swapRate` on the shifted curve.
    struct ObjectiveFunction {
        Real operator()(Real shift) {
            const Values annuity = model.shiftedAnnuity(shift);
            const Values floating = model.shiftedFloatingLeg(shift);
            // Kept for derivative, which shares the exponentials already computed here.
            slope = swapRate * annuity.firstDerivative - floating.firstDerivative;
            return swapRate * annuity.value - floating.value;
        }
        // Ignores its argument and returns the slope of the last evaluation, so the solver must
        // evaluate the function at a point before it asks for the derivative there.
        Real derivative(Real) const { return slope; }

        const GFunctionWithShifts& model;
        Rate swapRate;
        Real slope = 0.0;
    };

    // Derivatives are by the shift: each brings down a factor of −shape.
    static Values shifted(Real amount, Time shape, Real shift) {
        const Real value = amount * std::exp(-shape * shift);
        return {value, -shape * value, shape * shape * value};
    }

    Values shiftedAnnuity(Real shift) const {
        Values sum{};
        for (const Payment& payment : payments_) {
            const Values term = shifted(payment.accrual * payment.discount, payment.shape, shift);
            sum.value += term.value;
            sum.firstDerivative += term.firstDerivative;
            sum.secondDerivative += term.secondDerivative;
        }
        return sum;
    }

    // The discount factor at the start less that at the last payment. The start has no time since
    // itself, so the shift leaves it alone and it adds nothing to the derivatives.
    Values shiftedFloatingLeg(Real shift) const {
        const Values end = shifted(payments_.back().discount, payments_.back().shape, shift);
        return {discountAtStart_ - end.value, -end.firstDerivative, -end.secondDerivative};
    }

    /// About one Newton step from no shift.
    Real guessShift(Rate swapRate) const {
        const Values annuity = shiftedAnnuity(0.0);
        const Payment& last = payments_.back();
        const Real end = last.accrual * last.discount;
        return (swapRate * annuity.value + end - discountAtStart_) /
               (end * last.shape - swapRate * annuity.firstDerivative);
    }

    // Finds the shift at which the curve's swap rate is `swapRate`. Each evaluation of G solves
    // afresh, as nothing is cached.
    Real calibrationOfShift(Rate swapRate) const {
        constexpr Real maxShift = 20.0;
        constexpr Real accuracy = 1.0e-14;
        Newton solver;
        solver.setMaxEvaluations(1000);
        // Keeps the guess strictly inside the solver's bounds, within ±19.8 of ±20. It only starts
        // the search, so a rough guess is enough.
        const Real guess = std::clamp(guessShift(swapRate), -0.99 * maxShift, 0.99 * maxShift);
        try {
            return solver.solve(ObjectiveFunction{*this, swapRate}, accuracy, guess, -maxShift, maxShift);
        } catch (const std::exception& e) {
            // Adds the model's inputs to the solver's message; the forward swap rate is kept for
            // this alone.
            ZT_FAIL("meanReversion: " << meanReversion_ << ", swapRateValue: " << forwardSwapRate_
                                      << ", swapStartTime: " << swapStartTime_
                                      << ", shapedPaymentTime: " << paymentShape_ << "\n error message: " << e.what());
        }
    }

    Real meanReversion_;
    Rate forwardSwapRate_;
    Time swapStartTime_;
    DiscountFactor discountAtStart_;
    DiscountFactor discountAtPayment_;
    Time paymentShape_;
    std::vector<Payment> payments_;
};

} // namespace

std::unique_ptr<GFunction> GFunctionFactory::create(YieldCurveModel model, const CmsCoupon& coupon,
                                                    const Handle<Quote>& meanReversion) {
    switch (model) {
    case Standard: return std::make_unique<GFunctionStandard>(coupon);
    case ExactYield: return std::make_unique<GFunctionExactYield>(coupon);
    case ParallelShifts: return std::make_unique<GFunctionWithShifts>(coupon, 0.0);
    // The one model that reads the quote, so the handle may be empty for the others.
    case NonParallelShifts: return std::make_unique<GFunctionWithShifts>(coupon, meanReversion->value());
    }
    // Reached only by a value outside the four models, since each case returns.
    ZT_FAIL("unknown/illegal gFunction type");
}

} // namespace Zantor
