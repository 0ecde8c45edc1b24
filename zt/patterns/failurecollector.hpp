#pragma once

#include <exception>
#include <string_view>

namespace Zantor {

/// Makes calls that must each be made though others fail, such as telling every observer of a change, and reports
/// their failures once, at the end. Remembering a failure allocates nothing and cannot fail.
class FailureCollector {
public:
    /// Calls `call`; whatever it throws is remembered, not passed on.
    template <class Call>
    void run(Call&& call) noexcept {
        try {
            call();
        } catch (const std::exception&) {
            failed_ = true;
            lastFailure_ = std::current_exception();
        } catch (...) {
            failed_ = true;
        }
    }

    /// If a call failed, raises `Error` with `prefix` followed by the message of the last call that threw a
    /// `std::exception` (no message if none did).
    void raiseIfFailed(std::string_view prefix = {}) const {
        if (failed_) [[unlikely]]
            raise(prefix);
    }

    bool failed() const { return failed_; }
    /// The last failure that was a `std::exception`; empty if none was.
    const std::exception_ptr& lastFailure() const { return lastFailure_; }

private:
    [[noreturn, gnu::cold]] void raise(std::string_view prefix) const;

    bool failed_ = false;
    std::exception_ptr lastFailure_;
};

} // namespace Zantor
