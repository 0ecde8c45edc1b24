#include "rv/object.hpp"

#include "rv/exception.hpp"
#include "rv/logger.hpp"
#include "rv/repository.hpp"

#include <algorithm>
#include <iomanip>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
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

const property_t::List& callsIn(const property_t& recorded) {
    const auto* calls = recorded.getIf<property_t::List>();
    if (!calls)
        fail("the recorded calls are no list");
    return *calls;
}

/// The calls without those that a later call of the same setting overrides.
property_t::List withoutOverridden(const property_t::List& calls) {
    // From the last call back: a call is dropped when a later one of its setting has been seen.
    std::set<std::string_view> later;
    std::vector<bool> dropped(calls.size());
    for (std::size_t i = calls.size(); i-- > 0;) {
        const auto* call = calls[i].getIf<property_t::List>();
        const std::string_view setting = call ? replayer().setting(*call) : std::string_view();
        dropped[i] = !setting.empty() && !later.insert(setting).second;
    }
    property_t::List kept;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (!dropped[i])
            kept.push_back(calls[i]);
    return kept;
}

/// The setting of which a call is the record: what it sets wholly, or its function when it adds to what others set.
std::string settingOf(const property_t::List& call) {
    const std::string_view setting = replayer().setting(call);
    return std::string(setting.empty() ? std::string_view(call.front().get<std::string>()) : setting);
}

} // namespace

namespace {

std::vector<std::string>& declaredNamingProperties() {
    static std::vector<std::string> properties;
    return properties;
}

/// By naming property, the setting of recorded calls that it records as well.
std::map<std::string, std::string, std::less<>>& settingsOfProperties() {
    static std::map<std::string, std::string, std::less<>> settings;
    return settings;
}

/// The setting that a user property records, as `declareNamingProperty` has it; empty for none.
std::string_view settingRecordedBy(std::string_view property) {
    const auto found = settingsOfProperties().find(property);
    return found == settingsOfProperties().end() ? std::string_view() : std::string_view(found->second);
}

} // namespace

void declareNamingProperty(std::string name, std::string setting) {
    if (!setting.empty())
        settingsOfProperties()[name] = std::move(setting);
    if (std::ranges::find(declaredNamingProperties(), name) == declaredNamingProperties().end())
        declaredNamingProperties().push_back(std::move(name));
}

const std::vector<std::string>& namingProperties() {
    return declaredNamingProperties();
}

void installCallReplayer(const CallReplayer& replayer) {
    installedReplayer() = &replayer;
}

std::vector<RecordedCall> recordedCalls(const ValueObject& valueObject) {
    std::vector<RecordedCall> calls;
    const property_t* recorded = valueObject.findUserProperty(callsProperty);
    if (!recorded)
        return calls;
    for (const property_t& entry : callsIn(*recorded)) {
        const auto* call = entry.getIf<property_t::List>();
        if (!call)
            fail("a recorded call is no list");
        std::set<std::string> named = replayer().namedObjects(*call);
        calls.push_back({call->front().get<std::string>(), std::move(named)});
    }
    return calls;
}

void dropOverriddenCalls(ValueObject& valueObject) {
    const property_t* recorded = valueObject.findUserProperty(callsProperty);
    const auto* calls = recorded ? recorded->getIf<property_t::List>() : nullptr;
    if (!calls)
        return;
    if (property_t::List kept = withoutOverridden(*calls); kept.size() != calls->size())
        valueObject.setProperty(callsProperty, std::move(kept));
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
    Replay replay;
    try {
        restore(setting);
    } catch (const std::exception& e) {
        replay.failures.emplace_back(e.what());
    }
    if (setting != Setting::Fixings) {
        const bool all = setting == Setting::References;
        std::ranges::move(replayCalls([all](const std::string&) { return all; }).failures,
                          std::back_inserter(replay.failures));
    }
    if (!replay.failures.empty())
        fail(replay.failure());
}

void Object::inherit(const Object& replaced) {
    if (replaced.properties_ == properties_)
        return;
    ValueObject::UserProperties properties = properties_->userProperties();
    // Calls that add up, as a product is made of its parts, would be made twice over when the cells that made them
    // are calculated again too.
    const bool accumulates = replaced.accumulatesCalls();
    for (const auto& [name, value] : replaced.properties()->userProperties())
        if (!accumulates || name != callsProperty)
            properties.try_emplace(name, value);
    properties_->setUserProperties(std::move(properties));
}

