/*
 * Moves the table between states and gives dates their places: a new state only raises the epoch,
 * so that older stamps stop matching, and a page is allocated when a date first needs one.
 */
#include "zt/termstructures/knowndiscounts.hpp"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace Zantor {

namespace {

/// On unless the environment variable `ZANTOR_KNOWN_DISCOUNTS` is `off` when the library is loaded.
bool keepingByEnvironment() {
    const char* setting = std::getenv("ZANTOR_KNOWN_DISCOUNTS");
    return !(setting && std::string_view(setting) == "off");
}

std::atomic<bool> keepingDiscounts{keepingByEnvironment()};

} // namespace

KnownDiscounts::Page KnownDiscounts::absent;
constinit const KnownDiscounts::Directory KnownDiscounts::absentEverywhere = [] {
    Directory places{};
    places.fill(&absent);
    return places;
}();

bool KnownDiscounts::keeping() noexcept {
    // Relaxed order is enough, since the flag publishes no other data.
    return keepingDiscounts.load(std::memory_order_relaxed);
}

void KnownDiscounts::setKeeping(bool keeping) noexcept {
    keepingDiscounts.store(keeping, std::memory_order_relaxed);
}

KnownDiscounts::~KnownDiscounts() {
    for (Page* page : pages_)
        if (page != &absent)
            delete page;
}

void KnownDiscounts::enter(std::uint64_t version, std::uint64_t datesVersion) {
    version_ = version;
    datesVersion_ = datesVersion;
    // After 0x7FFFFFFF the epoch would run into the pending bit, so it restarts at 1. The pages
    // are blanked first, or old stamps would match again, and in place, so that places already
    // given stay valid.
    if (++epoch_ == pending) {
        for (Page* page : pages_)
            if (page != &absent)
                *page = Page();
        epoch_ = 1;
    }
}

KnownDiscounts::Place KnownDiscounts::newPlaceFor(Date date, std::uint64_t version, std::uint64_t datesVersion) {
    if (version != version_ || datesVersion != datesVersion_)
        enter(version, datesVersion);
    const auto serial = static_cast<std::uint32_t>(date.serialNumber());
    if (pages_.empty())
        pages_.assign(absentEverywhere.begin(), absentEverywhere.end());
    // Serial number 45000 lies on page 703, day 8. The shared page must be replaced here before
    // anything is written, since other tables look up through it.
    Page*& kept = pages_[serial >> pageBits];
    if (kept == &absent)
        kept = new Page();
    return {kept, serial % pageSize};
}

} // namespace Zantor
