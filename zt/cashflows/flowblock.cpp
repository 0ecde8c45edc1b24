#include "zt/cashflows/flowblock.hpp"

#include "common/prefetch.hpp"
#include "common/withroom.hpp"
#include "zt/errors.hpp"

#include <cstddef>

namespace Zantor {

/// The head of the block, kept with the count of its owners; the slots follow them in the same allocation.
struct FlowBlock::Slots {
    Size used = 0;
    Size slotSize = 0;
    std::byte* first = nullptr;

    std::byte* slot(Size i) { return first + i * slotSize; }

    /// Destroys the flows in the reverse order of their making, having asked for all their memory at once: a block that
    /// has gone cold then costs about one wait for memory rather than one for each few flows.
    ~Slots() {
        Common::prefetchForWriting(first, used * slotSize);
        for (Size i = used; i-- > 0;)
            std::launder(reinterpret_cast<CashFlow*>(slot(i)))->~CashFlow();
    }
};

FlowBlock::FlowBlock(Size count, Size slotSize)
    : count_(count), slotSize_((slotSize + slotAlignment - 1) / slotAlignment * slotAlignment) {}

void* FlowBlock::reserve(Size size) {
    if (size > slotSize_)
        return nullptr;
    if (!slots_) {
        if (count_ == 0)
            return nullptr;
        static_assert(alignof(void*) == slotAlignment);
        Common::RoomRequest request{.extra = count_ * slotSize_};
        slots_ = boost::allocate_shared<Slots>(Common::WithRoom<Slots, void*>(request));
        slots_->slotSize = slotSize_;
        slots_->first = request.room;
    }
    return slots_->used < count_ ? slots_->slot(slots_->used) : nullptr;
}

void FlowBlock::adopt(void* place, CashFlow* flow) {
    // The block destroys a slot through its flow's base, which must therefore begin the slot.
    if (static_cast<void*>(flow) != place) {
        flow->~CashFlow();
        ZT_FAIL("a flow whose base does not begin its object cannot share a block");
    }
    ++slots_->used;
}

} // namespace Zantor
