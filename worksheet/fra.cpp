/*
 * Exposes forward rate agreements to the worksheet: one function builds the instrument and three
 * read its forward rate, forward value and spot value. The builder tests the dates with the
 * maturity moved to a business day, then constructs the agreement. If construction fails, it works
 * out the fixing date and, where that lies before the evaluation date, reports the past fixing
 * along with the library's message.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/instruments/forwardrateagreement.hpp"
#include "zt/settings.hpp"
#include "zto/indexes.hpp"
#include "zto/instruments.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(fra, financial);

ZT_OBJECT(ForwardRateAgreement, Instrument);

ZT_FUNCTION(ztFRA) = constructor<ForwardRateAgreement>(
    arg<Date>("ValueDate", "Value date."),
    arg<Date>("MaturityDate", "Maturity date."),
    arg<Zantor::Position::Type>("Position", "Instrument position (Long = purchase, Short = sale)."),
    arg<Rate>("Strike", "Strike rate.").byDefault(0),
    arg<Real>("Notional", "Notional amount.").checkedBy(&Checks::positive),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "Underlying index object ID."),
    arg<Handle<Zantor::YieldTermStructure>>("YieldCurve", "discounting YieldTermStructure object ID."),
    [](Date valueDate, Date maturityDate, Zantor::Position::Type position, Rate strike, Real notional,
       const auto& index, const auto& curve) {
        // The agreement ends on the index's business day.
        const Date end = index->fixingCalendar().adjust(maturityDate, index->businessDayConvention());
        // The value date is tested against the adjusted end: a Saturday maturity that rolls to
        // Monday is compared as the Monday.
        Checks::requireEndAfterStart(valueDate, "ValueDate", end, "MaturityDate");
        try {
            // The library receives maturityDate as the user gave it; the adjusted end serves the
            // check above.
            return boost::make_shared<Zantor::ForwardRateAgreement>(valueDate, maturityDate, position, strike,
                                                                    notional, index, curve);
        } catch (const std::exception& e) {
            // An agreement that has fixed needs its fixing.
            if (const Date fixing = index->fixingDate(valueDate); fixing < Zantor::evaluationDate())
                ZT_FAIL("argument 'ValueDate': " << valueDate << " fixed on " << fixing
                                                  << ", before the evaluation date: " << e.what());
            // Other failures pass on unchanged. The comparison above is strict, so a fixing on the
            // evaluation date itself also ends here.
            throw;
        }
    })
    .loadedStrictly();

ZT_FUNCTION(ztFRAforwardRate) = member<Zantor::ForwardRateAgreement>(
    "Returns the relevant forward rate associated with the FRA term.",
    &Zantor::ForwardRateAgreement::forwardRate);

ZT_FUNCTION(ztFRAforwardValue) = member<Zantor::ForwardRateAgreement>("Returns the forward value of the FRA.",
    &Zantor::ForwardRateAgreement::forwardValue);

ZT_FUNCTION(ztFRAspotValue) = member<Zantor::ForwardRateAgreement>("Returns the spot value of the FRA.",
    &Zantor::ForwardRateAgreement::spotValue);

} // namespace ZantorAddin
