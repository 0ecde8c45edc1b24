/*
 * Sets coupon pricers on a leg's flows, keeps the record of pricers held as a property of the leg,
 * and builds legs from plain amounts. Two paths set pricers: the setter removes that property,
 * while restoring reads it, sets the pricers it names and writes it anew. `ties` reports the names
 * it holds.
 */
#include "zto/legs.hpp"

#include "zt/cashflows/couponpricer.hpp"
#include "zt/cashflows/simplecashflow.hpp"
#include "zt/errors.hpp"
#include "zto/arguments.hpp"

namespace ZantorAddin {

namespace {

constexpr const char* pricersProperty = "UserLegIDs";
// The comma expression yields true, so that initialising this constant makes the declaration
// before any leg is restored or asked for its ties.
[[maybe_unused]] const bool pricersPropertyDeclared =
    (Ravlin::declareNamingProperty(pricersProperty, couponPricersSetting), true);

std::vector<shared_ptr<Zantor::FloatingRateCouponPricer>>
libraryPricers(const std::vector<shared_ptr<FloatingRateCouponPricer>>& pricers) {
    std::vector<shared_ptr<Zantor::FloatingRateCouponPricer>> library;
    for (const auto& pricer : pricers)
        library.push_back(pricer->library());
    return library;
}

} // namespace

void Leg::setCouponPricers(const std::vector<shared_ptr<FloatingRateCouponPricer>>& pricers) {
    // Comes first, so that the recorded property stays as it was if the library throws.
    Zantor::setCouponPricers(*library(), libraryPricers(pricers));
    // The recorded call takes the place of the pricers that an older file recorded.
    if (properties()->findUserProperty(pricersProperty)) {
        // Works on a copy of the properties, which then replaces the whole set without this one
        // entry. The empty list passed on below says that the setting no longer names any pricer.
        Ravlin::ValueObject::UserProperties kept = properties()->userProperties();
        kept.erase(pricersProperty);
        properties()->setUserProperties(std::move(kept));
        settingsChanged(pricersProperty, {});
    }
}

void Leg::setRecordedPricers(const std::vector<shared_ptr<FloatingRateCouponPricer>>& pricers) {
    std::vector<std::string> ids;
    for (const auto& pricer : pricers)
        ids.push_back(pricer->properties()->storedId());
    // The library is set before the property is written, so a failure here leaves the earlier
    // record in place.
    Zantor::setCouponPricers(*library(), libraryPricers(pricers));
    properties()->setProperty(pricersProperty, Ravlin::vectorToProperty(ids));
    settingsChanged(pricersProperty, ids);
}

// Only strings within a recorded list count as names. Without any, no tie is added, not even an
// empty one.
Ravlin::Ties Leg::ties() const {
    Ravlin::Ties ties = Object::ties();
    Ravlin::Tie pricers{pricersProperty, {}};
    if (const Ravlin::property_t* recorded = properties()->findUserProperty(pricersProperty))
        if (const auto* list = recorded->getIf<Ravlin::property_t::List>())
            for (const Ravlin::property_t& pricer : *list)
                if (const auto* id = pricer.getIf<std::string>())
                    pricers.names.push_back(*id);
    if (!pricers.names.empty())
        ties.push_back(std::move(pricers));
    return ties;
}

// Acts only in the phase for references, and does nothing where no pricers are recorded. It goes
// through `setRecordedPricers` because `setCouponPricers` would erase the property just read.
void Leg::restore(Setting setting) {
    if (setting != Setting::References)
        return;
    using Pricers = std::vector<shared_ptr<FloatingRateCouponPricer>>;
    constexpr auto recorded = Ravlin::arg<Pricers>(pricersProperty, "").pairedByPlace(eachCouponOfItsPlace);
    if (const auto pricers = Ravlin::recordedSetting(*this, recorded))
        setRecordedPricers(*pricers);
}

shared_ptr<Zantor::Leg> shareLeg(Zantor::Leg leg) {
    return boost::make_shared<Zantor::Leg>(std::move(leg));
}

// Flows keep the order of the dates and may be fewer than them: amounts 100, 0, 5 with a null
// second date give two flows, whereas 100, 7, 5 fails on the 7.
Zantor::Leg legOfAmounts(const std::vector<Real>& amounts, const std::vector<Date>& dates) {
    ZT_REQUIRE(dates.size() == amounts.size(),
               "Dates (" << dates.size() << ") and amounts (" << amounts.size() << ") must have the same size");
    Zantor::Leg leg;
    for (Size i = 0; i < dates.size(); ++i) {
        if (dates[i].isNull())
            ZT_REQUIRE(amounts[i] == 0.0 || amounts[i] == nullReal,
                       "non-null amount (" << amounts[i] << ") on null date");
        else
            leg.push_back(boost::make_shared<Zantor::SimpleCashFlow>(amounts[i], dates[i]));
    }
    return leg;
}

} // namespace ZantorAddin
