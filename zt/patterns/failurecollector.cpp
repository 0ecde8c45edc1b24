/*
 * Turns the remembered exception into one error, rethrowing it because an exception_ptr gives no
 * other access to the message.
 */
#include "zt/patterns/failurecollector.hpp"

#include "zt/errors.hpp"

namespace Zantor {

void FailureCollector::raise(std::string_view prefix) const {
    if (lastFailure_) {
        try {
            std::rethrow_exception(lastFailure_);
        } catch (const std::exception& failure) {
            ZT_FAIL(prefix << failure.what());
        }
    }
    ZT_FAIL(prefix);
}

} // namespace Zantor
