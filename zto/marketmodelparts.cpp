#include "zto/marketmodelparts.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"

namespace ZantorAddin {

void requireOnePerRate(const Zantor::EvolutionDescription& evolution, const char* evolutionName,
                       std::initializer_list<OnePerRate> lists) {
    const Size rates = evolution.numberOfRates();
    for (const OnePerRate& list : lists)
        ZT_REQUIRE(list.count == rates, list.name << " has " << list.count << " " << list.unit << " and "
                                                  << evolutionName << " " << rates
                                                  << " rates: one is needed for each rate");
}

} // namespace ZantorAddin
