/*
 * Analyses one leg of a swap by handing the library's leg to `flowAnalysis`.
 */
#include "zto/swaps.hpp"

#include "zt/instruments/swap.hpp"

namespace ZantorAddin {

FlowTable Swap::legAnalysis(Size legNumber, Date afterDate) const {
    return flowAnalysis(library()->leg(legNumber), afterDate);
}

} // namespace ZantorAddin
