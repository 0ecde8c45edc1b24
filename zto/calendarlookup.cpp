#include "zto/calendarlookup.hpp"

#include "rv/enumerations.hpp"
#include "rv/exception.hpp"
#include "zt/time/calendars/jointcalendar.hpp"

#include <algorithm>

namespace ZantorAddin {

using Zantor::Calendar;

namespace {

/// A joint identifier in capitals and without blanks; its members sorted, a repeat dropped unless it is all there is.
struct JointId {
    std::string ruleWord;
    std::vector<std::string> members;

    std::string text() const { return ruleWord + '(' + Ravlin::concatenate(members, ",") + ')'; }
};

constexpr std::string_view joinHolidays = "JOINHOLIDAYS";
constexpr std::string_view joinBusinessDays = "JOINBUSINESSDAYS";

/// The last of at most four members takes all the rest, and so fails as an unknown calendar if there are more.
std::vector<std::string> splitMembers(std::string_view list) {
    constexpr std::size_t maxMembers = 4;
    std::vector<std::string> members;
    for (auto comma = list.find(','); comma != list.npos && members.size() + 1 < maxMembers; comma = list.find(',')) {
        members.emplace_back(list.substr(0, comma));
        list.remove_prefix(comma + 1);
    }
    members.emplace_back(list);
    return members;
}

/// In capitals and without blanks.
std::string squeezed(std::string_view id) {
    std::string text = Ravlin::upperCase(id);
    std::erase_if(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    return text;
}

std::optional<JointId> parseJointId(std::string_view id) {
    const std::string text = squeezed(id);
    const auto opening = text.find('(');
    if (opening == text.npos || text.back() != ')')
        return std::nullopt;

    JointId joint{text.substr(0, opening), splitMembers(text.substr(opening + 1, text.size() - opening - 2))};
    // A repeated member counts once, unless it is the only one: a joint calendar of two identifiers of one market,
    // such as "Canada" and "Canada::Settlement", answers the name "JoinHolidays(Canada, Canada)", taken back here.
    std::ranges::sort(joint.members);
    if (joint.members.front() != joint.members.back())
        joint.members.erase(std::unique(joint.members.begin(), joint.members.end()), joint.members.end());
    const bool hasRule = joint.ruleWord == joinHolidays || joint.ruleWord == joinBusinessDays;
    if (!hasRule || joint.members.size() < 2 || joint.members.front().empty())
        return std::nullopt;
    return joint;
}

/// The registered calendar whose identifier, without its blanks, is `member`: so "UK settlement", as a joint
/// calendar's name spells it, and "UKsettlement" both name one.
const Calendar& registeredMember(const std::string& member) {
    auto& registry = Ravlin::EnumTypeRegistry::instance();
    const std::string type = Ravlin::typeName<Calendar>();
    if (!registry.find(type, member))
        for (const std::string& id : registry.getTypeElements(type))
            if (squeezed(id) == member)
                return Ravlin::enumLookup<Calendar>(id);
    return Ravlin::enumLookup<Calendar>(member);
}

Calendar makeJointCalendar(const JointId& joint) {
    std::vector<Calendar> members;
    for (const std::string& member : joint.members)
        members.push_back(registeredMember(member));
    return Zantor::JointCalendar(std::move(members),
                                 joint.ruleWord == joinHolidays ? Zantor::JoinHolidays : Zantor::JoinBusinessDays);
}

} // namespace

Calendar lookUpCalendar(std::string_view id) {
    if (!Ravlin::CaseInsensitiveEqual()(id.substr(0, 4), "JOIN"))
        return Ravlin::enumLookup<Calendar>(id);

    const auto joint = parseJointId(id);
    if (!joint)
        Ravlin::fail("the string '", id, "' is not a valid joint calendar identifier");
    const std::string key = joint->text();
    auto& registry = Ravlin::EnumTypeRegistry::instance();
    if (!registry.find(Ravlin::typeName<Calendar>(), key))
        registry.registerType(Ravlin::typeName<Calendar>(), key, makeJointCalendar(*joint));
    return Ravlin::enumLookup<Calendar>(key);
}

} // namespace ZantorAddin
