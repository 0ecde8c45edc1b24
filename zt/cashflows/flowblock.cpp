#include "zt/cashflows/flowblock.hpp"

#include "common/prefetch.hpp"
#include "common/trailingarrays.hpp"
#include "zt/errors.hpp"

#include <cstddef>
#include <cstdint>

namespace Zantor {

/// The head of the block, kept with the count of its owners; the slots, `slotSize` bytes each, follow in the same
/// allocation.
struct FlowBlock::Slots final {
    Slots(Common::TrailingArray<std::byte> storage, Size slotSize)
        : storage(std::move(storage)), slotSize(static_cast<std::uint32_t>(slotSize)) {}
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    /// Destroys the flows in the reverse order of their making, having asked for all their memory at once: a block that
    /// has gone cold then costs about one wait for memory rather than one for each few flows.
    ~Slots() {
        Common::prefetchForWriting(storage.data(), used * slotSize);
        for (Size i = used; i-- > 0;)
            std::launder(static_cast<CashFlow*>(slot(i)))->~CashFlow();
    }

    void* slot(Size i) const { return storage.data() + i * slotSize; }

    Common::TrailingArray<std::byte> storage;
    // Narrow, so that the head is no larger than the count of owners and the array.
    std::uint32_t slotSize;
    std::uint32_t used = 0;
};

FlowBlock::FlowBlock(Size count, Size slotSize)
    : count_(count), slotSize_((slotSize + slotAlignment - 1) / slotAlignment * slotAlignment) {}

void* FlowBlock::reserve(Size size) {
    if (size > slotSize_)
        return nullptr;
    if (!slots_) {
        if (count_ == 0)
            return nullptr;
        slots_ = Common::TrailingArrays(Common::uninitialisedArrayOf<std::byte>(count_ * slotSize_, slotAlignment))
                     .makeShared<Slots>(slotSize_);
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
