/*
 * Keeps the sensitivities that an engine reports for an option and hands them out one at a time.
 * After a pricing, `fetchResults` copies them into mutable members, and each accessor goes through
 * `provided`, which calculates first and then refuses a null. Null therefore marks a figure that
 * the engine left out, while zero is a real answer, as for an expired option.
 */
#include "zt/instruments/oneassetoption.hpp"

namespace Zantor {

namespace {

// Resetting and expiry both go through these two functions, so a figure added to either class must
// be added here too, or it would keep its value from an earlier pricing.
void setAll(Greeks& greeks, Real value) {
    greeks.delta = greeks.gamma = greeks.theta = greeks.vega = greeks.rho = greeks.dividendRho = value;
}

void setAll(MoreGreeks& greeks, Real value) {
    greeks.itmCashProbability = greeks.deltaForward = greeks.elasticity = value;
    greeks.thetaPerDay = greeks.strikeSensitivity = value;
}

} // namespace

void Greeks::reset() {
    setAll(*this, nullReal);
}

void MoreGreeks::reset() {
    setAll(*this, nullReal);
}

// Each base resets its own part. A part left out would carry the figures of the previous option
// over to the next, where they would pass as provided.
void OneAssetOption::results::reset() {
    Instrument::results::reset();
    Greeks::reset();
    MoreGreeks::reset();
}

// `figure` has to be a reference: it is bound to the stored figure before `calculate()` runs and
// read afterwards. Passed by value, it would hold what was there before the calculation.
Real OneAssetOption::provided(const Real& figure, const char* name) const {
    calculate();
    ZT_REQUIRE(figure != nullReal, name << " not provided");
    return figure;
}

Real OneAssetOption::delta() const {
    return provided(greeks_.delta, "delta");
}

Real OneAssetOption::deltaForward() const {
    return provided(moreGreeks_.deltaForward, "forward delta");
}

Real OneAssetOption::elasticity() const {
    return provided(moreGreeks_.elasticity, "elasticity");
}

Real OneAssetOption::gamma() const {
    return provided(greeks_.gamma, "gamma");
}

Real OneAssetOption::theta() const {
    return provided(greeks_.theta, "theta");
}

Real OneAssetOption::thetaPerDay() const {
    return provided(moreGreeks_.thetaPerDay, "theta per-day");
}

Real OneAssetOption::vega() const {
    return provided(greeks_.vega, "vega");
}

Real OneAssetOption::rho() const {
    return provided(greeks_.rho, "rho");
}

Real OneAssetOption::dividendRho() const {
    return provided(greeks_.dividendRho, "dividend rho");
}

Real OneAssetOption::itmCashProbability() const {
    return provided(moreGreeks_.itmCashProbability, "in-the-money cash probability");
}

// Asks of the engine the same two parts that `fetchResults` reads.
void OneAssetOption::checkEngine(const PricingEngine& engine) const {
    Option::checkEngine(engine);
    requireResultsOf<Greeks>(engine);
    requireResultsOf<MoreGreeks>(engine);
}

void OneAssetOption::fetchResults(const PricingEngine::results* record) const {
    Option::fetchResults(record);
    greeks_ = resultsAs<Greeks>(record, "no greeks returned from pricing engine");
    moreGreeks_ = resultsAs<MoreGreeks>(record, "no more greeks returned from pricing engine");
}

// Zeros rather than nulls, so that the accessors answer 0 instead of failing.
void OneAssetOption::setupExpired() const {
    Option::setupExpired();
    setAll(greeks_, 0.0);
    setAll(moreGreeks_, 0.0);
}

} // namespace Zantor
