#pragma once

// The memory of a leg's flows. A book holds its swaps' coupons by the hundred thousand, and each coupon made on its own
// costs an allocation and a count of owners, and lands wherever the heap puts it. A leg's builder therefore makes its
// coupons in one block of equal slots: the leg's coupons then cost one allocation and one count of owners, lie next to
// one another when the leg is valued, and are released together. A coupon made here is owned like any other, through
// a pointer that shares the ownership of its block.

#include "zt/cashflows/cashflow.hpp"

#include <boost/make_shared.hpp>

#include <new>
#include <type_traits>
#include <utility>

namespace Zantor {

/// The memory of a leg's flows: one allocation that holds one count of owners and equal slots (trailing arrays),
/// instead of an allocation and a count per flow. Each flow made here shares the ownership of the whole block, which
/// lives as long as any of them; the block destroys each flow as its own kind. A flow larger than a slot, or one made
/// once the slots are taken, gets memory of its own. A flow made here must not own another flow of the same block,
/// which would keep the block alive for ever.
class FlowBlock {
public:
    /// Slots for `count` flows of up to `slotSize` bytes each; the memory is taken at the first flow that fits.
    FlowBlock(Size count, Size slotSize);

    template <class Flow, class... Args>
    boost::shared_ptr<Flow> make(Args&&... args) {
        static_assert(std::is_base_of_v<CashFlow, Flow>);
        void* place = alignof(Flow) <= slotAlignment ? reserve(sizeof(Flow)) : nullptr;
        if (!place)
            return boost::make_shared<Flow>(std::forward<Args>(args)...);
        Flow* flow = new (place) Flow(std::forward<Args>(args)...);
        adopt(place, flow);
        return boost::shared_ptr<Flow>(slots_, flow);
    }

private:
    struct Slots;
    static constexpr Size slotAlignment = alignof(void*);

    /// A free slot that can hold `size` bytes, or null.
    void* reserve(Size size);
    /// Counts the flow just built in the slot that `reserve` gave.
    void adopt(void* place, CashFlow* flow);

    Size count_;
    Size slotSize_;
    boost::shared_ptr<Slots> slots_;
};

} // namespace Zantor
