#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/markettable.hpp"

namespace Zantor {

using namespace Holidays;

namespace {

// clang-format off

constexpr HolidayRule czechRepublicRules[] = {
    newYearsDay,
    easterMonday,
    mayDay,
    fixed(8, May),                // Liberation Day
    fixed(5, July),               // SS. Cyril and Methodius
    fixed(6, July),               // Jan Hus Day
    fixed(28, September),         // Czech Statehood Day
    fixed(28, October),           // Independence Day
    fixed(17, November),          // Struggle for Freedom and Democracy Day
    christmasEve,
    christmas,
    boxingDay,
    fixed(2, January).in({2004}), // Exchange closed
    newYearsEve.in({2004}),       // Exchange closed
};
constexpr MarketTable czechRepublic[] = {{"Prague stock exchange", czechRepublicRules}};

constexpr HolidayRule hungaryRules[] = {
    newYearsDay,
    fixed(15, March),   // National Day
    easterMonday,
    mayDay,
    whitMonday,
    fixed(20, August),  // St. Stephen's Day
    fixed(23, October), // National Day
    allSaintsDay,
    christmas,
    boxingDay,
};
constexpr MarketTable hungary[] = {{"Hungary", hungaryRules}};

constexpr HolidayRule polandRules[] = {
    newYearsDay,
    epiphany.from(2011),
    easterMonday,
    mayDay,
    fixed(3, May),       // Constitution Day
    corpusChristi,
    assumption,
    allSaintsDay,
    fixed(11, November), // Independence Day
    christmas,
    boxingDay,
};
constexpr MarketTable poland[] = {{"Poland", polandRules}};

constexpr HolidayRule russiaRules[] = {
    days(1, 8, January),                        // New Year and Christmas
    fixed(23, February).moved(weekendToMonday), // Defender of the Fatherland Day
    fixed(8, March).moved(weekendToMonday),     // International Women's Day
    mayDay.moved(weekendToMonday),
    fixed(9, May).moved(weekendToMonday),       // Victory Day
    fixed(12, June).moved(weekendToMonday),     // Russia Day
    fixed(4, November).moved(weekendToMonday),  // Unity Day
};
constexpr MarketTable russia[] = {{"Russian settlement", russiaRules}};

constexpr HolidayRule slovakiaRules[] = {
    newYearsDay,
    epiphany,
    goodFriday,
    easterMonday,
    mayDay,
    fixed(8, May),                           // Liberation of the Republic
    fixed(5, July),                          // SS. Cyril and Methodius
    fixed(29, August),                       // Slovak National Uprising
    fixed(1, September),                     // Constitution Day
    fixed(15, September),                    // Our Lady of the Seven Sorrows
    allSaintsDay,
    fixed(17, November),                     // Freedom and Democracy Day
    christmasEve,
    christmas,
    boxingDay,
    days(24, 31, December).in({2004, 2005}), // Exchange closed
};
constexpr MarketTable slovakia[] = {{"Bratislava stock exchange", slovakiaRules}};

constexpr HolidayRule ukraineRules[] = {
    newYearsDay.moved(weekendToMonday),
    fixed(7, January).moved(weekendToMonday), // Orthodox Christmas
    fixed(8, March).moved(weekendToMonday),   // International Women's Day
    orthodoxEaster(1),                        // Easter Monday
    mayDay.moved(weekendToMonday),            // Workers' Solidarity Days
    fixed(2, May),
    fixed(9, May).moved(weekendToMonday),     // Victory Day
    orthodoxEaster(50),                       // Holy Trinity Day
    fixed(28, June),                          // Constitution Day
    fixed(24, August),                        // Independence Day
};
constexpr MarketTable ukraine[] = {{"Ukrainian stock exchange", ukraineRules}};

// clang-format on

} // namespace

CzechRepublic::CzechRepublic(Market) : Calendar(sharedCalendar<czechRepublic>()) {}
Hungary::Hungary() : Calendar(sharedCalendar<hungary>()) {}
Poland::Poland() : Calendar(sharedCalendar<poland>()) {}
Russia::Russia() : Calendar(sharedCalendar<russia>()) {}
Slovakia::Slovakia(Market) : Calendar(sharedCalendar<slovakia>()) {}
Ukraine::Ukraine(Market) : Calendar(sharedCalendar<ukraine>()) {}

} // namespace Zantor
