#include "common/inlineobject.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Common {
namespace {

struct Base {
    virtual ~Base() = default;
    virtual std::string name() const = 0;
};

/// Writes its name to a log when it ends, and refuses to be built from a negative number.
class Named : public Base {
public:
    Named(std::vector<std::string>& log, int number) : log_(log), number_(number) {
        if (number < 0)
            throw std::invalid_argument("negative");
    }
    ~Named() override { log_.push_back(name()); }
    std::string name() const override { return "named " + std::to_string(number_); }

private:
    std::vector<std::string>& log_;
    int number_;
};

/// Its `Base` is not at its start.
struct Second : std::string, Named {
    using Named::Named;
};

using Holder = InlineObject<Base, 64>;

TEST(InlineObject, HoldsOneObjectInsideAndEndsItOnce) {
    std::vector<std::string> log;
    {
        Holder holder;
        EXPECT_FALSE(holder);
        Named& first = holder.emplace<Named>(log, 1);
        const auto address = reinterpret_cast<std::uintptr_t>(&first);
        const auto start = reinterpret_cast<std::uintptr_t>(&holder);
        EXPECT_TRUE(address >= start && address < start + sizeof holder);
        EXPECT_EQ(holder.get(), &first);
        // Another one replaces it, after the first has ended; one whose base is inside it is ended through the base.
        Second& second = holder.emplace<Second>(log, 2);
        EXPECT_EQ(log, std::vector<std::string>{"named 1"});
        EXPECT_EQ(holder.get(), static_cast<Base*>(&second));
        EXPECT_EQ(holder.get()->name(), "named 2");
        holder.reset();
        EXPECT_FALSE(holder);
        holder.reset();
        holder.emplace<Named>(log, 3);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"named 1", "named 2", "named 3"}));
}

TEST(InlineObject, AFailureToBuildLeavesItEmpty) {
    std::vector<std::string> log;
    Holder holder;
    holder.emplace<Named>(log, 1);
    EXPECT_THROW(holder.emplace<Named>(log, -1), std::invalid_argument);
    EXPECT_FALSE(holder);
    EXPECT_EQ(log, std::vector<std::string>{"named 1"});
}

} // namespace
} // namespace Common
