#include "zt/cashflows/flowblock.hpp"

#include "zt/errors.hpp"

#include <cstddef>

namespace Zantor {

/// The head of the block; the slots follow it.
struct FlowBlock::Slots {
    Size used = 0;
    Size slotSize = 0;

    std::byte* slot(Size i) { return reinterpret_cast<std::byte*>(this + 1) + i * slotSize; }

    /// Destroys the flows in the reverse order of their making, then frees the block.
    struct Release {
        void operator()(Slots* slots) const noexcept {
            for (Size i = slots->used; i-- > 0;)
                std::launder(reinterpret_cast<CashFlow*>(slots->slot(i)))->~CashFlow();
            slots->~Slots();
            ::operator delete(slots);
        }
    };
};

FlowBlock::FlowBlock(Size count, Size slotSize)
    : count_(count), slotSize_((slotSize + slotAlignment - 1) / slotAlignment * slotAlignment) {}

void* FlowBlock::reserve(Size size) {
    if (size > slotSize_)
        return nullptr;
    if (!slots_) {
        if (count_ == 0)
            return nullptr;
        static_assert(sizeof(Slots) % slotAlignment == 0);
        // Should the count fail to be allocated, the pointer releases the block.
        slots_.reset(new (::operator new(sizeof(Slots) + count_ * slotSize_)) Slots{.slotSize = slotSize_},
                     Slots::Release());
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
