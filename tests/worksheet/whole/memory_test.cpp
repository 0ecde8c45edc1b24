// Excel stays open all day, so the add-in must give back what it no longer needs.

#include "tests/worksheet/whole/catalogue.hpp"

#include <malloc.h>

#ifdef __SANITIZE_ADDRESS__
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Testing {

namespace {

std::int64_t bytesInUse() {
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

/// The growth of the heap over `rounds` rounds, after a few in which tables and caches reach their size.
template <class Round>
std::int64_t growthOver(int rounds, Round round) {
#ifndef __SANITIZE_ADDRESS__
    // The allocator serves a large block from a mapping of its own or from the heap depending on the blocks freed
    // before, and counts a mapping whole, pages rounded up, but free heap not at all: blocks of 64 to 128 KiB that a
    // round makes and gives back move between the two from round to round, and the figure with them by some 70 KiB
    // per block and either way. With a fixed threshold every such block comes from the heap, and is counted as the
    // bytes in use that it is.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
    for (int i = 0; i < 3; ++i)
        round();
    const std::int64_t before = bytesInUse();
    for (int i = 0; i < rounds; ++i)
        round();
    return bytesInUse() - before;
}

/// The allocator's caches count as in use.
constexpr std::int64_t slack = 64 * 1024;

using Memory = CatalogueTest;

TEST_F(Memory, RecalculatingTheSwapsExampleTakesNoMore) {
    const std::string example = readFile(sourcePath("examples/swaps.sheet"));
    restart();
    // The later sections take most of the time, and by deleting all objects would hide what a round leaves behind.
    const std::string curvesAndTrades = example.substr(0, example.find("## Risk"));
    EXPECT_LT(growthOver(sanitized ? 20 : 10'000, [&] { run(curvesAndTrades); }), slack);
    // Loaded objects belong to the cell that loaded them, and must make way for the next round.
    const auto wholeExample = [&] {
        call("rvRepositoryDeleteAllObjects");
        run(example);
    };
    EXPECT_LT(growthOver(sanitized ? 5 : 100, wholeExample), slack);
}

TEST_F(Memory, RecalculatingTheCatalogueTakesNoMore) {
    const auto recalculate = [this] {
        enter(book());
        for (const Call& question : calls(Role::Answer))
            make(question);
    };
    EXPECT_LT(growthOver(sanitized ? 2 : 20, recalculate), slack);
}

TEST_F(Memory, ACurveThatDiscountsItsOwnHelpersIsGivenBack) {
    const std::string sheet = R"(
        A1 = ztRelinkableHandleYieldTermStructure("own")
        A2 = ztOISRateHelper("helper", 2, "30Y", 2%, ztEonia("overnight", A1), A1)
        A3 = ztPiecewiseYieldCurve("curve", 0, "TARGET", A2)
        A4 = ztRelinkableHandleLinkTo(A1, A3)
        A5 = ztIndexFixing("overnight", 42080))";
    restart();
    call("ztSettingsSetEvaluationDate", 41711);
    EXPECT_LT(growthOver(50, [&] { run(sheet); }), slack);

    // The handle deleted, what stands on it fails naming it, and answers again once its cell stores it again.
    call("rvRepositoryDeleteObject", "own").boolean();
    EXPECT_CELL_FAILS(call("ztIndexFixing", "overnight", 42080), "no object with ID 'own' is stored");
    const Value before = cell("A5");
    run(sheet);
    EXPECT_EQ(call("ztIndexFixing", "overnight", 42080), before);
}

} // namespace

} // namespace Testing
