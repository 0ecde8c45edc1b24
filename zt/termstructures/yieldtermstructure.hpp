#pragma once

#include "zt/handle.hpp"
#include "zt/interestrate.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/curvejumps.hpp"
#include "zt/termstructures/termstructure.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Zantor {

/// An interest-rate curve. A derived class supplies the discount factor at a time; every rate follows from it.
///
/// A jump multiplies the discount factors after its date, unless that date is not after the reference date.
///
/// A curve that can tell when its discount factors change keeps those that it gave at dates within its range, and gives
/// them again while it stays as it was: in each of its states, it computes the factor of each date once.
class YieldTermStructure : public TermStructure {
public:
    DiscountFactor discount(Time t, bool extrapolate = false) const;
    DiscountFactor discount(Date date, bool extrapolate = false) const {
        return keepsDiscounts_ ? keptDiscount(date, extrapolate) : discountAtTimeOf(date, extrapolate);
    }
    /// The discount factor at each of `dates`, into `results` of the same size: the same as `discount` gives at each,
    /// and cheaper when the dates increase, since those for which none is kept come from one pass through the curve.
    /// A curve that keeps its factors computes a date that repeats once.
    /// Fails as `discount` would at the first date that it fails for.
    void discounts(std::span<const Date> dates, std::span<DiscountFactor> results) const;
    /// `discount(start) / discount(end)`: the growth of money from `start` to `end`.
    Real discountRatio(Date start, Date end, bool extrapolate = false) const;

    /// At the reference date, or time zero, this is the instantaneous rate. The forms that take times use the curve's
    /// own day counter.
    InterestRate zeroRate(Date date, const DayCounter& resultDayCounter, Compounding compounding,
                          Frequency frequency = Annual, bool extrapolate = false) const;
    InterestRate zeroRate(Time t, Compounding compounding, Frequency frequency = Annual,
                          bool extrapolate = false) const;

    /// Equal ends give the instantaneous forward rate; ends in the wrong order fail.
    InterestRate forwardRate(Date d1, Date d2, const DayCounter& resultDayCounter, Compounding compounding,
                             Frequency frequency = Annual, bool extrapolate = false) const;
    /// The end date is not adjusted to a business day.
    InterestRate forwardRate(Date date, Period period, const DayCounter& resultDayCounter, Compounding compounding,
                             Frequency frequency = Annual, bool extrapolate = false) const;
    InterestRate forwardRate(Time t1, Time t2, Compounding compounding, Frequency frequency = Annual,
                             bool extrapolate = false) const;

    /// Whether the curve is known to be up to date: it keeps discount factors, and has given some in its present state.
    bool isKnownUpToDate() const { return keepsDiscounts_ && known_.isCurrent(discountVersion(), datesVersion()); }

    const std::vector<Date>& jumpDates() const { return jumps_.dates(); }
    /// Always measured from the current reference date.
    const std::vector<Time>& jumpTimes() const { return jumps_.times(*this); }

protected:
    explicit YieldTermStructure(const DayCounter& dayCounter = DayCounter(), std::vector<Handle<Quote>> jumps = {},
                                std::vector<Date> jumpDates = {});
    YieldTermStructure(Date referenceDate, const Calendar& calendar, const DayCounter& dayCounter,
                       std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});
    YieldTermStructure(Natural settlementDays, const Calendar& calendar, const DayCounter& dayCounter,
                       std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});

    /// The discount factor without jumps, at a time that has passed the range check.
    virtual DiscountFactor discountImpl(Time t) const = 0;
    /// `discountImpl` at each of `times`, into `results` of the same size. A curve that can sweep through its nodes
    /// when the times increase overrides it; by default it asks `discountImpl` at each.
    virtual void discountsImpl(std::span<const Time> times, std::span<DiscountFactor> results) const;
    /// Zero unless `discountImpl` is up to date and its results have a version, which is then never zero and changes
    /// whenever they may. Asked only after `keepDiscountsByDate`.
    virtual std::uint64_t discountVersion() const { return 0; }
    /// For a derived class whose `discountVersion` tells, and whose reference date changes only where its dates are
    /// invalidated.
    void keepDiscountsByDate() { keepsDiscounts_ = jumps_.empty(); }

