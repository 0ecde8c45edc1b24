/*
 * Lets the worksheet value an instrument, read its error estimate, valuation date and additional
 * results, test whether it is expired, and give it a new pricing engine. ztInstrumentResults goes
 * through resultCells, which chooses the cell layout from the type of the stored result; the other
 * functions hand a method straight to member.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "rv/excel/callbacks.hpp"
#include "rv/excel/results.hpp"
#include "zt/instruments/instrument.hpp"
#include "zt/math/sampledcurve.hpp"
#include "zto/instruments.hpp"

namespace ZantorAddin {

ZT_CATEGORY(instruments, financial);

namespace {

/// A number as a number, a list of figures (one for each caplet, say) as a column or row, and a curve sampled on a
/// grid as rows of the grid's point and the value there.
Ravlin::AddinOwnedValue resultCells(const Zantor::Instrument& instrument, const std::string& tag) {
    const boost::any& value = instrument.additionalResult(tag);
    Ravlin::AddinOwnedValue cells;
    // The pointer form of any_cast gives null on a mismatch instead of throwing, which lets the
    // branches try one type after another. The match is exact: an int stored under the tag is not
    // taken for a Real.
    if (const auto* number = boost::any_cast<Real>(&value)) {
        Ravlin::scalarToOper(*number, cells);
    } else if (const auto* figures = boost::any_cast<std::vector<Real>>(&value)) {
        Ravlin::vectorToOper(*figures, cells);
    } else if (const auto* curve = boost::any_cast<Zantor::SampledCurve>(&value)) {
        // The cells form one flat run, two to a row: for i = 3 the grid point goes to cell 6 and
        // its value to cell 7. Changing the column count means changing these indexes too.
        const std::span<OPER> row = Ravlin::allocateArray(curve->size(), 2, cells);
        for (Size i = 0; i < curve->size(); ++i) {
            Ravlin::scalarToOper(curve->grid()[i], row[2 * i]);
            Ravlin::scalarToOper(curve->values()[i], row[2 * i + 1]);
        }
    } else {
        ZT_FAIL(tag << " is no number, list or curve");
    }
    return cells;
}

} // namespace

ZT_FUNCTION(ztInstrumentNPV) = member<Zantor::Instrument>("Returns the NPV for the given Instrument object.",
    &Zantor::Instrument::NPV);

ZT_FUNCTION(ztInstrumentErrorEstimate) = member<Zantor::Instrument>(
    "Returns the NPV error estimation (for e.g. Monte Carlo simulation) for the given Instrument object.",
    &Zantor::Instrument::errorEstimate);

ZT_FUNCTION(ztInstrumentValuationDate) = member<Zantor::Instrument>(
    "Returns the valuation date of the given Instrument object.",
    &Zantor::Instrument::valuationDate);

ZT_FUNCTION(ztInstrumentResults) = member<Zantor::Instrument>(
    "Returns the required result (if available) for the given Instrument object: a number; or a list, such as a "
    "cap's optionletsPrice, optionletsVega, optionletsAtmForward and optionletsStdDev, one figure for each caplet in "
    "the order of the coupons, as a column (a row in a row of cells); or, for priceCurve, rows of the underlying's "
    "value on the grid and the option's value there.",
    arg<string>("ResultType", "result type (e.g. 'vega').").keptWhole().checkedBy(&Checks::nonEmpty<string>),
    [](const Zantor::Instrument& instrument, const string& type) {
        return Checks::answeredAt("ResultType", type, [&] { return resultCells(instrument, type); });
    });

ZT_FUNCTION(ztInstrumentIsExpired) = member<Zantor::Instrument>(
    "Returns TRUE if the given Instrument object is expired.",
    &Zantor::Instrument::isExpired);

// Works on the wrapper class Instrument, where the reading functions take the library's
// Zantor::Instrument.
ZT_FUNCTION(ztInstrumentSetPricingEngine) = member<Instrument>(
    "Sets a new pricing engine to the given Instrument pbject.",
    arg<shared_ptr<PricingEngine>>("PricingEngine", "PricingEngine object ID."),
    &Instrument::setPricingEngine).setsWith("PricingEngine");

} // namespace ZantorAddin