void Object::inheritReferences(const Object& replaced) {
    if (replaced.properties_ == properties_)
        return;
    const Ties named = replaced.ties();
    if (named.empty())
        return;
    ValueObject::UserProperties properties = properties_->userProperties();
    // What this one sets wholly itself, by its calls or by a record of the same setting: taken from `replaced`, the
    // other record would undo it, as the call of a leg's pricers the pricers that an older file records.
    std::set<std::string, std::less<>> made;
    for (const auto& [name, value] : properties) {
        if (const std::string_view setting = settingRecordedBy(name); !setting.empty())
            made.emplace(setting);
        if (name != callsProperty || !installedReplayer())
            continue;
        if (const auto* calls = value.getIf<property_t::List>())
            for (const property_t& entry : *calls)
                if (const auto* call = entry.getIf<property_t::List>())
                    if (const std::string_view setting = installedReplayer()->setting(*call); !setting.empty())
                        made.emplace(setting);
    }
    // The recorded calls go whole, but for those of a setting that this one makes, and only when they name objects.
    std::optional<property_t> calls;
    try {
        if (const property_t* recorded = replaced.properties()->findUserProperty(callsProperty);
            recorded && !replaced.accumulatesCalls()) {
            property_t::List kept;
            bool callsName = false;
            for (const property_t& entry : callsIn(*recorded)) {
                const auto* call = entry.getIf<property_t::List>();
                if (!call)
                    fail("a recorded call is no list");
                if (const std::string_view setting = replayer().setting(*call); made.contains(setting))
                    continue;
                callsName = callsName || !replayer().namedObjects(*call).empty();
                kept.push_back(entry);
            }
            if (callsName)
                calls = std::move(kept);
        }
    } catch (const std::exception&) {
        // Calls that cannot be read are made again by nobody.
    }
    bool taken = false;
    for (const auto& [name, value] : replaced.properties()->userProperties()) {
        if (name == callsProperty) {
            if (calls && properties.try_emplace(name, *calls).second)
                taken = true;
            continue;
        }
        const std::string_view setting = settingRecordedBy(name);
        const bool references = std::ranges::find(named, name, &Tie::setting) != named.end() &&
                                (setting.empty() || !made.contains(setting));
        if (references && properties.try_emplace(name, value).second)
            taken = true;
    }
    if (taken)
        properties_->setUserProperties(std::move(properties));
}

Ties Object::ties() const {
    Ties ties;
    const property_t* recorded = properties_->findUserProperty(callsProperty);
    if (!recorded)
        return ties;
    try {
        for (const property_t& entry : callsIn(*recorded)) {
            const auto* call = entry.getIf<property_t::List>();
            if (!call)
                fail("a recorded call is no list");
            std::set<std::string> named = replayer().namedObjects(*call);
            if (named.empty())
                continue;
            const std::string setting = settingOf(*call);
            auto record = std::ranges::find(ties, setting, &Tie::setting);
            if (record == ties.end())
                record = ties.insert(ties.end(), {setting, {}});
            record->names.insert(record->names.end(), named.begin(), named.end());
        }
    } catch (const std::exception&) {
        // Calls that cannot be read are made again by nobody, and follow nothing.
        ties.clear();
    }
    return ties;
}

void Object::remakeSettings() {
    callsMade_ = 0;
    reapply(Setting::References);
}

bool Object::hasRecordedCalls() const {
    return properties_->findUserProperty(callsProperty) != nullptr;
}

bool Object::accumulatesCalls() const {
    const property_t* recorded = properties_->findUserProperty(callsProperty);
    const auto* calls = recorded ? recorded->getIf<property_t::List>() : nullptr;
    if (!calls || !installedReplayer())
        return false;
    return std::ranges::any_of(*calls, [](const property_t& entry) {
        const auto* call = entry.getIf<property_t::List>();
        return call && installedReplayer()->setting(*call).empty();
    });
}

void Object::settingsChanged(std::string_view setting, std::span<const std::string> names) const {
    Repository::instance().tie(*this, setting, names, false);
}

std::string Object::Replay::failure() const {
    std::string message;
    for (const std::string& failure : failures)
        message += (message.empty() ? "" : "; ") + failure;
    return message;
}

Object::Replay Object::replayCalls(const std::function<bool(const std::string&)>& stored) {
    Replay replay;
    const property_t* recorded = properties_->findUserProperty(callsProperty);
    if (!recorded)
        return replay;
    // A copy: making a call may record again.
    const property_t::List calls = callsIn(*recorded);
    while (callsMade_ < calls.size()) {
        const std::size_t position = callsMade_;
        const auto* call = calls[position].getIf<property_t::List>();
        try {
            if (!call)
                fail("a recorded call is no list");
            for (const std::string& id : replayer().namedObjects(*call)) {
                if (!stored(id)) {
                    replay.waitingFor = id;
                    return replay;
                }
            }
            // While this call is made, all count as made, so that a replay that it sets off on this object makes
            // none of them a second time.
            callsMade_ = calls.size();
            replayer().replay(shared_from_this(), *call);
        } catch (const std::exception& e) {
            const auto* name = call && !call->empty() ? call->front().getIf<std::string>() : nullptr;
            replay.failures.push_back(name ? "the recorded call " + *name + " failed: " + e.what() : e.what());
        }
        // Made or failed, this call counts as made, and those after it do not.
        callsMade_ = position + 1;
    }
    return replay;
}

void Object::recordCall(property_t::List call) {
    property_t::List calls;
    if (const property_t* recorded = properties_->findUserProperty(callsProperty))
        calls = recorded->get<property_t::List>();
    // The record holds no overridden call, so only the new call's setting can override one.
    const std::string_view setting = replayer().setting(call);
    if (!setting.empty())
        std::erase_if(calls, [&](const property_t& earlier) {
            const auto* list = earlier.getIf<property_t::List>();
            return list && replayer().setting(*list) == setting;
        });
    const std::set<std::string> named = replayer().namedObjects(call);
    const std::vector<std::string> names(named.begin(), named.end());
    const std::string recordedSetting = settingOf(call);
    calls.push_back(std::move(call));
    callsMade_ = calls.size();
    properties_->setProperty(callsProperty, std::move(calls));
    // A call that adds names besides what the earlier ones named.
    Repository::instance().tie(*this, recordedSetting, names, setting.empty());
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
