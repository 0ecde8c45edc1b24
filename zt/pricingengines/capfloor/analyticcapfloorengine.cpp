#include "zt/pricingengines/capfloor/analyticcapfloorengine.hpp"

#include "zt/models/shortrate/affinemodel.hpp"
#include "zt/models/shortrate/termstructureconsistentmodel.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <algorithm>

namespace Zantor {

namespace {

bool includesPaymentsOn(Date referenceDate) {
    Settings& settings = Settings::instance();
    const bool byDefault = settings.includeReferenceDateEvents();
    return referenceDate == evaluationDate() ? settings.includeTodaysCashFlows().value_or(byDefault) : byDefault;
}

/// The value of a call or put on the fixing, for a unit of nominal and gearing.
Real optionletValue(const AffineModel& model, const YieldTermStructure& timeline, const CapFloor::Optionlet& optionlet,
                    Option::Type side, Rate strike) {
    const Time payment = timeline.timeFromReference(optionlet.paymentDate);
    if (timeline.timeFromReference(optionlet.fixingDate) <= 0.0)
        return model.discount(payment) * optionlet.accrualTime *
               std::max(Real(side) * (optionlet.forward - strike), 0.0);

    const Time start = timeline.timeFromReference(optionlet.startDate);
    ZT_REQUIRE(start >= 0.0, "coupon accruing since " << optionlet.startDate << " fixes in arrears on "
                                                      << optionlet.fixingDate << ": negative option time");
    // A caplet is 1 + Kτ puts on the bond of its period, struck at 1 / (1 + Kτ); a floorlet is as many calls.
    const Real growth = 1.0 + strike * optionlet.accrualTime;
    // At or below −1/τ the strike lies under every rate that the period can fix at, (1/P − 1)/τ with a bond price
    // P > 0: a call is then worth the period's forward rate less the strike, P(start) − (1 + Kτ)·P(payment), a put 0.
    if (growth <= 0.0)
        return side == Option::Call ? model.discount(start) - growth * model.discount(payment) : 0.0;
    const Option::Type onBond = side == Option::Call ? Option::Put : Option::Call;
    return growth * model.discountBondOption(onBond, 1.0 / growth, start, payment);
}

} // namespace

AnalyticCapFloorEngine::AnalyticCapFloorEngine(boost::shared_ptr<AffineModel> model,
                                               const Handle<YieldTermStructure>& termStructure)
    : model_(std::move(model)), termStructure_(termStructure) {
    registerWith(model_);
    registerWith(termStructure_);
}

const YieldTermStructure& AnalyticCapFloorEngine::timeline() const {
    const auto* fitted = dynamic_cast<const TermStructureConsistentModel*>(model_.get());
    return fitted ? *fitted->termStructure() : *termStructure_;
}

void AnalyticCapFloorEngine::calculate() const {
    ZT_REQUIRE(model_, "null model");
    const YieldTermStructure& curve = timeline();
    const bool includesTimeZero = includesPaymentsOn(curve.referenceDate());
    const CapFloor::Type type = arguments_.type;

    Real value = 0.0;
    for (const CapFloor::Optionlet& optionlet : arguments_.optionlets) {
        const Time payment = curve.timeFromReference(optionlet.paymentDate);
        if (payment < 0.0 || (payment == 0.0 && !includesTimeZero) || optionlet.forward == nullReal)
            continue;

        const Real size = optionlet.size();
        if (type != CapFloor::Floor)
            value += size *
                     optionletValue(*model_, curve, optionlet, optionlet.sideOnFixing(Option::Call), optionlet.capRate);
        if (type != CapFloor::Cap)
            value +=
                (type == CapFloor::Collar ? -size : size) *
                optionletValue(*model_, curve, optionlet, optionlet.sideOnFixing(Option::Put), optionlet.floorRate);
    }
    results_.value = value;
}

} // namespace Zantor
