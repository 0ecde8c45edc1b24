#pragma once

#include "zto/objects.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace Zantor {
class Euribor;
class IborIndex;
class Index;
class InterestRateIndex;
class OvernightIndex;
class SwapIndex;
enum class SwapIndexFamily;
class TimeSeries;
} // namespace Zantor

namespace ZantorAddin {

struct SheetFixings;

/// A day on which `index` fixes, as its `isValidFixingDate` says, most often a business day of its fixing calendar:
/// "argument 'FixingDate': Sunday March 16th, 2014 is not a business day of the index's fixing calendar, TARGET". A
/// business day on which an index that fixes on fewer days does not, as the weekly BMA index, is refused as "no fixing
/// day of the index, BMA, though a business day of its fixing calendar, New York stock exchange". `place` says where in
/// the argument the date stands, as " in element 2" of a list.
void requireFixingDate(const Zantor::Index& index, Date date, const char* argument, std::string_view place = {});

/// Fixings live in the library's process-wide store, shared by every index of the same name. Each change made through
/// this object records all that the store then holds under the index's name, and so does saving any index whose name
/// holds fixings, so that a saved index brings along the fixings of its name that were live when it was saved,
/// whichever object of that name, present or gone, changed them last. A change that fails changes nothing.
class Index : public LibraryObject<Zantor::Index> {
public:
    using LibraryObject::LibraryObject;

    /// Adds the fixings given as the list FixingDates, with a value for each date; one that is 0 or null stands for
    /// none, as a blank cell does. A cell, a series and a book are judged alike, and a call that any fixing fails
    /// stores none of them: each date must be one on which the index fixes, and unless `forceOverwrite` be given no
    /// other value than one stored already; each value must be finite, and a date given twice have one value. A
    /// refusal names the argument, the element and the date.
    void addFixings(const std::vector<Date>& dates, const std::vector<Real>& values, bool forceOverwrite);
    /// The same for the fixings of the series stored as `seriesId`, given as TimeSeriesID: a refusal names the series.
    void addFixings(const Zantor::TimeSeries& fixings, std::string_view seriesId, bool forceOverwrite);
    void clearFixings();

    /// Adds the recorded fixings to those stored under the index's name, replacing those of the same dates and
    /// removing none: a load brings fixings and takes none away.
    void restore(Setting setting) override;
    /// Refuses recorded fixings that `addFixings` would refuse with `forceOverwrite`, as a date given twice with two
    /// values or a date on which the index does not fix (a holiday added since the save), naming IndexFixingDates and
    /// the element, and a record that holds one of its two lists without the other. One in a form that no save writes
    /// fails the load once the index is stored, as before.
    void checkRecordedSettings() const override;
    /// Records first all that the store holds under the index's name, where it holds any or the index recorded some.
    shared_ptr<Ravlin::ValueObject> savedProperties() override;

private:
    void recordFixings();
    /// What the value object records, judged as `addFixings` judges a list; nothing where it records no fixings.
    std::optional<SheetFixings> recordedFixings() const;
};
ZT_STORES(Index, Zantor::Index);

ZT_OBJECT(InterestRateIndex, Index);
ZT_OBJECT(IborIndex, InterestRateIndex);
ZT_OBJECT(Euribor, IborIndex);
ZT_OBJECT(OvernightIndex, IborIndex);

class SwapIndex : public Holding<Zantor::SwapIndex, InterestRateIndex> {
public:
    enum FixingType : Integer { Isda, IsdaFixA, IsdaFixB, IsdaFixAm, IsdaFixPm, IfrFix };

    /// Without a fixing type, the market's first. Both fail for a fixing that the market does not publish.
    static Zantor::SwapIndexFamily euriborFamily(std::optional<FixingType> fixingType);
    static Zantor::SwapIndexFamily liborFamily(const Currency& currency, std::optional<FixingType> fixingType);
};
ZT_STORES(SwapIndex, Zantor::SwapIndex);

/// The name under which users give the fixing type.
std::ostream& operator<<(std::ostream& out, SwapIndex::FixingType fixingType);

} // namespace ZantorAddin
