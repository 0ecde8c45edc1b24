#include "zto/serializationfactory.hpp"

#include "rv/excel/function.hpp"
#include "rv/objectwrapper.hpp"
#include "zto/classnumbers.hpp"
#include "zto/handles.hpp"

#include <algorithm>
#include <map>

namespace ZantorAddin {

namespace {

/// For these classes a flag that cannot be restored, or an engine or pricer that the load does not bring, fails the
/// load. Files of all other classes have always loaded without them, and so still must.
constexpr std::string_view strictClasses[] = {"ztCapFloor", "ztCmsLeg",   "ztFRA",         "ztOvernightIndexedSwap",
                                              "ztSwap",     "ztSwaption", "ztVanillaSwap", "ztSwaptionVolCube1"};

/// Restores settings and links, which may name objects that stand later in the load.
class LoadProcessor : public Ravlin::Processor {
public:
    /// A handle is better linked before others read through it, but its target is usually built on it. An object is
    /// better built after those that its recorded calls name, so that objects built on it find it as it was. What a
    /// handle is linked to and what a recorded call names must be there, as a precedent must.
    Ravlin::Prerequisites prerequisites(Ravlin::ValueObject& valueObject) const override {
        Ravlin::Prerequisites prerequisites;
        if (!isHandle(valueObject)) {
            prerequisites = Processor::prerequisites(valueObject);
        } else if (auto target = valueObject.getProperty(RelinkableHandle::linkProperty).get<std::string>();
                   !target.empty()) {
            prerequisites.preferred.insert(target);
            prerequisites.mentioned.push_back({"is linked to", std::move(target)});
        }
        // An older file may record calls that later ones override: they are never made, and what they name may be gone.
        Ravlin::dropOverriddenCalls(valueObject);
        for (const auto& [function, named] : Ravlin::recordedCalls(valueObject)) {
            for (const std::string& id : named) {
                prerequisites.preferred.insert(id);
                prerequisites.mentioned.push_back({"is set by " + function + " with", id});
            }
        }
        return prerequisites;
    }

    std::string process(const shared_ptr<Ravlin::ValueObject>& valueObject, bool overwrite) override {
        // A handle is built unlinked, for its target is usually built on it.
        std::string target;
        if (isHandle(*valueObject)) {
            target = valueObject->getProperty(RelinkableHandle::linkProperty).get<std::string>();
            valueObject->setProperty(RelinkableHandle::linkProperty, "");
        }
        const std::string id = Processor::process(valueObject, overwrite);
        // Built unlinked, it still records its link, whatever happens to the link.
        if (!target.empty())
            valueObject->setProperty(RelinkableHandle::linkProperty, target);
        restoreSettings(id);

        // Of a handle that stands in several files, the last one counts, as for every other object.
        targets_.erase(id);
        if (!target.empty()) {
            targets_.emplace(id, target);
            handlesByTarget_.emplace(target, id);
        }
        // Later constructors may read through a handle, so it is linked as early as can be.
        linkIfPossible(id);
        for (auto [entry, end] = handlesByTarget_.equal_range(id); entry != end; ++entry)
            linkIfPossible(entry->second);

        replayCalls(id);
        // Calls recorded on earlier objects that waited for this one.
        const auto [first, last] = waitingFor_.equal_range(id);
        std::vector<std::string> waiting;
        for (auto entry = first; entry != last; ++entry)
            waiting.push_back(entry->second);
        waitingFor_.erase(first, last);
        for (const std::string& object : waiting)
            replayCalls(object);
        return id;
    }

    void postProcess() override {
        // One missing target must not leave the other handles and all the engines unset.
        for (const auto& [handle, target] : targets_) {
            try {
                link(handle, target);
            } catch (const std::exception& e) {
                noteFailure("Unable to link handle '" + handle + "' to '" + target + "': " + e.what());
            }
        }
        // By identifier: an object has been rebuilt meanwhile if one of its precedents was loaded again.
        for (const std::string& id : idsWithSettings_) {
            const shared_ptr<Ravlin::Object> object = repository_.inspect(id).object();
            const auto restoring = [&] { object->restore(Setting::References); };
            if (!isStrict(*object)) {
                object->restoreIfPossible(restoring);
            } else {
                try {
                    restoring();
                } catch (const std::exception& e) {
                    noteFailure("Unable to restore a setting of object '" + id + "': " + e.what());
                }
            }
            noteFailures(id, object->replayCalls([](const std::string&) { return true; }));
        }
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    static bool isHandle(const Ravlin::ValueObject& valueObject) {
        return valueObject.className().starts_with("ztRelinkableHandle");
    }

    void restoreSettings(const std::string& id) {
        const shared_ptr<Ravlin::Object> object = repository_.retrieveObject(id);
        if (object->properties()->userProperties().empty())
            return;
        idsWithSettings_.push_back(id);
        // The recorded calls are left to `replayCalls`, which reports their failures.
        if (isStrict(*object)) {
            object->restore(Setting::Flags);
        } else {
            object->restoreIfPossible([&] { object->restore(Setting::Flags); });
            object->restoreIfPossible(Setting::Fixings);
        }
    }

    static bool isStrict(const Ravlin::Object& object) {
        return std::ranges::count(strictClasses, object.properties()->className()) > 0;
    }

    /// Makes the object's recorded calls, up to one that names an object that is not stored yet. The rest wait for
    /// that object, and at the latest for the end of the load.
    void replayCalls(const std::string& id) {
        const shared_ptr<Ravlin::Object> object = repository_.retrieveObject(id);
        const Ravlin::Object::Replay replay =
            object->replayCalls([this](const std::string& named) { return repository_.objectExists(named); });
        if (!replay.waitingFor.empty())
            waitingFor_.emplace(replay.waitingFor, id);
        noteFailures(id, replay);
    }

    /// A recorded call that fails fails the load, once all else is done: a book that loads has lost no call.
    void noteFailures(const std::string& id, const Ravlin::Object::Replay& replay) {
        if (const std::string failure = replay.failure(); !failure.empty())
            noteFailure("Unable to restore a setting of object '" + id + "': " + failure);
    }

    /// The load fails with the first failure noted.
    void noteFailure(const std::string& message) {
        if (!failure_)
            failure_ = std::make_exception_ptr(Ravlin::Exception(message));
    }

    void link(const std::string& handle, const std::string& target) {
        repository_.retrieveObject<RelinkableHandle>(handle)->linkTo(target);
    }

    void linkIfPossible(const std::string& handle) {
        try {
            const auto target = targets_.find(handle);
            if (target != targets_.end() && repository_.objectExists(target->second))
                link(handle, target->second);
        } catch (const std::exception&) {
            // The load may yet replace the target; `postProcess` reports what is still wrong then.
        }
    }

    Ravlin::Repository& repository_ = Ravlin::Repository::instance();
    std::map<std::string, std::string, Ravlin::CaseInsensitiveLess> targets_; ///< By handle.
    std::multimap<std::string, std::string, Ravlin::CaseInsensitiveLess> handlesByTarget_;
    std::vector<std::string> idsWithSettings_;
    std::multimap<std::string, std::string, Ravlin::CaseInsensitiveLess> waitingFor_; ///< Objects by a missing one.
    std::exception_ptr failure_;
};

} // namespace

SerializationFactory::SerializationFactory()
    : Ravlin::SerializationFactory(classNamesByNumber(), Ravlin::WorksheetFunction::valueObjectClasses()) {}

std::unique_ptr<Ravlin::Processor> SerializationFactory::makeProcessor() const {
    return std::make_unique<LoadProcessor>();
}

} // namespace ZantorAddin
