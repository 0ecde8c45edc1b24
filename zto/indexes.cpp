#include "zto/indexes.hpp"

#include "rv/exception.hpp"
#include "rv/repository.hpp"
#include "zt/indexes/index.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/math/comparison.hpp"
#include "zt/timeseries.hpp"
#include "zto/arguments.hpp"
#include "zto/timeseries.hpp"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace ZantorAddin {

namespace {

constexpr const char* datesProperty = "IndexFixingDates";
constexpr const char* ratesProperty = "IndexFixingRates";

/// Where the fixings given to an index stand, for a refusal to name: the argument, and the place in it of each.
struct GivenAs {
    const char* argument;
    /// Of the fixing given at `i`, from 0, such as " in element 2".
    std::function<std::string(std::size_t)> place;
};

/// The fixings that `index` takes of those given, in their order, without those that are 0 or null, which stand for
/// none: every rule of the index is judged for all of them before any is stored, whoever gives them.
SheetFixings takenFixings(const Zantor::Index& index, const std::vector<Date>& dates, const std::vector<Real>& values,
                          const GivenAs& given, bool force) {
    ZT_REQUIRE(dates.size() == values.size(),
               "size mismatch between dates (" << dates.size() << ") and values (" << values.size() << ")");
    const Zantor::TimeSeries& stored = index.timeSeries();
    for (std::size_t i = 0; i < dates.size(); ++i) {
        if (standsForNoFixing(values[i]))
            continue;
        if (!index.isValidFixingDate(dates[i]))
            requireFixingDate(index, dates[i], given.argument, given.place(i));
        const Real present = stored[dates[i]];
        ZT_REQUIRE(Zantor::fixingMayBeGiven(present, values[i], force),
                   "argument '" << given.argument << "': " << dates[i] << given.place(i) << " has a fixing already, "
                                << present << ", other than " << values[i]
                                << ": give ForceOverwrite TRUE to replace it");
    }
    return {dates, values, given.argument};
}

using Family = Zantor::SwapIndexFamily;

/// One published fixing of a market. A market's first is its default.
struct Publication {
    const char* market;
    SwapIndex::FixingType fixingType;
    Family family;
};

constexpr Publication publications[] = {
    {"Euribor", SwapIndex::IsdaFixA, Family::EuriborSwapIsdaFixA},
    {"Euribor", SwapIndex::IsdaFixB, Family::EuriborSwapIsdaFixB},
    {"Euribor", SwapIndex::IfrFix, Family::EuriborSwapIfrFix},
    {"EUR Libor", SwapIndex::IsdaFixA, Family::EurLiborSwapIsdaFixA},
    {"EUR Libor", SwapIndex::IsdaFixB, Family::EurLiborSwapIsdaFixB},
    {"EUR Libor", SwapIndex::IfrFix, Family::EurLiborSwapIfrFix},
    {"USD Libor", SwapIndex::IsdaFixAm, Family::UsdLiborSwapIsdaFixAm},
    {"USD Libor", SwapIndex::IsdaFixPm, Family::UsdLiborSwapIsdaFixPm},
    {"GBP Libor", SwapIndex::Isda, Family::GbpLiborSwapIsdaFix},
    {"CHF Libor", SwapIndex::Isda, Family::ChfLiborSwapIsdaFix},
    {"JPY Libor", SwapIndex::IsdaFixAm, Family::JpyLiborSwapIsdaFixAm},
    {"JPY Libor", SwapIndex::IsdaFixPm, Family::JpyLiborSwapIsdaFixPm},
};

/// `market` must be among the publications. A fixing type that it does not publish is refused with those that it does.
Family familyOf(const std::string& market, std::optional<SwapIndex::FixingType> fixingType) {
    const auto found = std::ranges::find_if(publications, [&](const Publication& publication) {
        return publication.market == market && (!fixingType || publication.fixingType == fixingType);
    });
    if (found == std::end(publications)) {
        std::ostringstream published;
        for (const char* separator = ""; const Publication& publication : publications)
            if (publication.market == market) {
                published << separator << publication.fixingType;
                separator = ", ";
            }
        ZT_FAIL(market << " Swap " << fixingType.value() << " is not defined: FixingType must be one of "
                       << std::move(published).str());
    }
    return found->family;
}

} // namespace

void Index::recordFixings() {
    property_t::List dates;
    property_t::List rates;
    for (const auto& [date, rate] : library()->timeSeries()) {
        dates.emplace_back(date.serialNumber());
        rates.emplace_back(rate);
    }
    properties()->setProperty(datesProperty, std::move(dates));
    properties()->setProperty(ratesProperty, std::move(rates));
}

