/*
 * Evaluates option and forward payoffs at a price and describes them in words. `moneyAmount` folds
 * the choice of call or put into one signed distance from the strike, on which the vanilla,
 * percentage, asset, cash and gap payoffs are built; the two super payoffs test a price band
 * instead. Descriptions are nested, each class adding its terms to the text of its base.
 */
#include "zt/instruments/payoffs.hpp"

#include "zt/errors.hpp"
#include "zt/patterns/visitor.hpp"

#include <algorithm>
#include <locale>
#include <sstream>

namespace Zantor {

namespace {

template <class... Pieces>
std::string text(const Pieces&... pieces) {
    std::ostringstream out;
    // A new stream takes the global locale, under which a strike of 1000 might read "1,000"; the
    // classic one keeps the text the same everywhere. Numbers have the stream's default six
    // significant digits, so 100.12345 reads 100.123.
    out.imbue(std::locale::classic());
    (out << ... << pieces);
    return out.str();
}

/// Out of line, since a tree evaluates its payoff at every node.
[[noreturn, gnu::noinline]] void failOptionType() {
    ZT_FAIL("unknown/illegal option type");
}

void checkStrikeOrder(Real strike, Real secondStrike) {
    // The order is strict: equal strikes are refused too, as the band between them would be empty.
    ZT_REQUIRE(strike < secondStrike,
               "second strike (" << secondStrike << ") must be higher than first strike (" << strike << ")");
}

} // namespace

void Payoff::accept(AcyclicVisitor& visitor) {
    // The last resort of the overrides below, which offer their own class first; a visitor that
    // does not take a plain `Payoff` either fails here.
    ZT_REQUIRE(tryVisit(visitor, *this), "not a payoff visitor");
}

std::string TypePayoff::description() const {
    return text(name(), ' ', type_);
}

Real TypePayoff::sign() const {
    if (type_ != Option::Call && type_ != Option::Put)
        failOptionType();
    // The enumerators' own values, +1 and −1, serve as the sign.
    return type_;
}

std::string StrikedTypePayoff::description() const {
    return text(TypePayoff::description(), ", ", strike_, " strike");
}

Real StrikedTypePayoff::moneyAmount(Real price) const {
    // At a strike of 100, a price of 90 gives −10 for a call and 10 for a put. `sign()` also
    // refuses an illegal type at each evaluation.
    return sign() > 0.0 ? price - strike_ : strike_ - price;
}

Real PlainVanillaPayoff::operator()(Real price) const {
    return std::max(moneyAmount(price), 0.0);
}

void PlainVanillaPayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

Real PercentageStrikePayoff::operator()(Real price) const {
    // The price is factored out, so the fraction is compared with 1: a put at 1.25 on a price of
    // 40 pays 40 × 0.25 = 10. A call at 1 or above pays nothing at any price.
    return price * std::max(moneyAmount(1.0), 0.0);
}

void PercentageStrikePayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

Real AssetOrNothingPayoff::operator()(Real price) const {
    // At a price equal to the strike neither the call nor the put pays.
    return moneyAmount(price) > 0.0 ? price : 0.0;
}

void AssetOrNothingPayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

std::string CashOrNothingPayoff::description() const {
    return text(StrikedTypePayoff::description(), ", ", cashPayoff_, " cash payoff");
}

Real CashOrNothingPayoff::operator()(Real price) const {
    return moneyAmount(price) > 0.0 ? cashPayoff_ : 0.0;
}

void CashOrNothingPayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

std::string GapPayoff::description() const {
    return text(StrikedTypePayoff::description(), ", ", secondStrike_, " strike payoff");
}

Real GapPayoff::operator()(Real price) const {
    // The first strike decides whether to pay and the second how much. A call with strikes 100 and
    // 110 pays −5 at a price of 105, and at exactly 100 it pays −10.
    return moneyAmount(price) >= 0.0 ? sign() * (price - secondStrike_) : 0.0;
}

void GapPayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

SuperFundPayoff::SuperFundPayoff(Real strike, Real secondStrike)
    : StrikedTypePayoff(Option::Call, strike), secondStrike_(secondStrike) {
    // `operator()` divides by the strike, so zero is refused as well.
    ZT_REQUIRE(strike > 0.0, "strike (" << strike << ") must be positive");
    checkStrikeOrder(strike, secondStrike);
}

Real SuperFundPayoff::operator()(Real price) const {
    // With strikes 80 and 120 a price of 100 pays 1.25, 80 pays 1 and 120 pays nothing. The upper
    // end is left out, so that adjoining bands never both pay at their common strike.
    return strike() <= price && price < secondStrike_ ? price / strike() : 0.0;
}

void SuperFundPayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

SuperSharePayoff::SuperSharePayoff(Real strike, Real secondStrike, Real cashPayoff)
    : StrikedTypePayoff(Option::Call, strike), secondStrike_(secondStrike), cashPayoff_(cashPayoff) {
    // The strike may be zero or negative here, since it is only compared and never divided by.
    checkStrikeOrder(strike, secondStrike);
}

std::string SuperSharePayoff::description() const {
    return text(StrikedTypePayoff::description(), ", ", secondStrike_, " second strike", ", ", cashPayoff_, " amount");
}

Real SuperSharePayoff::operator()(Real price) const {
    return strike() <= price && price < secondStrike_ ? cashPayoff_ : 0.0;
}

void SuperSharePayoff::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Payoff::accept(visitor);
}

ForwardTypePayoff::ForwardTypePayoff(Position::Type position, Real strike) : position_(position), strike_(strike) {
    ZT_REQUIRE(strike >= 0.0, "negative strike given");
}

std::string ForwardTypePayoff::description() const {
    return text(name(), ", ", strike_, " strike");
}

Real ForwardTypePayoff::operator()(Real price) const {
    // Both positions return from the switch, so only a value outside the enumeration reaches the
    // failure below. At a strike of 100 and a price of 80 the long side gets −20 and the short
    // side 20.
    switch (position_) {
    case Position::Long: return price - strike_;
    case Position::Short: return strike_ - price;
    }
    ZT_FAIL("unknown/illegal position type");
}

} // namespace Zantor
