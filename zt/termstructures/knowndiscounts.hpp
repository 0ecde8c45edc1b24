#pragma once

// A curve that can tell when its discount factors change keeps those that it gave, so that a book repriced after a
// move computes each factor once rather than once for every flow that needs it. After a move, the dates come in runs
// (each leg's payment and fixing dates, in order), and most repeat across the legs of a book: a table indexed by the
// date's serial number finds a factor with no probing and no date taking another's place, where a hash table of a few
// hundred places let dates some places apart evict each other and computed a date about as often as it held it. The
// table is paged so that a curve asked at a few dates holds a page or two, and each entry is stamped with the state
// that made it, so that a move forgets every factor without clearing any.

#include "zt/time/date.hpp"
#include "zt/types.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Zantor {

/// The discount factors that a curve gave at dates, in one state of the curve: a version of its discount factors and
/// one of its dates, neither of which is zero while it keeps any. Entries are indexed by the date's serial number, in
/// pages of 64 days that are allocated when a date in them is first kept and kept as long as the table; each is stamped
/// with the epoch of the state that made it, so that a new state forgets them all without clearing any. The directory
/// has a place for the page of every date there can be, the null date's included, and a place without a page of its
/// own holds a shared page whose stamps match no state, so that a lookup tests neither a range nor a pointer. Finding a
/// factor reads the state, the page's place in the directory, and the entry's stamp and factor.
///
/// A table that has kept nothing holds nothing on the heap and looks its dates up in a shared directory of absent
/// pages; one that has kept a factor holds its own directory (14 kB) and the pages of the dates that it kept. What the
/// pages take for a book stands in the table of the speed notebook (docs/speed.md).
///
/// While a batch of factors is computed, the dates that it will give are marked pending with their places in the
/// batch, so that a date that repeats within it is computed once.
class KnownDiscounts {
    /// No epoch has the bit, nor is zero; no entry has the bit alone as its stamp.
    static constexpr std::uint32_t pending = 0x8000'0000;
    static constexpr std::uint32_t pageBits = 6;
    static constexpr std::uint32_t pageSize = 1U << pageBits;
    /// The entries of 64 days, each of their fields in an array of its own, which a lookup indexes by the day as it is,
    /// with no multiply for the size of an entry.
    struct Page {
        /// The epoch under which each entry was made, or'ed with `pending`.
        std::array<std::uint32_t, pageSize> stamps{};
        std::array<std::uint32_t, pageSize> slots{}; ///< While pending.
        std::array<DiscountFactor, pageSize> discounts{};
    };
    static_assert(sizeof(Page) == 1024, "the speed notebook counts a page as 1 kB");
    /// A place for the page of every serial number from the null date's to the last date's.
    static constexpr std::uint32_t directorySize = (static_cast<std::uint32_t>(Date::maxSerial) >> pageBits) + 1;
    using Directory = std::array<Page*, directorySize>;
    /// The page of every place in the directory that has none of its own: never written, and stamped zero.
    static Page absent;
    /// The directory of a table that holds no page.
    static const Directory absentEverywhere;

public:
    static constexpr std::uint32_t noSlot = 0xFFFF'FFFF;
    /// Where the factor of one date is kept, or nowhere if `page` is null, as in `Place{}`. A date keeps its place for
    /// as long as the table lives. Left uninitialised by default, so that a batch of places costs nothing to lay out.
    struct Place {
        Page* page;
        std::uint32_t day;
    };

    /// The table as it is in one state, for a loop that looks up many dates: valid until the table next changes. It
    /// finds nothing if the table is in another state.
    class View {
    public:
        /// The factor kept for `date`, or null.
        const DiscountFactor* find(Date date) const {
            const auto serial = static_cast<std::uint32_t>(date.serialNumber());
            const Page& page = pageOf(serial);
            const std::uint32_t day = serial % pageSize;
            return page.stamps[day] == epoch_ ? &page.discounts[day] : nullptr;
        }
        /// The same, and if none is kept, with `place` set to the date's place in the view, for a batch that marks no
        /// date pending, whose new dates cannot repeat.
        const DiscountFactor* find(Date date, Place& place) const {
            const auto serial = static_cast<std::uint32_t>(date.serialNumber());
            Page* const page = &pageOf(serial);
            const std::uint32_t day = serial % pageSize;
            if (page->stamps[day] == epoch_)
                return &page->discounts[day];
            place = {page, day};
            return nullptr;
        }
        /// The same, and if none is kept, with `slot` set to the slot last noted for `date`, or to `noSlot`, and
        /// `place` to the date's place in the view, for `markPending`. The slot may be that of a batch that failed,
        /// which the caller tells apart by its date. A kept factor is found without reading the slot.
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
        Page& pageOf(std::uint32_t serial) const { return *pages_[serial >> pageBits]; }

