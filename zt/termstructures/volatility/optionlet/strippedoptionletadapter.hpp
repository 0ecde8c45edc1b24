#pragma once

#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"

namespace Zantor {

class StrippedOptionletBase;

/// A table of caplet volatilities as a structure: linear in strike within each optionlet, then linear in time. Past the
/// last fixing the volatility is the last optionlet's (flat in time), and beyond an optionlet's strikes that of its
/// nearest end strike (flat in strike); before the first fixing the first segment is prolonged. The strike domain is
/// that of the first optionlet, and a smile section is a cubic spline through its strikes.
class StrippedOptionletAdapter : public OptionletVolatilityStructure {
public:
    /// A query needs two optionlets and two strikes or more.
    explicit StrippedOptionletAdapter(boost::shared_ptr<StrippedOptionletBase> table);

    Date maxDate() const override;
    Rate minStrike() const override;
    Rate maxStrike() const override;

private:
    using OptionletVolatilityStructure::smileSectionImpl;
    using OptionletVolatilityStructure::volatilityImpl;
    Volatility volatilityImpl(Time optionTime, Rate strike) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime) const override;

    boost::shared_ptr<StrippedOptionletBase> table_;
};

} // namespace Zantor
