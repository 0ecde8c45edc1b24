#pragma once

#include <optional>
#include <stdexcept>

namespace Testing {

/// An element that counts the lives of its kind, is neither copied nor moved, and fails to be built on request.
struct Counted {
    static inline int live = 0;
    static inline int built = 0;
    /// The count of those built at which the next building throws "element failed".
    static inline std::optional<int> failAt;

    /// No element counted, and none that fails.
    static void reset() {
        live = built = 0;
        failAt.reset();
    }

    explicit Counted(int value) : value(value) {
        if (failAt && built == *failAt)
            throw std::runtime_error("element failed");
        ++built;
        ++live;
    }
    Counted(const Counted&) = delete;
    ~Counted() { --live; }

    int value;
};

} // namespace Testing
