#pragma once

#include "zt/errors.hpp"
#include "zt/handle.hpp"

#include <utility>

namespace Zantor {

/// The handle through which a derived structure reaches the one it is built on. Relinking can make a structure its own
/// underlying; a query then fails instead of exhausting the stack.
template <class Structure>
class Underlying {
public:
    /// Counts one call in progress, until the end of the expression that makes it.
    class Call {
    public:
        explicit Call(const Underlying& underlying) : target_(*underlying.handle_), depth_(underlying.depth_) {
            ZT_REQUIRE(depth_ < maxDepth, "term structure is defined in terms of itself");
            ++depth_;
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call() { --depth_; }

        const Structure* operator->() const { return &target_; }

    private:
        const Structure& target_;
        Size& depth_;
    };

    explicit Underlying(Handle<Structure> handle) : handle_(std::move(handle)) {}

    Call operator->() const { return Call(*this); }
    const Handle<Structure>& handle() const { return handle_; }

private:
    /// Some nesting is legitimate: a curve that is being bootstrapped may discount on a spread over itself.
    static constexpr Size maxDepth = 16;

    Handle<Structure> handle_;
    mutable Size depth_ = 0;
};

} // namespace Zantor
