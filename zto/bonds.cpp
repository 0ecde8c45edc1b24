/*
 * Writes the descriptions by which bonds are known, and answers maturity questions over lists of
 * bonds with their stored identifiers. The constructor fills a missing description through
 * `textOf`, which `describeRates` and `describeSpreads` also use for the details they supply. The
 * list functions read each maturity from the library bond at the time of the call, through
 * `maturityOf`.
 */
#include "zto/bonds.hpp"

#include "zt/instruments/bond.hpp"

#include <algorithm>
#include <locale>
#include <sstream>

namespace ZantorAddin {

namespace {

/// Numbers get six significant digits, so that 0.07 × 100 reads 7.
std::string textOf(const auto&... parts) {
    std::ostringstream text;
    // The classic locale keeps the decimal point and adds no digit grouping, whatever global
    // locale the host has set.
    text.imbue(std::locale::classic());
    (text << ... << parts);
    return text.str();
}

Date maturityOf(const shared_ptr<Bond>& bond) {
    return bond->library()->maturityDate();
}

} // namespace

Bond::Bond(shared_ptr<Zantor::Bond> bond, BondLabel label, const char* kind, const std::string& details)
    : label_(std::move(label)) {
    if (label_.description.empty())
        label_.description = textOf(kind, ' ', asIsoDate(bond->maturityDate()), details.empty() ? "" : " ", details);
    // The move comes last because the description above still reads `bond`.
    setLibraryObject(std::move(bond));
}

const std::string& Bond::currency() const {
    ZT_REQUIRE(!label_.currency.empty(), "the bond has no currency");
    return label_.currency.code();
}

std::string describeRates(const std::vector<Rate>& rates) {
    return rates.size() == 1 ? textOf(rates.front() * 100.0, "%") : "STEP";
}

std::string describeSpreads(const std::vector<Spread>& spreads) {
    return spreads.size() == 1 ? textOf(spreads.front() * 10000.0, "bp") : "step spread";
}

// The comparison is strict: a bond that would settle exactly on its maturity date is left out.
std::vector<std::string> bondsAlive(const Bonds& bonds, Date tradeDate) {
    std::vector<std::string> ids;
    for (const auto& bond : bonds)
        if (bond->library()->settlementDate(tradeDate) < maturityOf(bond))
            ids.push_back(bond->properties()->storedId());
    return ids;
}

std::string firstBondMaturingOn(const Bonds& bonds, Date maturity) {
    const auto found = std::ranges::find(bonds, maturity, maturityOf);
    return found == bonds.end() ? std::string() : (*found)->properties()->storedId();
}

std::vector<std::string> bondsByMaturity(Bonds bonds) {
    std::ranges::stable_sort(bonds, {}, maturityOf);
    std::vector<std::string> ids;
    for (const auto& bond : bonds)
        ids.push_back(bond->properties()->storedId());
    return ids;
}

} // namespace ZantorAddin
