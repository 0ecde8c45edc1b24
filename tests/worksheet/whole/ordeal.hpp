#pragma once

#include "tests/worksheet/whole/catalogue.hpp"

#include <functional>

namespace Testing {

/// For tests that try to bring the add-in down. The parameter is the test's share of the work, so that several
/// processes can do it at once.
class Ordeal : public CatalogueTest, public ::testing::WithParamInterface<int> {
public:
    static constexpr int shares = 8;

protected:
    Ordeal();
    ~Ordeal() override;

    std::vector<Call> myShareOf(const std::vector<Call>& calls) const;

    /// Runs `trial` in a copy of this process, which leaves the book here as it is. The test fails, naming the call in
    /// progress, if the copy crashes, hangs, exhausts memory or, under the sanitizers, leaks.
    void isolate(const std::function<void()>& trial);

    /// Replaces all objects by those of the book.
    void renewBook();

    /// Names what the following calls are to survive.
    void announce(const std::string& attack);

    /// Makes a call, and expects in good time a value or an error that explains itself. Only within `isolate`.
    Value survive(const Call& call);
    /// As `survive`, but leaves judging the result to the caller.
    Value timed(const Call& call);

    /// Objects calculate lazily, so a bad one fails only when used. These calls build what stands on the object `id`,
    /// as far as a few steps, and put every question to it that its class answers.
    std::vector<Call> usesOf(const std::string& id);

private:
    struct Progress;
    Progress* progress_; ///< In memory that the copies share with this process.
};

} // namespace Testing