        /// `directorySize` places.
        Page* const* pages_ = absentEverywhere.data();
        /// `pending` alone in a view of another state, so that it finds nothing.
        std::uint32_t epoch_ = pending;
    };

    /// Whether curves made from now on keep their factors: they do unless a test, the timing of what keeping saves or
    /// the hunt for a fault that keeping may hide turns keeping off, from the start by the environment variable
    /// `ZANTOR_KNOWN_DISCOUNTS=off`. A curve made while it is off computes every factor that it gives.
    static bool keeping() noexcept;
    static void setKeeping(bool keeping) noexcept;
    /// Sets keeping for as long as it lives, and puts back what it found.
    class KeepingWhile {
    public:
        explicit KeepingWhile(bool keeping) noexcept : before_(KnownDiscounts::keeping()) { setKeeping(keeping); }
        KeepingWhile(const KeepingWhile&) = delete;
        KeepingWhile& operator=(const KeepingWhile&) = delete;
        ~KeepingWhile() { setKeeping(before_); }

    private:
        bool before_;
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
        view.pages_ = pages_.empty() ? absentEverywhere.data() : pages_.data();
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
    /// Forgets every factor unless the table is still in the state given, which must have a version.
    void store(Date date, DiscountFactor discount, std::uint64_t version, std::uint64_t datesVersion) {
        // The place first, since it may move the table into a new epoch.
        const Place place = newPlaceFor(date, version, datesVersion);
        write(place, epoch_, discount);
    }
    /// Stores the factors of a batch one at a time in one state, as `store` does, each at the place that `markPending`
    /// or a lookup of a view in that state gave: the table moves into the state when the keeper is made, and storing
    /// by date keeps it there, and so its epoch. Valid until the table next moves.
    class Keeper {
    public:
        /// `store` of `discount` at `place`, or, where that is null, at the date that `dateOf()` gives.
        template <class DateOf>
        void keep(Place place, DiscountFactor discount, DateOf dateOf) {
            if (place.page) [[likely]]
                write(place, stamp_, discount);
            else
                table_.store(dateOf(), discount, version_, datesVersion_);
        }

    private:
        friend KnownDiscounts;
        Keeper(KnownDiscounts& table, std::uint64_t version, std::uint64_t datesVersion)
            : table_(table), version_(version), datesVersion_(datesVersion), stamp_(table.epoch_) {}

        KnownDiscounts& table_;
        std::uint64_t version_;
        std::uint64_t datesVersion_;
        std::uint32_t stamp_;
    };
    /// A keeper in that state, which must have a version: forgets every factor unless the table is in it.
    Keeper keeper(std::uint64_t version, std::uint64_t datesVersion) {
        if (version != version_ || datesVersion != datesVersion_) [[unlikely]]
            enter(version, datesVersion);
        return Keeper(*this, version, datesVersion);
    }
    /// Notes that the factor for `date` is the `slot`-th of a batch being computed in that state, until one is stored
    /// for it; forgets every factor as `store` does. `found` is the place that `view` found for `date`. Gives the
    /// date's place, and keeps `view` a view of the table in that state if it was one: inline, with no change to the
    /// table but the entry, when the date's page is in the view.
    Place markPending(View& view, Place found, Date date, std::uint32_t slot, std::uint64_t version,
                      std::uint64_t datesVersion) {
        Place place = found;
        if (!(isViewedBy(view, version, datesVersion) && hasPage(found))) [[unlikely]] {
            place = newPlaceFor(date, version, datesVersion);
            view = this->view(version, datesVersion);
        }
        markPendingAt(place, slot);
        return place;
    }
    /// Whether `view` is of the table in that state, which has a version: a date's place that it finds then takes
    /// `markPendingAt` where it has a page.
    bool isViewedBy(const View& view, std::uint64_t version, std::uint64_t datesVersion) const {
        return view.epoch_ == epoch_ && isCurrent(version, datesVersion);
    }
    /// Whether a place that a view found lies on a page of the table's own.
    static bool hasPage(Place place) { return place.page != &absent; }
    /// `markPending` at a place with a page, found by a view of the table in its state.
    void markPendingAt(Place place, std::uint32_t slot) {
        place.page->stamps[place.day] = epoch_ | pending;
        place.page->slots[place.day] = slot;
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

    /// Empty until a factor is kept, and then `directorySize` places. Owns every page but `absent`.
    std::vector<Page*> pages_;
    std::uint64_t version_ = 0; ///< Zero until the first entry.
    std::uint64_t datesVersion_ = 0;
    std::uint32_t epoch_ = 1;
};

} // namespace Zantor