private:
    /// The discount factors given at dates within the range, in one state of the curve: a version of its discount
    /// factors and one of its dates. Entries are indexed by the date's serial number, in pages of 64 days that are
    /// allocated when a date in them is first kept and kept as long as the curve; each is stamped with the epoch of the
    /// state that made it, so that a new state forgets them all without clearing any. A place in the directory without
    /// a page of its own holds a shared page whose stamps match no state, and so does one more place past the last,
    /// where every date outside the directory's range is looked up. Finding a factor reads the state, the page's place
    /// in the directory, and the entry's stamp and factor.
    ///
    /// A curve never asked at a date holds nothing on the heap, and the table takes 56 bytes within it. A page takes
    /// 1 kB, and the directory 8 bytes for each page from the first kept to the last and 8 more: a curve asked at a few
    /// dates holds a page or two; one asked at the 61 dates of a book of swaps over 30 years, 61 pages and 61 kB (pages
    /// of 256 days took 44 pages and 176 kB); one asked at every date of 30 years, 172 pages and 173 kB.
    class KnownDiscounts {
        /// No epoch has the bit, nor is zero; no entry has the bit alone as its stamp.
        static constexpr std::uint32_t pending = 0x8000'0000;
        static constexpr std::uint32_t pageBits = 6;
        static constexpr std::uint32_t pageSize = 1U << pageBits;
        /// The entries of 64 days, each of their fields in an array of its own, which a lookup indexes by the day as
        /// it is: finding a factor takes one instruction less than in an array of entries.
        struct Page {
            /// The epoch under which each entry was made, or'ed with `pending`.
            std::array<std::uint32_t, pageSize> stamps{};
            std::array<std::uint32_t, pageSize> slots{}; ///< While pending.
            std::array<DiscountFactor, pageSize> discounts{};
        };
        static_assert(sizeof(Page) == 1024, "the figures above count a page as 1 kB");
        /// The page of every place in the directory that has none of its own: never written, and stamped zero.
        static Page absent;
        /// The directory of a table that holds no page.
        static Page* const absentOnly;

    public:
        static constexpr std::uint32_t noSlot = 0xFFFF'FFFF;
        /// Where the factor of one date is kept, or nowhere if `page` is null, as in `Place{}`. A date keeps its
        /// place for as long as the table lives. Left uninitialised by default, so that a batch of places costs
        /// nothing to lay out.
        struct Place {
            Page* page;
            std::uint32_t day;
        };

        /// The table as it is in one state, for a loop that looks up many dates: valid until the table next changes.
        /// It finds nothing if the table is in another state.
        class View {
        public:
            /// The factor kept for `date`, or null.
            const DiscountFactor* find(Date date) const {
                const auto serial = static_cast<std::uint32_t>(date.serialNumber());
                const Page& page = pageOf(serial);
                const std::uint32_t day = serial % pageSize;
                return page.stamps[day] == epoch_ ? &page.discounts[day] : nullptr;
            }
            /// The same, and if none is kept, with `slot` set to the slot last noted for `date`, or to `noSlot`, and
            /// `place` to the date's place in the view, for `markPending`. The slot may be that of a batch that
            /// failed, which the caller tells apart by its date. A kept factor is found without reading the slot.
            const DiscountFactor* find(Date date, std::uint32_t& slot, Place& place) const {
                const auto serial = static_cast<std::uint32_t>(date.serialNumber());
                Page* const page = &pageOf(serial);
                const std::uint32_t day = serial % pageSize;
                const std::uint32_t stamp = page->stamps[day];
                if (stamp == epoch_)
                    return &page->discounts[day];
                slot = stamp == (epoch_ | pending) ? page->slots[day] : noSlot;
                place = {page, day};
                return nullptr;
            }

        private:
            friend KnownDiscounts;

            /// The page of the date of serial number `serial`: the absent page if its own was never allocated.
            Page& pageOf(std::uint32_t serial) const {
                // Dates before the first page wrap around to past the last.
                return *pages_[std::min((serial >> pageBits) - firstPage_, pageCount_)];
            }

            /// `pageCount_` places, and the absent page past them.
            Page* const* pages_ = &absentOnly;
            std::uint32_t pageCount_ = 0;
            std::uint32_t firstPage_ = 0;
            /// `pending` alone in a view of another state, so that it finds nothing.
            std::uint32_t epoch_ = pending;
        };

        KnownDiscounts() = default;
        KnownDiscounts(const KnownDiscounts&) = delete;
        KnownDiscounts& operator=(const KnownDiscounts&) = delete;
        ~KnownDiscounts();

        View view(std::uint64_t version, std::uint64_t datesVersion) const {
            return isCurrent(version, datesVersion) ? view() : View();
        }
        /// The view of the table in its own state, for a caller that knows it to be the state wanted.
        View view() const {
            View view;
            view.pages_ = pages_.data();
            view.pageCount_ = places_;
            view.firstPage_ = firstPage_;
            view.epoch_ = epoch_;
            return view;
        }
        /// The factor kept for `date` in that state, or null.
        const DiscountFactor* find(Date date, std::uint64_t version, std::uint64_t datesVersion) const {
            return view(version, datesVersion).find(date);
        }
        /// Whether the factors kept are those of that state, which has a version.
        bool isCurrent(std::uint64_t version, std::uint64_t datesVersion) const {
            return version != 0 && version == version_ && datesVersion == datesVersion_;
        }
        /// Forgets every factor unless the curve is still in the state given, which must have a version.
        void store(Date date, DiscountFactor discount, std::uint64_t version, std::uint64_t datesVersion) {
            // The place first, since it may move the table into a new epoch.
            const Place place = newPlaceFor(date, version, datesVersion);
            write(place, epoch_, discount);
        }
        /// `store` of each of `discounts` at the place of the same index that `markPending` gave, or, where that is
        /// null, at the date that `dateOf` gives for the index.
        template <class DateOf>
        void store(std::span<const Place> places, std::span<const DiscountFactor> discounts, DateOf dateOf,
                   std::uint64_t version, std::uint64_t datesVersion) {
            if (version != version_ || datesVersion != datesVersion_) [[unlikely]]
                enter(version, datesVersion);
            // Storing by date keeps the table in this state, and so its epoch.
            const std::uint32_t stamp = epoch_;
            for (Size j = 0; j < places.size(); ++j) {
                if (places[j].page) [[likely]]
                    write(places[j], stamp, discounts[j]);
                else
                    store(dateOf(j), discounts[j], version, datesVersion);
            }
        }
        /// Notes that the factor for `date` is the `slot`-th of a batch being computed in that state, until one is
        /// stored for it; forgets every factor as `store` does. `found` is the place that `view` found for `date`.
        /// Gives the date's place, and keeps `view` a view of the table in that state if it was one: inline, with no
        /// change to the table but the entry, when the date's page is in the view.
        Place markPending(View& view, Place found, Date date, std::uint32_t slot, std::uint64_t version,
                          std::uint64_t datesVersion) {
            Place place = found;
            if (!(view.epoch_ == epoch_ && version == version_ && datesVersion == datesVersion_ &&
                  found.page != &absent)) [[unlikely]] {
                place = newPlaceFor(date, version, datesVersion);
                view = this->view(version, datesVersion);
            }
            place.page->stamps[place.day] = epoch_ | pending;
            place.page->slots[place.day] = slot;
            return place;
        }

    private:
        /// The place of `date`, allocated if need be, once the table has moved into that state: `epoch_` is then the
        /// state's.
        Place newPlaceFor(Date date, std::uint64_t version, std::uint64_t datesVersion);
        static void write(Place place, std::uint32_t stamp, DiscountFactor discount) {
            place.page->stamps[place.day] = stamp;
            place.page->discounts[place.day] = discount;
        }
        /// Moves the table into that state, forgetting every factor.
        void enter(std::uint64_t version, std::uint64_t datesVersion);

        /// The first is that of `firstPage_`, and the last `absent` once a factor is kept. Owns every page but
        /// `absent`.
        std::vector<Page*> pages_;
        std::uint64_t version_ = 0; ///< Zero until the first entry.
        std::uint64_t datesVersion_ = 0;
        std::uint32_t epoch_ = 1;
        std::uint32_t firstPage_ = 0;
        /// In the directory before its last; kept apart so that a view need not count them, which saves 0.5% of
        /// the instructions of a repricing of a book of swaps.
        std::uint32_t places_ = 0;
    };

    /// For a curve that keeps its discount factors.
    DiscountFactor keptDiscount(Date date, bool extrapolate) const {
        // The version first, so that the dates' version is not held across the call.
        const std::uint64_t version = discountVersion();
        const DiscountFactor* known = known_.find(date, version, datesVersion());
        return known ? *known : newDiscount(date, extrapolate);
    }
    /// `discount` and `discounts` at the dates' times, for a curve that does not keep its factors.
    DiscountFactor discountAtTimeOf(Date date, bool extrapolate) const;
    void discountsAtTimesOf(std::span<const Date> dates, std::span<DiscountFactor> results) const;
    /// For a curve that keeps its discount factors, at a date for which none is kept.
    DiscountFactor newDiscount(Date date, bool extrapolate) const;
    /// `discounts` from the `from`-th of `dates`, for which none is kept, on.
    void newDiscounts(std::span<const Date> dates, std::span<DiscountFactor> results, Size from) const;

    Real jumpFactor(Time t) const;
    /// The growth over the short step that starts at `start`.
    Real instantaneousGrowth(Time start) const;

    CurveJumps jumps_;
    bool keepsDiscounts_ = false;
    mutable KnownDiscounts known_;
};

} // namespace Zantor
