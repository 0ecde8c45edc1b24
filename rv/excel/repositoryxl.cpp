#include "rv/excel/repositoryxl.hpp"

#include "rv/excel/functioncall.hpp"
#include "rv/logger.hpp"
#include "rv/objectwrapper.hpp"

#include <iomanip>
#include <ostream>

namespace Ravlin {

namespace {

/// An object's tie to the cells that stored it. `stub` is the identifier of the object's wrapper, which outlives this.
class CellResidence : public Residence {
public:
    CellResidence(const std::string& stub, CallingRanges::Pointer range) : stub_(stub), range_(std::move(range)) {
        range_->registerObject(stub_);
    }
    ~CellResidence() override { range_->unregisterObject(stub_); }

    const CallingRange& range() const { return *range_; }

    const std::string& nextFullId() { return fullId_ = range_->suffixId(stub_); }

    void dump(std::ostream& out) const override {
        out << "Excel info:\n\n" << std::left;
        out << "full object ID = " << std::setw(20) << fullId_ << '\n';
        out << "calling range  = " << std::setw(20) << range_->rangeReference() << "\n\n";
    }

private:
    const std::string& stub_;
    std::string fullId_;
    CallingRanges::Pointer range_;
};

const CallingRange& callingRangeOf(const ObjectWrapper& wrapper) {
    return static_cast<const CellResidence&>(*wrapper.residence()).range();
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
    const CallingRanges::Pointer range = callingRanges_.getCallingRange(FunctionCall::instance());
    const std::string stub = range->makeIdStub(id, origin);
    if (id.empty())
        object->properties()->setProperty("OBJECTID", stub);

    const ObjectWrapper* existing = find(stub);
    const CallingRange* owner = existing ? &callingRangeOf(*existing) : nullptr;
    if (owner && owner != range.get() && !overwrite)
        fail("Cannot create object with ID '", stub, "' in cell ", range->rangeReference(),
             " because an object with that ID already resides in cell ", owner->rangeReference());

    ObjectWrapper& wrapper = put(stub, std::move(object));
    if (owner != range.get())
        wrapper.setResidence(std::make_unique<CellResidence>(wrapper.id(), range));
    return static_cast<CellResidence&>(*wrapper.residence()).nextFullId();
}

std::string RepositoryXL::callerAddress(std::string_view id) const {
    return callingRangeOf(getObjectWrapper(id)).rangeReference();
}

std::string RepositoryXL::callerKey(std::string_view id) const {
    return callingRangeOf(getObjectWrapper(id)).key();
}

std::string RepositoryXL::updateCounter(std::string_view id) const {
    return callingRangeOf(inspect(id)).updateCountText();
}

bool RepositoryXL::isOrphan(std::string_view id) const {
    return !callingRangeOf(inspect(id)).valid();
}

void RepositoryXL::collectGarbage(bool deletePermanent) {
    for (const CallingRanges::Pointer& range : callingRanges_.all()) {
        if (range->valid())
            continue;
        const auto residents = range->residents();
        for (const std::string& stub : residents)
            if (deletePermanent || !inspect(stub).object()->permanent())
                deleteObject(stub);
        if (range->residents().empty())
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
    for (const auto& range : ranges)
        out << *range;

    out << "\nError messages:" << (errors_.empty() ? " none.\n" : "\n\n");
    for (const auto& [reference, message] : errors_)
        out << std::left << std::setw(50) << reference << message << '\n';

    out << "\n\nVBA error message: " << vbaError_ << '\n';
}

void RepositoryXL::clear() {
    deleteAllObjects(true);
    errors_.clear();
    callingRanges_.clear();
}

} // namespace Ravlin
