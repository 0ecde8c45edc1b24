#include "rv/excel/repositoryxl.hpp"

#include "rv/excel/functioncall.hpp"
#include "rv/logger.hpp"
#include "rv/objectwrapper.hpp"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <unordered_map>
#include <vector>

namespace Ravlin {

namespace {

/// An object's tie to the cells that stored it. The range outlives it: a range is dropped only when no object lives
/// there, and the end of a resident does not touch it.
class CellResidence : public Residence {
public:
    explicit CellResidence(CallingRange& range) : range_(&range) {}

    const CallingRange& range() const { return *range_; }

    /// `stub` is the identifier as the wrapper keeps it.
    std::string nextFullId(const std::string& stub) { return range_->suffixId(stub, update_ = range_->nextUpdate()); }

    void dump(std::ostream& out, const std::string& stub) const override {
        out << "Excel info:\n\n" << std::left;
        out << "full object ID = " << std::setw(20) << range_->suffixId(stub, update_) << '\n';
        out << "calling range  = " << std::setw(20) << range_->rangeReference() << "\n\n";
    }

    void copyTo(Holder& holder) const override { holder.emplace<CellResidence>(*this); }

private:
    CallingRange* range_;
    int update_ = 0; ///< The one that the identifier returned last shows.
};

const CallingRange& callingRangeOf(const ObjectWrapper& wrapper) {
    return static_cast<const CellResidence&>(*wrapper.residence()).range();
}

/// The identifiers of the objects that live in each range, each list in the order of `CaseInsensitiveLess`.
std::unordered_map<const CallingRange*, std::vector<std::string>>
residentsByRange(const std::vector<const ObjectWrapper*>& wrappers) {
    std::unordered_map<const CallingRange*, std::vector<std::string>> residents;
    for (const ObjectWrapper* wrapper : wrappers)
        if (wrapper->residence())
            residents[&callingRangeOf(*wrapper)].push_back(wrapper->id());
    for (auto& [range, ids] : residents)
        std::ranges::sort(ids, CaseInsensitiveLess());
    return residents;
}

} // namespace

RepositoryXL& RepositoryXL::instance() {
    auto* repository = dynamic_cast<RepositoryXL*>(&Repository::instance());
    if (!repository)
        fail("Attempt to reference uninitialized RepositoryXL object");
    return *repository;
}

std::string RepositoryXL::storeObject(const std::string& id, boost::shared_ptr<Object> object, bool overwrite,
                                      Origin origin) {
    CallingRange& range = callingRanges_.getCallingRange(FunctionCall::instance());
    const std::string stub = range.makeIdStub(id, origin);
    if (id.empty())
        object->properties()->setProperty("OBJECTID", stub);

    const ObjectWrapper* existing = find(stub);
    const CallingRange* owner = existing ? &callingRangeOf(*existing) : nullptr;
    // A cell whose object a load or another cell replaced stores it again when it is calculated again: it stands for
    // what it says.
    std::vector<std::string>* formers = nullptr;
    if (owner && owner != &range)
        if (const auto found = formerOwners_.find(upperCase(stub)); found != formerOwners_.end())
            formers = &found->second;
    const bool ownedBefore =
        origin == Origin::Cell && formers && std::ranges::find(*formers, range.key()) != formers->end();
    if (owner && owner != &range && !overwrite && !ownedBefore)
        fail("Cannot create object with ID '", stub, "' in cell ", range.rangeReference(),
             " because an object with that ID already resides in cell ", owner->rangeReference());

    // A cell that stores over what another cell or a load stored has no setter cells that Excel calculates again
    // after it: what was set on the object that it replaces stays set, as after a rebuild. The owner's cell is followed
    // by its setter cells, which make their settings anew.
    const bool sameClass =
        existing && existing->object()->properties()->className() == object->properties()->className();
    const bool inherits = origin == Origin::Cell && owner && owner != &range && sameClass;
    // Excel calculates no setter cell after a load either: what names other objects stays set, unless the file
    // brings its own setting, and the load restores it.
    if (origin == Origin::ValueObject && sameClass)
        object->inheritReferences(*existing->object());
    const boost::shared_ptr<Object> stored = object;
    if (inherits) {
        object->inherit(*existing->object());
        object->restoreIfPossible(Setting::Flags);
    }
    ObjectWrapper& wrapper = put(stub, std::move(object));
    if (owner && owner != &range) {
        std::vector<std::string>& earlier = formers ? *formers : formerOwners_[upperCase(stub)];
        std::erase(earlier, range.key());
        if (std::ranges::find(earlier, owner->key()) == earlier.end())
            earlier.emplace_back(owner->key());
    }
    if (owner != &range)
        wrapper.emplaceResidence<CellResidence>(range);
    if (inherits)
        stored->restoreIfPossible(Setting::References);
    return static_cast<CellResidence&>(*wrapper.residence()).nextFullId(wrapper.id());
}

std::string RepositoryXL::callerAddress(std::string_view id) const {
    return callingRangeOf(getObjectWrapper(id)).rangeReference();
}

std::string RepositoryXL::callerKey(std::string_view id) const {
    return std::string(callingRangeOf(getObjectWrapper(id)).key());
}

std::string RepositoryXL::updateCounter(std::string_view id) const {
    return callingRangeOf(inspect(id)).updateCountText();
}

bool RepositoryXL::isOrphan(std::string_view id) const {
    return !callingRangeOf(inspect(id)).valid();
}

void RepositoryXL::collectGarbage(bool deletePermanent) {
    std::vector<const CallingRange*> lost;
    for (const CallingRange* range : callingRanges_.all())
        if (!range->valid())
            lost.push_back(range);
    if (lost.empty())
        return;
    const auto residents = residentsByRange(storedWrappers());
    for (const CallingRange* range : lost) {
        std::size_t kept = 0;
        if (const auto found = residents.find(range); found != residents.end()) {
            for (const std::string& stub : found->second) {
                if (deletePermanent || !inspect(stub).object()->permanent())
                    deleteObject(stub);
                else
                    ++kept;
            }
        }
        if (kept == 0)
            callingRanges_.drop(*range);
    }
}

void RepositoryXL::logError(const char* message, FunctionCall* call) noexcept {
    try {
        if (!call)
            return logWriteMessage(message, logLevelError);
        call->setError();
        std::string line = std::string(call->functionName()) + " - " + message;
        if (call->callerType() == CallerType::Cell) {
            instance().errors_[upperCase(call->refStr())] = line;
            line.insert(0, call->addressString() + " - ");
        } else if (call->callerType() != CallerType::Other) {
            instance().vbaError_ = message;
            line.insert(0, "VBA - ");
        }
        logWriteMessage(line, logLevelError);
    } catch (const std::exception&) {
        // Excel will not say where the call came from.
        logWriteMessage(message, logLevelError);
    }
}

void RepositoryXL::clearError(FunctionCall& call) {
    if (call.callerType() == CallerType::Cell) {
        if (!errors_.empty())
            errors_.erase(upperCase(call.refStr()));
    } else if (call.callerType() != CallerType::Other) {
        vbaError_.clear();
    }
}

std::string RepositoryXL::retrieveError(const XLOPER& range) const {
    if (!isReference(range))
        fail("Input parameter is not a range reference.");
    const std::string text = upperCase(referenceText(range));
    if (const auto exact = errors_.find(text); exact != errors_.end())
        return exact->second;

    const auto cells = RangeReference::parse(text, letters_);
    if (!cells)
        fail("The string '", text, "' is not a valid range reference");
    for (const auto& [reference, message] : errors_) {
        const auto formula = RangeReference::parse(reference, letters_);
        if (formula && formula->contains(*cells))
            return message;
    }
    return {};
}

void RepositoryXL::logAllObjects(std::ostream& out) const {
    Repository::logAllObjects(out);

    const auto ranges = callingRanges_.all();
    out << "\ncalling ranges:" << (ranges.empty() ? " none.\n" : "\n\n");
    const auto residents = residentsByRange(storedWrappers());
    for (const CallingRange* range : ranges) {
        const auto found = residents.find(range);
        range->dump(out, found != residents.end() ? found->second : std::vector<std::string>());
    }

    out << "\nError messages:" << (errors_.empty() ? " none.\n" : "\n\n");
    for (const auto& [reference, message] : errors_)
        out << std::left << std::setw(50) << reference << message << '\n';

    out << "\n\nVBA error message: " << vbaError_ << '\n';
}

void RepositoryXL::clear() {
    deleteAllObjects(true);
    formerOwners_.clear();
    errors_.clear();
    callingRanges_.clear();
}

} // namespace Ravlin
