#pragma once

#include <cstddef>
#include <new>

namespace Common {

/// What a `WithRoom` allocator is asked for: `extra` bytes after the object; `room` is where they begin.
struct RoomRequest {
    std::size_t extra = 0;
    std::byte* room = nullptr;
};

/// Allocates the one `T` that `boost::allocate_shared` asks for, the object with its count of owners, and after it the
/// room that the request wants; the room's start, aligned as `Align` is, is left in the request, which is read only
/// while the memory is taken. The memory comes from the global `operator new` and goes back through the unsized
/// `operator delete`, which every compiler declares.
template <class T, class Align>
class WithRoom {
    static_assert(alignof(Align) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the global operator new aligns no further");

public:
    using value_type = T;

    explicit WithRoom(RoomRequest& request) noexcept : request_(&request) {}
    template <class U>
    WithRoom(const WithRoom<U, Align>& other) noexcept : request_(other.request_) {}

    T* allocate(std::size_t count) {
        if (count != 1)
            throw std::bad_alloc();
        constexpr std::size_t head = (sizeof(T) + alignof(Align) - 1) / alignof(Align) * alignof(Align);
        auto* block = static_cast<std::byte*>(::operator new(head + request_->extra));
        request_->room = block + head;
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { ::operator delete(static_cast<void*>(block)); }

    template <class U>
    bool operator==(const WithRoom<U, Align>&) const noexcept {
        return true;
    }

private:
    template <class, class>
    friend class WithRoom;

    RoomRequest* request_;
};

} // namespace Common
