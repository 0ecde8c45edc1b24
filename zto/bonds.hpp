#pragma once

#include "zt/currency.hpp"
#include "zto/instruments.hpp"

#include <string>
#include <vector>

namespace Zantor {
class Bond;
}

namespace ZantorAddin {

/// What users know a bond by. Neither plays a part in its value.
struct BondLabel {
    std::string description;
    Currency currency;
};

/// Its engine and the coupon pricers set on it are recorded, and set again after a load or a rebuild.
class Bond : public Holding<Zantor::Bond, Instrument> {
public:
    /// A label without a description gets one made of `kind`, the maturity and `details`: "BTP 2024-03-01 4.75%".
    Bond(shared_ptr<Zantor::Bond> bond, BondLabel label, const char* kind, const std::string& details = "");

    const std::string& description() const { return label_.description; }
    /// The ISO code. Fails for a bond that was given no currency.
    const std::string& currency() const;

private:
    BondLabel label_;
};
ZT_STORES(Bond, Zantor::Bond);

class FixedRateBond : public Bond {
public:
    using Bond::Bond;
};

class FloatingRateBond : public Bond {
public:
    using Bond::Bond;
};

/// The details of a description: "4.5%", or "STEP" unless there is just one rate.
std::string describeRates(const std::vector<Rate>& rates);
/// "25bp", or "step spread" unless there is just one.
std::string describeSpreads(const std::vector<Spread>& spreads);

using Bonds = std::vector<shared_ptr<Bond>>;

/// The identifiers of the bonds that, if traded on `tradeDate`, settle before their maturity.
std::vector<std::string> bondsAlive(const Bonds& bonds, Date tradeDate);
/// The identifier of the first bond that matures on that date, or the empty text.
std::string firstBondMaturingOn(const Bonds& bonds, Date maturity);
/// The identifiers, earliest maturity first; equal maturities keep their order.
std::vector<std::string> bondsByMaturity(Bonds bonds);

} // namespace ZantorAddin
