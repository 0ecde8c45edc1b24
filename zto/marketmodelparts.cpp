#include "zto/marketmodelparts.hpp"

#include "rv/excel/arguments.hpp"
#include "zt/errors.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"

#include <sstream>

namespace ZantorAddin {

void requireOnePerRate(const Zantor::EvolutionDescription& evolution, const char* evolutionName,
                       std::initializer_list<OnePerRate> lists) {
    const Size rates = evolution.numberOfRates();
    for (const OnePerRate& list : lists)
        Ravlin::requireMatchingLength(list.name, list.count, evolutionName, rates, list.unit, "rates");
}

void requireUpToLastFixing(const std::vector<Zantor::Time>& rateTimes, const char* rateTimesName,
                           const std::vector<Zantor::Time>& times, const char* timesName) {
    if (rateTimes.size() < 2 || times.empty())
        return;
    const Zantor::Time lastFixing = rateTimes[rateTimes.size() - 2];
    if (times.back() > lastFixing) {
        std::ostringstream message;
        message << "argument '" << timesName << "': the last, " << times.back() << ", is after " << lastFixing
                << ", the last fixing time of " << rateTimesName << " (its next to last)";
        Ravlin::fail(message.str());
    }
}

} // namespace ZantorAddin
