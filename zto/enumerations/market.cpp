/*
 * Registers the texts for compounding rules, currencies, price types, sensitivity schemes and swap
 * index fixings under their respective types. Apart from the currencies, the tables are fixed
 * pairs.
 */
#include "zt/compounding.hpp"
#include "zt/currency.hpp"
#include "zt/experimental/risk/sensitivityanalysis.hpp"
#include "zt/prices.hpp"
#include "zto/enumerations.hpp"
#include "zto/indexes.hpp"

namespace ZantorAddin {

// Three texts give the empty Currency(); the other currencies come from Currency::all() under
// their own codes, so one added to that list needs no line here. Texts need not match the
// enumerator: MidEquivalent is reached by "Mid Equivalent", with a space.
ZT_ENUMERATIONS {
    enumerate<Zantor::Compounding>({
        {"Compounded", Zantor::Compounded},
        {"Continuous", Zantor::Continuous},
        {"Simple", Zantor::Simple},
        {"SimpleThenCompounded", Zantor::SimpleThenCompounded},
    });

    // "NullCurrency" as the help of the bonds' currency names it.
    enumerate<Currency>({{"Currency", Currency()}, {"NoCurrency", Currency()}, {"NullCurrency", Currency()}});
    for (const Currency& currency : Currency::all())
        enumerate<Currency>({{currency.code().c_str(), currency}});

    enumerate<Zantor::PriceType>({
        {"Ask", Zantor::PriceType::Ask},
        {"Bid", Zantor::PriceType::Bid},
        {"Close", Zantor::PriceType::Close},
        {"Last", Zantor::PriceType::Last},
        {"Mid", Zantor::PriceType::Mid},
        {"Mid Equivalent", Zantor::PriceType::MidEquivalent},
        {"Mid Safe", Zantor::PriceType::MidSafe},
    });

    enumerate<Zantor::SensitivityAnalysis>({{"Centered", Zantor::Centered}, {"OneSide", Zantor::OneSide}});

    enumerate<SwapIndex::FixingType>({
        {"IfrFix", SwapIndex::IfrFix},
        {"Isda", SwapIndex::Isda},
        {"IsdaFixA", SwapIndex::IsdaFixA},
        {"IsdaFixAm", SwapIndex::IsdaFixAm},
        {"IsdaFixB", SwapIndex::IsdaFixB},
        {"IsdaFixPm", SwapIndex::IsdaFixPm},
    });
}

} // namespace ZantorAddin
