/*
 * Keeps a bond's cash flows beside a history of its notional, and derives settlement, outstanding
 * amount and prices from them. Once the flows are set, notionals_ has one entry more than
 * repaymentDates_: entry i is outstanding until repayment i, and the last entry is zero. The flows
 * come as coupons from which redemptions are derived, as a list ending in its redemption, or later
 * through setCoupons or setRedemption. An engine supplies the settlement value, which becomes the
 * dirty and then the clean price.
 */
#include "zt/instruments/bond.hpp"

#include "zt/cashflows/coupon.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/math/comparison.hpp"
#include "zt/pricingengines/bond/bondfunctions.hpp"
#include "zt/settings.hpp"

#include <algorithm>
#include <locale>
#include <span>
#include <sstream>

namespace Zantor {

void Bond::arguments::validate() const {
    ZT_REQUIRE(!settlementDate.isNull(), "no settlement date provided");
    ZT_REQUIRE(cashflows && !cashflows->empty(), "no cash flow provided");
    // This comes last because it dereferences the pointer checked above.
    ZT_REQUIRE(std::ranges::find(*cashflows, nullptr) == cashflows->end(), "null cash flow provided");
}

void Bond::results::reset() {
    Instrument::results::reset();
    settlementValue = nullReal;
}

namespace {

void requirePositiveFace(Real faceAmount) {
    ZT_REQUIRE(faceAmount > 0.0, "face amount (" << faceAmount << ") must be positive");
}

/// A bond is issued, if at all, before `bound`, its maturity or first payment, which `boundName` names.
void requireIssuedBefore(Date issue, Date bound, const char* boundName) {
    // A null issue date means that none is known, and passes. An issue on the bound itself is
    // refused.
    if (issue.isNull() || issue < bound)
        return;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "issue date (" << issue << ") must be earlier than " << boundName << " (" << bound << ")";
    throw DateNotBefore(text.str(), issue, bound, std::string("the ") + boundName);
}

} // namespace

// The bond has no flows yet, so notional() fails until setCoupons or setRedemption has run.
Bond::Bond(const BondTerms& terms, Calendar calendar, Date maturityDate)
    : settlementDays_(terms.settlementDays), calendar_(std::move(calendar)), issueDate_(terms.issueDate),
      maturityDate_(maturityDate) {
    requirePositiveFace(terms.faceAmount);
    ZT_REQUIRE(terms.redemption >= 0.0, "redemption (" << terms.redemption << ") must not be negative");
    requireIssuedBefore(issueDate_, maturityDate_, "maturity date");
}

Bond::Bond(Natural settlementDays, Calendar calendar, Date issueDate, Leg coupons)
    : settlementDays_(settlementDays), calendar_(std::move(calendar)), issueDate_(issueDate),
      cashflows_(std::move(coupons)) {
    if (cashflows_.empty())
        return;
    maturityDate_ = cashflows_.back()->date();
    sortByDate(cashflows_);
    requireIssueBeforeFirstPayment();
    observeFlows(*this, cashflows_);
    addRedemptions(100.0);
}

Bond::Bond(Natural settlementDays, Calendar calendar, Real faceAmount, Date maturityDate, Date issueDate, Leg cashflows)
    : settlementDays_(settlementDays), calendar_(std::move(calendar)), issueDate_(issueDate),
      maturityDate_(maturityDate), cashflows_(std::move(cashflows)) {
    requirePositiveFace(faceAmount);
    if (cashflows_.empty())
        return;
    // The last flow is the redemption. It is kept out of the sort so that it stays last, where
    // redeemAtOnce looks for it.
    sortByDate(std::span(cashflows_).first(cashflows_.size() - 1));
    if (maturityDate_.isNull())
        maturityDate_ = CashFlows::maturityDate(cashflows_);
    requireIssueBeforeFirstPayment();
    observeFlows(*this, cashflows_);
    redeemAtOnce(faceAmount, maturityDate_);
}

void Bond::requireIssueBeforeFirstPayment() const {
    const Date firstPayment = cashflows_.front()->date();
    requireIssuedBefore(issueDate_, firstPayment, "first payment date");
}

// Meant for a bond without flows so far: the notionals, repayment dates and redemptions are
// appended to, not replaced.
void Bond::setCoupons(Leg coupons, Real redemption) {
    cashflows_ = std::move(coupons);
    record_.reset();
    observeFlows(*this, cashflows_);
    addRedemptions(redemption);
    // Coupons on a falling nominal give one redemption for each drop and so fail here.
    ZT_REQUIRE(redemptions_.size() == 1, "multiple redemptions created");
}

void Bond::setRedemption(Real notional, Real redemption, Date date) {
    // The redemption is a percentage: 102 on a notional of 1,000 pays 1,020. It goes to the back,
    // from where redeemAtOnce takes it.
    cashflows_.push_back(boost::make_shared<Redemption>(notional * redemption / 100.0, date));
    // The record is derived from the flows, so any change to them must discard it.
    record_.reset();
    redeemAtOnce(notional, date);
}

/// The last flow repays all of `notional`, which is outstanding until `date`.
void Bond::redeemAtOnce(Real notional, Date date) {
    notionals_ = {notional, 0.0};
    repaymentDates_ = {date};
    redemptions_ = {cashflows_.back()};
}

/// A nominal stays outstanding until the last coupon on it is paid.
void Bond::calculateNotionalsFromCashflows() {
    // Needs the coupons in date order. Nominals of 100, 100, 60 and 60 paid in years 1 to 4 give
    // notionals of 100, 60 and 0 with repayments in years 2 and 4.
    for (const auto& flow : cashflows_) {
        const Coupon* coupon = flow->asCoupon();
        if (!coupon)
            continue;
        // Nominals equal up to rounding count as one; otherwise a tiny difference would make a
        // repayment of its own or fail as an increase.
        if (!notionals_.empty() && close(coupon->nominal(), notionals_.back())) {
            repaymentDates_.back() = coupon->date();
            continue;
        }
        ZT_REQUIRE(notionals_.empty() || coupon->nominal() < notionals_.back(), "increasing coupon notionals");
        notionals_.push_back(coupon->nominal());
        repaymentDates_.push_back(coupon->date());
    }
    ZT_REQUIRE(!notionals_.empty(), "no coupons provided");
    notionals_.push_back(0.0);
}

/// Each repayment comes after the coupons of its date.
void Bond::addRedemptions(Real percentage) {
    calculateNotionalsFromCashflows();
    for (Size i = 0; i < repaymentDates_.size(); ++i) {
        // With notionals of 100, 60 and 0 and a percentage of 100, this gives an amortizing
        // payment of 40 and then a redemption of 60.
        const Real amount = (notionals_[i] - notionals_[i + 1]) * (percentage / 100.0);
        if (i + 1 < repaymentDates_.size())
            redemptions_.push_back(boost::make_shared<AmortizingPayment>(amount, repaymentDates_[i]));
        else
            redemptions_.push_back(boost::make_shared<Redemption>(amount, repaymentDates_[i]));
    }
    cashflows_.insert(cashflows_.end(), redemptions_.begin(), redemptions_.end());
    sortByDate(cashflows_);
    record_.reset();
}

Date Bond::maturityDate() const {
    return maturityDate_.isNull() ? BondFunctions::maturityDate(*this) : maturityDate_;
}

const boost::shared_ptr<CashFlow>& Bond::redemption() const {
    ZT_REQUIRE(redemptions_.size() == 1, "multiple redemption cash flows given");
    return redemptions_.front();
}

Date Bond::settlementDate(Date tradeDate) const {
    // A bond cannot settle before it is issued: a trade on 1 June in a bond issued on 10 June,
    // with two settlement days, settles on 10 June.
    const Date settlement = calendar_.advance(orEvaluationDate(tradeDate), settlementDays_, Days);
    return issueDate_.isNull() ? settlement : std::max(settlement, issueDate_);
}

Real Bond::notional(Date date) const {
    ZT_REQUIRE(!notionals_.empty(), "bond with no cashflows!");
    // The search finds the first repayment strictly after the date, so one due on the date itself
    // counts as made. With notionals of 100, 60 and 0 and repayments in years 2 and 4, the date of
    // the first gives 60 and that of the second 0.
    const auto nextRepayment = std::ranges::upper_bound(repaymentDates_, date.isNull() ? settlementDate() : date);
    return notionals_[static_cast<Size>(nextRepayment - repaymentDates_.begin())];
}

bool Bond::isTradable(Date date) const {
    const Date on = date.isNull() ? settlementDate() : date;
    return (issueDate_.isNull() || on >= issueDate_) && notional(on) != 0.0;
}

Real Bond::accruedAmount(Date date) const {
    // A bond not yet issued or fully repaid accrues zero instead of being passed on to
    // BondFunctions.
    return isTradable(date) ? BondFunctions::accruedAmount(*this, date) : 0.0;
}

Date Bond::nextCashFlowDate(Date date) const {
    return BondFunctions::nextCashFlowDate(*this, date);
}

Rate Bond::nextCouponRate(Date date) const {
    return BondFunctions::nextCouponRate(*this, date);
}

Real Bond::settlementValue() const {
    calculate();
    ZT_REQUIRE(settlementValue_ != nullReal, "settlement value not provided");
    return settlementValue_;
}

Real Bond::dirtyPrice() const {
    const Real outstanding = notional();
    // A repaid bond gets a price of zero without asking for a settlement value, which also avoids
    // dividing by zero. A value of 520 on 500 outstanding gives 104.
    return outstanding == 0.0 ? 0.0 : settlementValue() * 100.0 / outstanding;
}

Real Bond::cleanPrice() const {
    const Real dirty = dirtyPrice();
    // The dirty price refers to the settlement date, so the interest must be taken on that date
    // too: 104 less 1.5 accrued is 102.5.
    return dirty - accruedAmount(settlementDate());
}

bool Bond::isExpired() const {
    return CashFlows::isExpired(cashflows_, true);
}

void Bond::checkEngine(const PricingEngine& engine) const {
    Instrument::checkEngine(engine);
    requireArgumentsOf<arguments>(engine);
    requireResultsOf<results>(engine);
}

void Bond::setupArguments(PricingEngine::arguments* record) const {
    auto& terms = argumentsAs<arguments>(record);
    terms.settlementDate = settlementDate();
    // The record points at the bond's own flows, so it must not be used after the bond is gone.
    terms.cashflows = &cashflows_;
    // A null flow, which the arguments refuse, has no record.
    terms.record = std::ranges::find(cashflows_, nullptr) == cashflows_.end() ? &cashflowRecord() : nullptr;
}

void Bond::fetchResults(const PricingEngine::results* record) const {
    Instrument::fetchResults(record);
    settlementValue_ = resultsAs<results>(record).settlementValue;
}

void Bond::setupExpired() const {
    Instrument::setupExpired();
    // An expired bond never reaches the engine, so the value is set here; settlementValue() then
    // returns zero instead of failing on null.
    settlementValue_ = 0.0;
}

} // namespace Zantor
