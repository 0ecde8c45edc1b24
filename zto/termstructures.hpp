#pragma once

// The upper levels of the tree of curves, surfaces and interpolations.

#include "zto/objects.hpp"

namespace Zantor {
class BlackVolTermStructure;
class DefaultProbabilityTermStructure;
class Extrapolator;
class OptionletVolatilityStructure;
class SwaptionVolatilityStructure;
class TermStructure;
class VolatilityTermStructure;
class YieldTermStructure;
} // namespace Zantor

namespace ZantorAddin {

class Extrapolator : public LibraryObject<Zantor::Extrapolator> {
public:
    using LibraryObject::LibraryObject;

    /// Recorded, so that it survives a load and a rebuild.
    void enableExtrapolation(bool enable);

    void restore(Setting setting) override;
};
ZT_STORES(Extrapolator, Zantor::Extrapolator);

ZT_OBJECT(TermStructure, Extrapolator);
ZT_OBJECT(YieldTermStructure, TermStructure);
ZT_OBJECT(DefaultProbabilityTermStructure, TermStructure);
ZT_OBJECT(VolatilityTermStructure, TermStructure);
ZT_OBJECT(BlackVolTermStructure, VolatilityTermStructure);
ZT_OBJECT(OptionletVolatilityStructure, VolatilityTermStructure);
ZT_OBJECT(SwaptionVolatilityStructure, VolatilityTermStructure);

} // namespace ZantorAddin
