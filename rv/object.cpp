#include "rv/object.hpp"

#include "rv/exception.hpp"
#include "rv/logger.hpp"
#include "rv/repository.hpp"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <utility>

namespace Ravlin {

namespace {

constexpr const char* callsProperty = "UserCalls";

const CallReplayer*& installedReplayer() {
    static const CallReplayer* replayer = nullptr;
    return replayer;
}

const CallReplayer& replayer() {
    if (!installedReplayer())
        fail("recorded calls cannot be made again here");
    return *installedReplayer();
}

} // namespace

void installCallReplayer(const CallReplayer& replayer) {
    installedReplayer() = &replayer;
}

namespace {

/// The recorded calls that can be read; none when there is no replayer.
std::vector<const property_t::List*> recordedCalls(const ValueObject& valueObject) {
    std::vector<const property_t::List*> calls;
    const property_t* recorded = valueObject.findUserProperty(callsProperty);
    const auto* list = recorded ? recorded->getIf<property_t::List>() : nullptr;
    if (!list || !installedReplayer())
        return calls;
    for (const property_t& call : *list)
        if (const auto* read = call.getIf<property_t::List>(); read && !read->empty())
            calls.push_back(read);
    return calls;
}

} // namespace

std::set<std::string> objectsNamedByRecordedCalls(const ValueObject& valueObject) {
    std::set<std::string> ids;
    for (const property_t::List* call : recordedCalls(valueObject)) {
        try {
            ids.merge(installedReplayer()->namedObjects(*call));
        } catch (const std::exception&) {
            // Making the call again fails, and says why.
        }
    }
    return ids;
}

Object::~Object() {
    for (const auto& action : lastActions_) {
        try {
            action();
        } catch (const std::exception&) {
            // Nobody is left to be told.
        }
    }
}

void Object::reapply(Setting setting) {
    restore(setting);
    if (setting == Setting::Flags)
        replayCalls([](const std::string&) { return false; });
    else if (setting == Setting::References)
        replayCalls([](const std::string&) { return true; });
}

std::set<std::string> Object::followedIds() const {
    return objectsNamedByRecordedCalls(*properties_);
}

void Object::remakeSettings() {
    callsMade_ = 0;
    reapply(Setting::References);
}

bool Object::hasRecordedCalls() const {
    return properties_->findUserProperty(callsProperty) != nullptr;
}

bool Object::accumulatesCalls() const {
    return std::ranges::any_of(recordedCalls(*properties_), [](const property_t::List* call) {
        try {
            return installedReplayer()->accumulates(*call);
        } catch (const std::exception&) {
            return false;
        }
    });
}

void Object::settingsChanged() const {
    Repository::instance().tie(*this);
}

std::string Object::replayCalls(const std::function<bool(const std::string&)>& stored) {
    const property_t* recorded = properties_->findUserProperty(callsProperty);
    if (!recorded)
        return {};
    // A copy: making a call may record again.
    const property_t::List calls = recorded->get<property_t::List>();
    while (callsMade_ < calls.size()) {
        const property_t::List& call = calls[callsMade_].get<property_t::List>();
        for (const std::string& id : replayer().namedObjects(call))
            if (!stored(id))
                return id;
        // Whatever happens, this call and those after it are made once at most.
        const std::size_t next = std::exchange(callsMade_, calls.size()) + 1;
        replayer().replay(shared_from_this(), call);
        callsMade_ = next;
    }
    return {};
}

void Object::recordCall(property_t::List call, bool accumulating) {
    property_t::List calls;
    if (const property_t* recorded = properties_->findUserProperty(callsProperty))
        calls = recorded->get<property_t::List>();
    if (!accumulating)
        std::erase_if(calls, [&](const property_t& earlier) {
            const auto* list = earlier.getIf<property_t::List>();
            return list && !list->empty() && list->front() == call.front();
        });
    calls.push_back(std::move(call));
    callsMade_ = calls.size();
    properties_->setProperty(callsProperty, std::move(calls));
    settingsChanged();
}

void Object::restoreIfPossible(Setting setting) {
    restoreIfPossible([&] { reapply(setting); });
}

void Object::restoreIfPossible(const std::function<void()>& restoring) {
    try {
        restoring();
    } catch (const std::exception& e) {
        logWriteMessage("Unable to restore a setting of object '" + properties_->storedId() + "': " + e.what(),
                        logLevelWarning);
    }
}

void Object::dump(std::ostream& out) const {
    constexpr int width = 20;
    std::vector<std::string> names = properties_->getPropertyNamesVector();
    std::ranges::sort(names);
    out << '\n' << std::left;
    for (const std::string& name : names)
        out << "property = " << std::setw(width) << name << " value = " << std::setw(width)
            << properties_->getProperty(name) << '\n';
    out << "Permanent = " << std::setw(width) << std::boolalpha << permanent() << "\n\n";
}

std::string typeNameOf(const Object& object) {
    return "class " + qualifiedName(typeid(object));
}

void failLibraryCast(const std::string& held, const std::string& wanted) {
    fail("Error retrieving library object - unable to convert reference", " from type ", "\n    ", held, " to type ",
         "\n    ", wanted);
}

} // namespace Ravlin
