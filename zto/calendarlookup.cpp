#include "zto/calendarlookup.hpp"

#include "rv/enumerations.hpp"
#include "rv/exception.hpp"
#include "zt/time/calendars/jointcalendar.hpp"

#include <algorithm>

namespace ZantorAddin {

using Zantor::Calendar;

namespace {

constexpr std::string_view joinHolidays = "JOINHOLIDAYS";
constexpr std::string_view joinBusinessDays = "JOINBUSINESSDAYS";
constexpr std::size_t maxMembers = 4;

/// In capitals and without blanks.
std::string squeezed(std::string_view id) {
    std::string text = Ravlin::upperCase(id);
    std::erase_if(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    return text;
}

bool isJointId(std::string_view id) {
    return Ravlin::CaseInsensitiveEqual()(id.substr(0, 4), "JOIN");
}

/// A squeezed joint identifier: its rule word and the texts of its members, split at the commas that stand outside
/// brackets, since a member may itself be a joint calendar, named by its identifier or by its name.
struct JointId {
    std::string ruleWord;
    std::vector<std::string> members;

    std::string text() const { return ruleWord + '(' + Ravlin::concatenate(members, ",") + ')'; }
};

std::vector<std::string> splitMembers(std::string_view list) {
    std::vector<std::string> members(1);
    int depth = 0;
    for (const char c : list) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && depth == 0)
            members.emplace_back();
        else
            members.back() += c;
    }
    return members;
}

std::optional<JointId> parseJointId(std::string_view id) {
    const std::string text = squeezed(id);
    const auto opening = text.find('(');
    if (opening == text.npos || text.back() != ')')
        return std::nullopt;

    JointId joint{text.substr(0, opening),
                  splitMembers(std::string_view(text).substr(opening + 1, text.size() - opening - 2))};
    // A repeated member counts once, unless it is the only one: a joint calendar of two identifiers of one market,
    // such as "Canada" and "Canada::Settlement", answers the name "JoinHolidays(Canada, Canada)", taken back here.
    std::ranges::sort(joint.members);
    if (joint.members.front() != joint.members.back())
        joint.members.erase(std::unique(joint.members.begin(), joint.members.end()), joint.members.end());
    const bool hasRule = joint.ruleWord == joinHolidays || joint.ruleWord == joinBusinessDays;
    if (!hasRule || joint.members.size() < 2 ||
        std::ranges::any_of(joint.members, [](const std::string& member) { return member.empty(); }))
        return std::nullopt;
    return joint;
}

/// The registered calendar whose identifier is `id`, with or without its blanks: so "UK settlement", as a joint
/// calendar's name spells it, and "UKsettlement" both name one, alone or as members.
Calendar registeredCalendar(const std::string& id) {
    if (isJointId(id))
        return lookUpCalendar(id);
    auto& registry = Ravlin::EnumTypeRegistry::instance();
    const std::string type = Ravlin::typeName<Calendar>();
    if (!registry.find(type, id)) {
        const std::string wanted = squeezed(id);
        for (const std::string& registered : registry.getTypeElements(type))
            if (squeezed(registered) == wanted)
                return Ravlin::enumLookup<Calendar>(registered);
    }
    return Ravlin::enumLookup<Calendar>(id);
}

/// The members in the order of their names, each market once, unless it is all there is; so the joint calendar's
/// name, and the identifier under which it is kept, are the same whatever spelling or order named its members.
std::vector<Calendar> membersByName(const JointId& joint, std::string_view id) {
    std::vector<std::pair<std::string, Calendar>> named;
    for (const std::string& member : joint.members) {
        Calendar calendar = registeredCalendar(member);
        named.emplace_back(squeezed(calendar.name()), std::move(calendar));
    }
    std::ranges::stable_sort(named, {}, &std::pair<std::string, Calendar>::first);
    if (named.front().first != named.back().first) {
        const auto sameName = [](const auto& a, const auto& b) { return a.first == b.first; };
        named.erase(std::unique(named.begin(), named.end(), sameName), named.end());
    }
    if (named.size() > maxMembers)
        Ravlin::fail("the joint calendar '", id, "' joins ", named.size(), " calendars, and at most ", maxMembers,
                     " can be joined");
    std::vector<Calendar> members;
    for (auto& [name, calendar] : named)
        members.push_back(std::move(calendar));
    return members;
}

Calendar joined(std::vector<Calendar> members, std::string_view ruleWord) {
    return Zantor::JointCalendar(std::move(members),
                                 ruleWord == joinHolidays ? Zantor::JoinHolidays : Zantor::JoinBusinessDays);
}

} // namespace

Calendar lookUpCalendar(std::string_view id) {
    if (!isJointId(id))
        return registeredCalendar(std::string(id));

    const auto joint = parseJointId(id);
    if (!joint)
        Ravlin::fail("the string '", id, "' is not a valid joint calendar identifier");
    const std::string type = Ravlin::typeName<Calendar>();
    auto& registry = Ravlin::EnumTypeRegistry::instance();
    const std::string key = joint->text();
    if (registry.find(type, key))
        return Ravlin::enumLookup<Calendar>(key);

    // Every spelling of the same members is kept as one calendar, under the identifier of its members' names, so that
    // all share its holiday edits.
    std::vector<Calendar> members = membersByName(*joint, id);
    JointId byName{joint->ruleWord, {}};
    for (const Calendar& member : members)
        byName.members.push_back(squeezed(member.name()));
    const std::string nameKey = byName.text();
    if (!registry.find(type, nameKey))
        registry.registerType(type, nameKey, joined(std::move(members), joint->ruleWord));
    if (nameKey != key)
        registry.registerType(type, key, Calendar(Ravlin::enumLookup<Calendar>(nameKey)));
    return Ravlin::enumLookup<Calendar>(key);
}

} // namespace ZantorAddin
