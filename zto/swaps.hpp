/*
 * Puts two kinds of swap below a common stored class, so that an argument that takes a `Swap`
 * accepts them too and both inherit `legAnalysis`.
 */
#pragma once

#include "zto/flowanalysis.hpp"
#include "zto/instruments.hpp"

namespace Zantor {
class OvernightIndexedSwap;
class Swap;
class VanillaSwap;
} // namespace Zantor

namespace ZantorAddin {

class Swap : public Holding<Zantor::Swap, Instrument> {
public:
    /// Legs count from 0.
    FlowTable legAnalysis(Size legNumber, Date afterDate) const;
};
ZT_STORES(Swap, Zantor::Swap);

ZT_OBJECT(VanillaSwap, Swap);
ZT_OBJECT(OvernightIndexedSwap, Swap);

} // namespace ZantorAddin
