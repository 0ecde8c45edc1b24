#pragma once

#include "zto/objects.hpp"

#include <optional>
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

/// Fixings live in the library's process-wide store, shared by every index of the same name. Each change made through
/// this object records all that the store then holds under the index's name, and so does saving any index whose name
/// holds fixings, so that a saved index brings along the fixings of its name that were live when it was saved,
/// whichever object of that name, present or gone, changed them last. A change that fails changes nothing.
class Index : public LibraryObject<Zantor::Index> {
public:
    using LibraryObject::LibraryObject;

    /// Skips values that are 0 or null, as blank cells are; a negative one fails the call before anything is stored.
    void addFixings(const std::vector<Date>& dates, const std::vector<Real>& values, bool forceOverwrite);
    void addFixings(const Zantor::TimeSeries& fixings, bool forceOverwrite);
    void clearFixings();

    /// Adds the recorded fixings to those stored under the index's name, replacing those of the same dates and
    /// removing none: a load brings fixings and takes none away.
    void restore(Setting setting) override;
    /// Refuses recorded fixings that `addFixings` would refuse, as a date given twice with two values. A record that
    /// lacks one of its lists adds none of its fixings and only says so in the log, and one in a form that no save
    /// writes fails the load once the index is stored, as before.
    void checkRecordedSettings() const override;
    /// Records first all that the store holds under the index's name, where it holds any or the index recorded some.
    shared_ptr<Ravlin::ValueObject> savedProperties() override;

private:
    void recordFixings();
    /// What the value object records, as `addFixings` takes it; nothing where it records no fixings.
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
