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
    /// better built after those that its recorded calls name, so that objects built on it find it as it was.
    Ravlin::Prerequisites prerequisites(Ravlin::ValueObject& valueObject) const override {
        Ravlin::Prerequisites prerequisites;
        if (!isHandle(valueObject))
            prerequisites = Processor::prerequisites(valueObject);
        else if (auto target = valueObject.getProperty(RelinkableHandle::linkProperty).get<std::string>();
                 !target.empty())
            prerequisites.preferred.insert(std::move(target));
        prerequisites.preferred.merge(Ravlin::objectsNamedByRecordedCalls(valueObject));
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
        std::exception_ptr failure;
        for (const auto& [handle, target] : targets_) {
            try {
                link(handle, target);
            } catch (const std::exception&) {
                failure = failure ? failure : std::current_exception();
            }
        }
        // By identifier: an object has been rebuilt meanwhile if one of its precedents was loaded again.
        for (const std::string& id : idsWithSettings_) {
            const shared_ptr<Ravlin::Object> object = repository_.inspect(id).object();
            if (!isStrict(*object)) {
                object->restoreIfPossible(Setting::References);
                continue;
            }
            try {
                object->reapply(Setting::References);
            } catch (const std::exception& e) {
                if (!failure)
                    failure = std::make_exception_ptr(
                        Ravlin::Exception("Unable to restore a setting of object '" + id + "': " + e.what()));
            }
        }
        if (failure)
            std::rethrow_exception(failure);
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
        if (isStrict(*object)) {
            object->reapply(Setting::Flags);
        } else {
            object->restoreIfPossible(Setting::Flags);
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
        object->restoreIfPossible([&] {
            const std::string missing =
                object->replayCalls([this](const std::string& named) { return repository_.objectExists(named); });
            if (!missing.empty())
                waitingFor_.emplace(missing, id);
        });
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
};

} // namespace

SerializationFactory::SerializationFactory()
    : Ravlin::SerializationFactory(classNamesByNumber(), Ravlin::WorksheetFunction::valueObjectClasses()) {}

std::unique_ptr<Ravlin::Processor> SerializationFactory::makeProcessor() const {
    return std::make_unique<LoadProcessor>();
}

} // namespace ZantorAddin
