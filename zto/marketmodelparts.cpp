/*
 * Checks the sizes, indices and times given for market models, so that a refusal names the
 * argument at fault. The functions either return quietly or throw, except `blame`, which only
 * words a failure already thrown.
 */
#include "zto/marketmodelparts.hpp"

#include "rv/excel/arguments.hpp"
#include "zt/errors.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"

#include <locale>
#include <sstream>

namespace ZantorAddin {

void requireOnePerRate(const Zantor::EvolutionDescription& evolution, const char* evolutionName,
                       std::initializer_list<OnePerRate> lists) {
    const Size rates = evolution.numberOfRates();
    for (const OnePerRate& list : lists)
        Ravlin::requireMatchingLength(list.name, list.count, evolutionName, rates, list.unit, "rates");
}

void requireIndexBelow(Size index, Size count, const char* counted) {
    ZT_REQUIRE_INDEX(index, count, counted,
                     "index (" << index << ") must be less than " << counted << " (" << count << ")");
}

void requireUpToLastFixing(const std::vector<Zantor::Time>& rateTimes, const char* rateTimesName,
                           const std::vector<Zantor::Time>& times, const char* timesName) {
    // Guards the accesses below: with fewer than two rate times the unsigned `size() - 2` would
    // wrap around, and `back()` needs an element.
    if (rateTimes.size() < 2 || times.empty())
        return;
    // Rate times 0.5, 1, 1.5, 2 give 1.5: times ending at 1.5 pass, at 1.75 fail. Only the last
    // time is compared, which relies on increasing order.
    const Zantor::Time lastFixing = rateTimes[rateTimes.size() - 2];
    if (times.back() > lastFixing) {
        std::ostringstream message;
        message << "argument '" << timesName << "': the last, " << times.back() << ", is after " << lastFixing
                << ", the last fixing time of " << rateTimesName << " (its next to last)";
        Ravlin::fail(message.str());
    }
}

} // namespace ZantorAddin

std::string Ravlin::ArgumentKind<ZantorAddin::RateIndex>::blame(const std::exception& failure, const Value& index,
                                                                std::string_view place) {
    // Another kind of exception, or an index other than this argument's value, yields an empty
    // string: a failure over index 7 is not blamed on an argument of 5.
    const auto* past = dynamic_cast<const Zantor::IndexOutOfRange*>(&failure);
    if (!past || past->index() != index)
        return {};
    std::ostringstream words;
    // Keeps digit grouping of the global locale out of the numbers.
    words.imbue(std::locale::classic());
    words << index << place << " is not below " << past->counted() << ", " << past->count();
    return std::move(words).str();
}