void requireFixingDate(const Zantor::Index& index, Date date, const char* argument, std::string_view place) {
    if (index.isValidFixingDate(date))
        return;
    const Zantor::Calendar& calendar = index.fixingCalendar();
    // An index may fix on fewer days than its calendar keeps open, as a weekly one does.
    if (calendar.isBusinessDay(date))
        ZT_FAIL("argument '" << argument << "': " << date.weekday() << " " << date << place
                             << " is no fixing day of the index, " << index.name()
                             << ", though a business day of its fixing calendar, " << calendar.name());
    ZT_FAIL("argument '" << argument << "': " << date.weekday() << " " << date << place
                         << " is not a business day of the index's fixing calendar, " << calendar.name());
}

void Index::addFixings(const std::vector<Date>& dates, const std::vector<Real>& values, bool forceOverwrite) {
    const SheetFixings fixings =
        takenFixings(*library(), dates, values, {"FixingDates", &Ravlin::inElement}, forceOverwrite);
    library()->addFixings(fixings.dates, fixings.values, forceOverwrite);
    recordFixings();
}

void Index::addFixings(const Zantor::TimeSeries& fixings, std::string_view seriesId, bool forceOverwrite) {
    const std::string ofSeries = " of the series '" + std::string(seriesId) + "'";
    const SheetFixings taken = takenFixings(*library(), fixings.dates(), fixings.values(),
                                            {"TimeSeriesID", [&](std::size_t) { return ofSeries; }}, forceOverwrite);
    library()->addFixings(taken.dates, taken.values, forceOverwrite);
    recordFixings();
}

void Index::clearFixings() {
    library()->clearFixings();
    recordFixings();
}

std::optional<SheetFixings> Index::recordedFixings() const {
    const auto dates = Ravlin::recordedSetting<std::vector<Date>>(*this, datesProperty);
    const auto rates = Ravlin::recordedSetting<std::vector<Real>>(*this, ratesProperty);
    if (!dates && !rates)
        return std::nullopt;
    // No save writes one list without the other: the fixings of such a book are lost, not none.
    if (!dates || !rates)
        ZT_FAIL("argument '" << (dates ? ratesProperty : datesProperty) << "': none is recorded, where "
                             << (dates ? datesProperty : ratesProperty) << " records "
                             << (dates ? dates->size() : rates->size()) << ": a book records both lists or neither");
    // A load replaces the fixings of the dates that it brings.
    return takenFixings(*library(), *dates, *rates, {datesProperty, &Ravlin::inElement}, true);
}

void Index::restore(Setting setting) {
    if (setting != Setting::Fixings)
        return;
    const std::optional<SheetFixings> fixings = recordedFixings();
    if (!fixings)
        return;
    // A load that fails leaves the fixings of the name as it found them.
    Ravlin::Repository::Journal::ifUndone(
        [index = library(), before = library()->timeSeries()] { index->restoreFixings(before); });
    library()->addFixings(fixings->dates, fixings->values, true);
}

void Index::checkRecordedSettings() const {
    try {
        recordedFixings();
    } catch (const Ravlin::SpoiledRecord&) {
        // Reported once the index is stored, as a setting in a form that no save writes.
    }
}

shared_ptr<Ravlin::ValueObject> Index::savedProperties() {
    if (!library()->timeSeries().empty() || properties()->findUserProperty(datesProperty) ||
        properties()->findUserProperty(ratesProperty))
        recordFixings();
    return properties();
}

Family SwapIndex::euriborFamily(std::optional<FixingType> fixingType) {
    return familyOf("Euribor", fixingType);
}

Family SwapIndex::liborFamily(const Currency& currency, std::optional<FixingType> fixingType) {
    const std::string market = currency.code() + " Libor";
    ZT_REQUIRE(std::ranges::count(publications, market, &Publication::market) > 0, "Unhandled currency " << currency);
    return familyOf(market, fixingType);
}

std::ostream& operator<<(std::ostream& out, SwapIndex::FixingType fixingType) {
    switch (fixingType) {
    case SwapIndex::Isda: return out << "Isda";
    case SwapIndex::IsdaFixA: return out << "IsdaFixA";
    case SwapIndex::IsdaFixB: return out << "IsdaFixB";
    case SwapIndex::IsdaFixAm: return out << "IsdaFixAm";
    case SwapIndex::IsdaFixPm: return out << "IsdaFixPm";
    case SwapIndex::IfrFix: return out << "IfrFix";
    default: ZT_FAIL("unknown SwapIndex::FixingType(" << static_cast<Integer>(fixingType) << ")");
    }
}

} // namespace ZantorAddin
