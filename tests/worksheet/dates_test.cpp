#include "host/excel.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace Testing {
namespace {

struct Case {
    std::string function;
    std::vector<Value> arguments;
    Value expected; ///< Or, for a failure, part of its message.
};

class DateCells : public WorksheetTest {
protected:
    DateCells() { call("ztSettingsSetEvaluationDate", today); }

    void expectResults(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(callWith(c.function, c.arguments), c.expected) << c.function << " " << row(c.arguments);
    }

    void expectFailures(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_CELL_FAILS(callWith(c.function, c.arguments), c.expected.text()) << c.function;
    }

    const int today = serial(2010, 3, 1); // A Monday.
};

TEST_F(DateCells, DatesAndPeriods) {
    expectResults({
        {"ztDateMinDate", {}, 367},
        {"ztDateMaxDate", {}, 109574},
        {"ztDateIsLeap",
         {row({1904, 2000, 2100, 2196, 1900, 2200, 1899, 2201})},
         row({true, true, false, true, true, false, Error::Num, Error::Num})},
        {"ztDateEndOfMonth", {"1M;Z1"}, column({serial(2010, 4, 30), serial(2011, 12, 31)})},
        {"ztDateIsEndOfMonth", {column({today - 0.5, today})}, column({true, false})},
        {"ztDateNextWeekday", {today, "fri"}, today + 4},
        {"ztDateNthWeekday", {4, "Thursday", "3", 1998}, serial(1998, 3, 26)},
        {"ztPeriodEquivalent", {"1Y-1M"}, "11M"},
        {"ztPeriodLessThan", {"1Y", "13M"}, true},
        {"ztPeriodFromFrequency", {"semiannual"}, "6M"},
        {"ztFrequencyFromPeriod", {row({"12M", "7D", "0D"})}, row({"Annual", "Unknown frequency", "No-Frequency"})},
    });
    expectFailures({
        {"ztDateEndOfMonth", {row({today, blank})}, "Date"},
        {"ztDateEndOfMonth", {4294967296.0 + 40000}, "Date's serial number (4295007296) outside allowed range"},
        {"ztDateEndOfMonth", {"nan"}, "argument 'Date': not a number"},
        {"ztDateNthWeekday",
         {6, "Mon", "May", 2010},
         "argument 'Nth': 6 is not an ordinal number of a weekday in a month"},
        {"ztDateNthWeekday", {-1, "Mon", "May", 2010}, "'Nth': negative value (-1) not allowed"},
        {"ztPeriodLessThan", {"1M", "30D"}, "undecidable comparison between 1M and 4W2D"},
        // A period, or a date given as one.
        {"ztPeriodEquivalent", {"5YY"}, "'5YY' is no period: its unit 'Y' follows no number"},
        {"ztDateEndOfMonth", {"5YY"}, "'5YY' is no period"},
    });
}

TEST_F(DateCells, ImmAndEcbDates) {
    const int ecbMarch = serial(2010, 3, 10);
    const int immMarch = serial(2010, 3, 17);
    const int immApril = serial(2010, 4, 21);
    expectResults({
        {"ztIMMIsIMMdate", {row({immMarch, immApril})}, row({true, false})},
        {"ztIMMIsIMMcode", {row({"F6", "H66"}), false}, row({true, false})},
        {"ztIMMcode", {row({immApril, today})}, row({"J0", Error::Num})},
        {"ztIMMdate", {"H6", serial(2006, 4, 1)}, serial(2016, 3, 16)},
        {"ztIMMNextDate", {immMarch, false}, immApril},
        {"ztIMMNextCode", {immMarch}, "M0"},
        {"ztIMMNextDates", {omitted, row({true, false})}, column({immMarch, immApril})},
        {"ztIMMNextCodes", {serial(2006, 1, 1), row({true, true, false})}, column({"H6", "M6", "N6"})},
        {"ztECBIsECBcode", {"mar10"}, true},
        {"ztECBIsECBdate", {row({ecbMarch, today})}, row({true, false})},
        {"ztECBcode", {ecbMarch}, "MAR10"},
        {"ztECBdate", {"MAR10"}, ecbMarch},
        {"ztECBdate2", {"March", 2010}, ecbMarch},
        {"ztECBNextDate", {}, ecbMarch},
        {"ztECBNextDate2", {"MAR10"}, serial(2010, 4, 14)},
        {"ztECBNextCode", {ecbMarch}, "APR10"},
        {"ztECBNextCode2", {"DEC09"}, "JAN10"},
        {"ztECBAddDate", {serial(2014, 1, 15)}, true},
        {"ztECBRemoveDate", {serial(2013, 12, 11)}, true},
        {"ztECBNextDates", {serial(2013, 11, 1)}, column({serial(2013, 11, 13), serial(2014, 1, 15)})},
    });
    EXPECT_EQ(call("ztECBKnownDates").numbers().size(), 108u);
    // Past the last known ECB date nothing is known: a date there is refused by its argument, in its own cell of a
    // range.
    const int beyond = serial(2020, 1, 1);
    EXPECT_EQ(call("ztECBIsECBdate", row({ecbMarch, beyond})), row({true, Error::Num}));
    EXPECT_CELL_FAILS(call("ztECBcode", beyond), "argument 'ECBdate': January 1st, 2020 is after the last known ECB "
                                                 "date, January 15th, 2014");
    EXPECT_CELL_FAILS(call("ztECBNextDate", serial(2014, 1, 15)), "argument 'Date': January 15th, 2014 is not before");
    EXPECT_EQ(call("ztECBNextDate", serial(2014, 1, 14)), serial(2014, 1, 15));
    // Nor is anything known before the first known ECB date: a month there, a code's month or a date is refused by
    // its argument in the same words, where the first date used to answer for them. A search may start on the day
    // before the first date, as nothing lies between the two.
    const int first = serial(2005, 1, 19);
    const std::string before =
        " is before the first known ECB date, January 19th, 2005: ECB dates before it are unknown";
    expectResults({
        {"ztECBdate2", {"January", 2005}, first},
        {"ztECBdate", {"JAN05", serial(2010, 1, 1)}, first},
        {"ztECBNextDate", {first - 1}, first},
        {"ztECBNextCode", {first - 1}, "JAN05"},
        {"ztECBIsECBdate", {row({first, first + 1})}, row({true, false})},
    });
    expectFailures({
        {"ztECBdate2", {"January", 1901}, "argument 'Year': January 1901" + before},
        {"ztECBdate2", {"March", 1950}, "argument 'Year': March 1950" + before},
        {"ztECBdate2", {"December", 2004}, "argument 'Year': December 2004" + before},
        // A code whose month no century places among the known dates is the code's to blame, whatever the RefDate.
        {"ztECBdate", {"MAR50", serial(1901, 1, 1)}, "argument 'ECBcode': March 1950" + before},
        {"ztECBdate", {"JAN00", serial(1950, 1, 1)}, "argument 'ECBcode': January 1900" + before},
        {"ztECBdate", {"JAN00", serial(2150, 1, 1)}, "argument 'ECBcode': January 2100 is after the last known"},
        // One that another century places there is refused at the RefDate, on either side of the known dates.
        {"ztECBdate", {"MAR10", serial(1950, 1, 1)}, "argument 'RefDate': no answer at January 1st, 1950: March 1910"},
        {"ztECBdate", {"MAR10", serial(2100, 1, 1)}, "argument 'RefDate': no answer at January 1st, 2100: March 2110"},
        {"ztECBNextDate2", {"DEC04"}, "argument 'Code': December 2004" + before},
        // Without a RefDate the evaluation date places the code in its century, and the code is what was given.
        {"ztECBdate", {"DEC04"}, "argument 'ECBcode': December 2004" + before},
        {"ztECBcode", {first - 1}, "argument 'ECBdate': January 18th, 2005" + before},
        {"ztECBNextDate", {first - 2}, "argument 'Date': January 17th, 2005" + before},
        {"ztECBNextDates", {first - 2}, "argument 'Date': January 17th, 2005" + before},
        {"ztECBNextCode", {first - 2}, "argument 'RefDate': January 17th, 2005" + before},
        // Past the last, a month is refused as a date is.
        {"ztECBdate2",
         {"February", 2014},
         "argument 'Month': February 2014 is after the last known ECB date, January "
         "15th, 2014: ECB dates after it are unknown"},
        {"ztECBdate2", {"January", 2015}, "argument 'Year': January 2015 is after the last known ECB date"},
    });
    EXPECT_EQ(call("ztECBIsECBdate", row({first - 1, first})), row({Error::Num, true}));
    // So is a swap that starts on the first ECB date after an evaluation date before them, where it started in 2005.
    const std::string eonia = create("ztEonia", "eonia");
    call("ztSettingsSetEvaluationDate", serial(2000, 1, 1));
    EXPECT_CELL_FAILS(call("ztMakeDatedOIS", "ois", omitted, omitted, eonia, 0.01),
                      "StartDate is omitted, and stands for the first ECB date after the evaluation date: ECB dates "
                      "before January 19th, 2005 are unknown");
    call("ztSettingsSetEvaluationDate", today);
    // Where the year is that of the first known date, the month is the one to blame.
    ASSERT_EQ(call("ztECBRemoveDate", first), true);
    EXPECT_CELL_FAILS(call("ztECBdate2", "January", 2005), "argument 'Month': January 2005 is before the first known "
                                                           "ECB date, February 8th, 2005");
    ASSERT_EQ(call("ztECBAddDate", first), true);
    // A date added before the first makes the span from it known.
    const int firstDay = serial(1901, 1, 1);
    ASSERT_EQ(call("ztECBAddDate", firstDay), true);
    EXPECT_EQ(call("ztECBIsECBdate", row({firstDay, firstDay + 1})), row({true, false}));
    EXPECT_EQ(call("ztECBdate2", "January", 1901), firstDay);
    EXPECT_EQ(call("ztECBcode", firstDay), "JAN01");
    EXPECT_EQ(call("ztECBNextDate", firstDay), first);
    ASSERT_EQ(call("ztECBRemoveDate", firstDay), true);

    // The next code is the code of the next known date, as the next date is: a year may hold fewer than twelve
    // maintenance periods, and a code past the known dates has no next one.
    expectFailures({
        {"ztECBNextCode2",
         {"JAN15"},
         "argument 'Code': January 2015 is after the last known ECB date, January 15th, "
         "2014: ECB dates after it are unknown"},
        {"ztECBNextCode2", {"JAN14"}, "argument 'Code': ECB dates after January 15th, 2014 are unknown"},
        {"ztECBNextCode2", {"DEC99"}, "argument 'Code': December 2099 is after the last known ECB date"},
        {"ztECBNextCode2", {"DEC04"}, "argument 'Code': December 2004" + before},
    });
    const int jan15 = serial(2015, 1, 28), mar15 = serial(2015, 3, 11), apr15 = serial(2015, 4, 22);
    for (const int date : {jan15, mar15, apr15})
        ASSERT_EQ(call("ztECBAddDate", date), true);
    expectResults({
        {"ztECBNextCode2", {"JAN15"}, "MAR15"},
        {"ztECBNextDate2", {"JAN15"}, mar15},
        {"ztECBNextCode", {jan15}, "MAR15"},
        {"ztECBNextCode2", {"mar15"}, "APR15"},
        {"ztECBNextCode2", {"JAN14"}, "JAN15"},
        // A month without a maintenance period stands for the next one, as ztECBdate has it.
        {"ztECBdate", {"FEB15"}, mar15},
        {"ztECBNextCode2", {"FEB15"}, "APR15"},
        {"ztECBNextCode2", {"DEC09"}, "JAN10"},
    });
    EXPECT_CELL_FAILS(call("ztECBNextCode2", "APR15"), "argument 'Code': ECB dates after April 22nd, 2015 are unknown");
    for (const int date : {jan15, mar15, apr15})
        ASSERT_EQ(call("ztECBRemoveDate", date), true);

    // Without flags, as the help's default of forty TRUE flags says: the third Wednesdays of the next forty quarters.
    std::vector<double> quarters;
    for (int quarter = 0; quarter < 40; ++quarter) {
        const int first = serial(2006 + quarter / 4, 3 + 3 * (quarter % 4), 1);
        quarters.push_back(first + (3 - (first - 1) % 7 + 7) % 7 + 14); // serial 1 is a Sunday
    }
    EXPECT_CELLS_NEAR(call("ztIMMNextDates", serial(2006, 1, 1)), quarters, 0);
    EXPECT_EQ(call("ztIMMNextCodes", serial(2006, 1, 1)).texts().back(), "Z5");
}

TEST_F(DateCells, CalendarsAndDayCounters) {
    const int goodFriday = serial(2010, 4, 2);
    const int endOfFebruary = serial(2010, 2, 26);
    expectResults({
        {"ztCalendarName", {"gbp"}, "London stock exchange"},
        {"ztCalendarIsBusinessDay", {"EUR", row({today, goodFriday})}, row({true, false})},
        {"ztCalendarIsHoliday", {"EUR", goodFriday}, true},
        {"ztCalendarIsEndOfMonth", {"EUR", endOfFebruary}, true},
        {"ztCalendarEndOfMonth", {"EUR", serial(2010, 2, 3)}, endOfFebruary},
        {"ztCalendarAdjust", {"EUR", goodFriday}, goodFriday + 4},
        {"ztCalendarAdjust", {"EUR", goodFriday, "P"}, goodFriday - 1},
        {"ztCalendarAdvance", {"EUR", today, row({"14D", "2W"})}, row({today + 18, today + 14})},
        {"ztCalendarAdvance", {"EUR", endOfFebruary, "1M", "MF", true}, serial(2010, 3, 31)},
        {"ztCalendarBusinessDaysBetween", {"EUR", row({today, today + 14}), today + 7}, row({4, -4})},
        {"ztCalendarBusinessDaysBetween", {"EUR", today, today + 5, true, false}, 5},
        {"ztCalendarHolidayList", {"EUR", today, goodFriday + 9}, column({goodFriday, goodFriday + 3})},
        {"ztCalendarHolidayList", {"EUR", today, today + 7, true}, column({today + 5, today + 6})},
        {"ztCalendarHolidayList", {"EUR", today, today + 7}, Error::NA},
        {"ztDayCounterName", {"Actual/365"}, "Actual/Actual (ISDA)"},
        {"ztDayCounterName", {"Business252"}, "Business/252(Brazil)"},
        {"ztDayCounterDayCount", {"30E/360", today, column({"1M", "1Y"})}, column({30, 360})},
        {"ztDayCounterYearFraction", {"Actual/Actual (Bond)", today, today + 46, today - 9, today + 175}, 0.125},
    });
    expectFailures({
        {"ztCalendarName", {"Atlantis"}, "argument 'calendar': 'Atlantis' is not among the texts of Calendar"},
        // No text names the empty calendar or day counter, which would fail at first use.
        {"ztCalendarName", {"NoCalendar"}, "'NoCalendar' is not among the texts of Calendar"},
        {"ztCalendarIsBusinessDay", {"Calendar", today}, "'Calendar' is not among the texts of Calendar"},
        {"ztDayCounterName", {"NoDayCounter"}, "'NoDayCounter' is not among the texts of DayCounter"},
        {"ztDayCounterYearFraction",
         {"DayCounter", today, today + 1},
         "'DayCounter' is not among the texts of DayCounter"},
    });
}

// The texts that help texts name for a frequency, a convention and a day counter mean what they name.
TEST_F(DateCells, TheTextsThatTheHelpsNameAreTaken) {
    const int lastOfMay = serial(2014, 5, 31); // A Saturday.
    expectResults({
        {"ztPeriodFromFrequency", {"Every4Month"}, "4M"},
        {"ztPeriodFromFrequency", {"EveryFourthMonth"}, "4M"},
        {"ztCalendarAdjust", {"TARGET", lastOfMay, "ModifiedFollowing"}, lastOfMay - 1},
        {"ztCalendarAdjust", {"TARGET", lastOfMay, "Following"}, lastOfMay + 2},
        {"ztDayCounterName", {"30/360::BondBasis"}, "30/360 (Bond Basis)"},
    });
}

TEST_F(DateCells, EveryMarketIsRegisteredUnderItsOwnName) {
    const Value ids = call("rvEnumeratedType", "class Zantor::Calendar");
    ASSERT_EQ(ids.rows(), 85u);
    for (std::size_t i = 0; i < ids.rows(); ++i) {
        const std::string id = ids.at(i, 0).text();
        if (id == "Calendar" || id == "NoCalendar")
            continue;
        const Value name = call("ztCalendarName", id);
        EXPECT_EQ(call("ztCalendarName", name), name) << id;
        EXPECT_GT(call("ztCalendarBusinessDaysBetween", id, today, today + 365).number(), 235) << id;
    }
    // With "30/360::BondBasis", as a help names one.
    EXPECT_EQ(call("rvEnumeratedType", "class Zantor::DayCounter").rows(), 40u);
}

// What a name function answers is taken back, whatever registered identifier gave it: a joint calendar's name
// spells its members with their blanks, and a day counter's name need not be one of its identifiers.
TEST_F(DateCells, EveryNameThatTheAddinAnswersIsTakenBack) {
    const Value dayCounters = call("rvEnumeratedType", "class Zantor::DayCounter");
    for (std::size_t i = 0; i < dayCounters.rows(); ++i) {
        const std::string id = dayCounters.at(i, 0).text();
        if (id == "DayCounter" || id == "NoDayCounter")
            continue;
        const Value name = call("ztDayCounterName", id);
        EXPECT_EQ(call("ztDayCounterName", name), name) << id;
        EXPECT_EQ(call("ztDayCounterYearFraction", name, today, today + 400),
                  call("ztDayCounterYearFraction", id, today, today + 400))
            << id;
    }

    const Value calendars = call("rvEnumeratedType", "class Zantor::Calendar");
    for (std::size_t i = 0; i + 1 < calendars.rows(); ++i) {
        const std::string first = calendars.at(i, 0).text(), second = calendars.at(i + 1, 0).text();
        if (first.find("Calendar") != std::string::npos || second.find("Calendar") != std::string::npos)
            continue;
        const std::string joint = "JoinHolidays(" + first + ", " + second + ")";
        const Value name = call("ztCalendarName", joint);
        EXPECT_EQ(call("ztCalendarName", name), name) << joint;
        EXPECT_EQ(call("ztCalendarName", "JoinHolidays(" + second + ", " + first + ")"), name) << joint;
        // The joint calendar is closed on every day that either member is closed.
        const Value days = row({today, today + 31, today + 45, today + 58, today + 300});
        const std::vector<bool> open = call("ztCalendarIsBusinessDay", name, days).booleans();
        const std::vector<bool> firstOpen = call("ztCalendarIsBusinessDay", first, days).booleans();
        const std::vector<bool> secondOpen = call("ztCalendarIsBusinessDay", second, days).booleans();
        for (std::size_t day = 0; day < open.size(); ++day)
            EXPECT_EQ(open[day], firstOpen[day] && secondOpen[day]) << joint << " on day " << day;
    }
    expectResults({
        {"ztCalendarName", {"JoinHolidays(TARGET, UK settlement)"}, "JoinHolidays(TARGET, UK settlement)"},
        {"ztCalendarName",
         {"joinbusinessdays(UKsettlement,New York stock exchange)"},
         "JoinBusinessDays(New York stock exchange, UK settlement)"},
        {"ztCalendarName", {"JoinHolidays(EUR,eur)"}, "JoinHolidays(TARGET, TARGET)"},
        {"ztCalendarName", {"JoinHolidays(Canada, Canada)"}, "JoinHolidays(Canada, Canada)"},
        {"ztDayCounterName", {"Actual/365 (NL)"}, "Actual/365 (NL)"},
        {"ztDayCounterName", {"business/252(brazil)"}, "Business/252(Brazil)"},
    });
    expectFailures({
        {"ztDayCounterName",
         {"Actual/365 NL"},
         "argument 'daycounter': 'Actual/365 NL' is not among the texts of DayCounter"},
    });
}

TEST_F(DateCells, JointIdentifiersNameOneCalendarWhateverTheirSpelling) {
    const char* joint = "JoinHolidays(TARGET, UnitedStates::Settlement)";
    expectResults({
        {"ztCalendarName",
         {"joinbusinessdays(Japan,GBP,EUR,GBP)"},
         "JoinBusinessDays(Japan, London stock exchange, TARGET)"},
        {"ztCalendarAddHoliday", {"joinholidays( unitedstates::settlement ,target )", today}, true},
        {"ztCalendarAddHoliday", {"EUR", today + 1}, true},
        {"ztCalendarIsHoliday", {joint, row({today, today + 1, today + 2})}, row({true, true, false})},
        {"ztCalendarIsHoliday", {"TARGET", today}, false},
        {"ztCalendarRemoveHoliday", {"TARGET", today + 1}, true},
        {"ztCalendarIsHoliday", {joint, today + 1}, false},
        {"ztCalendarAddHoliday", {"Null", today}, true},
        {"ztCalendarIsHoliday", {"NullCalendar", today}, false},
        // One rule, alone or joined: an identifier with or without its blanks.
        {"ztCalendarName", {"UKSETTLEMENT"}, "UK settlement"},
        {"ztCalendarName", {"JoinHolidays(TARGET, UKSETTLEMENT)"}, "JoinHolidays(TARGET, UK settlement)"},
        {"ztCalendarName", {"newyorkstockexchange"}, "New York stock exchange"},
    });
    expectFailures({
        {"ztCalendarName", {"JoinHolidays(eur)"}, "'JoinHolidays(eur)' is not a valid joint calendar"},
        {"ztCalendarName", {"Joint calendar"}, "is not a valid joint calendar identifier"},
        {"ztCalendarName",
         {"JoinHolidays(EUR,US settle)"},
         "argument 'calendar': 'USSETTLE' is not among the texts of Calendar"},
        {"ztCalendarName", {"US settle"}, "argument 'calendar': 'US settle' is not among the texts of Calendar"},
        {"ztCalendarName",
         {"JoinHolidays(EUR,GBP,TSX,Japan,China)"},
         "the joint calendar 'JoinHolidays(EUR,GBP,TSX,Japan,China)' joins 5 calendars, and at most 4 can be joined"},
        {"ztCalendarName", {"JoinHolidays(EUR,JoinHolidays(GBP)"}, "is not a valid joint calendar identifier"},
    });
}

// A joint calendar names its members by their names, in their order, each market once; so every spelling of the same
// members names one calendar, with one name and one set of holiday edits, and a member may itself be joint.
TEST_F(DateCells, AJointCalendarHasOneNameWhicheverSpellingOrOrderBuiltIt) {
    const struct {
        std::vector<const char*> spellings;
        const char* name;
    } cases[] = {
        {{"JoinHolidays(Tadawul, CzechRepublic::PSE, NewZealand)",
          "JoinHolidays(Prague stock exchange, New Zealand, Tadawul)",
          "JOINHOLIDAYS(newzealand,saudiarabia::tadawul,praguestockexchange)"},
         "JoinHolidays(New Zealand, Prague stock exchange, Tadawul)"},
        // Five identifiers of four markets.
        {{"JoinHolidays(GBP, LONDON, Japan, EUR, India::NSE)",
          "JoinHolidays(National Stock Exchange of India, UnitedKingdom::Exchange, TARGET, Japan)"},
         "JoinHolidays(Japan, London stock exchange, National Stock Exchange of India, TARGET)"},
        // A joint member, by its identifier or by its name.
        {{"JoinHolidays(JoinHolidays(UK settlement, EUR, Japan), China, EUR, India::NSE)",
          "JoinHolidays(EUR, Shanghai stock exchange, JoinHolidays(Japan, TARGET, UnitedKingdom::Settlement), "
          "National Stock Exchange of India)"},
         "JoinHolidays(JoinHolidays(Japan, TARGET, UK settlement), National Stock Exchange of India, "
         "Shanghai stock exchange, TARGET)"},
        {{"JoinBusinessDays(US settlement, JoinHolidays(EUR, GBP))",
          "joinbusinessdays(joinholidays(londonstockexchange,target),unitedstates::settlement)"},
         "JoinBusinessDays(JoinHolidays(London stock exchange, TARGET), US settlement)"},
    };
    const Value days = row({today, today + 31, today + 45, today + 58, today + 300});
    for (const auto& c : cases) {
        for (const char* spelling : c.spellings)
            EXPECT_EQ(call("ztCalendarName", spelling), c.name) << spelling;
        EXPECT_EQ(call("ztCalendarName", c.name), c.name);
        EXPECT_EQ(call("ztCalendarIsBusinessDay", c.name, days), call("ztCalendarIsBusinessDay", c.spellings[0], days))
            << c.name;
        EXPECT_EQ(call("ztCalendarAddHoliday", c.spellings.back(), today + 1), true) << c.name;
        for (const char* spelling : c.spellings)
            EXPECT_EQ(call("ztCalendarIsHoliday", spelling, today + 1), true) << spelling;
        EXPECT_EQ(call("ztCalendarRemoveHoliday", c.name, today + 1), true) << c.name;
    }

    // Each is closed on every day that one of its members is closed.
    const auto open = [&](const char* calendar) { return call("ztCalendarIsBusinessDay", calendar, days).booleans(); };
    const std::vector<bool> joint = open(cases[2].name);
    const std::vector<std::vector<bool>> members = {open("UK settlement"), open("TARGET"), open("Japan"), open("China"),
                                                    open("India::NSE")};
    for (std::size_t day = 0; day < joint.size(); ++day)
        EXPECT_EQ(joint[day], std::ranges::all_of(members, [day](const auto& member) { return member[day]; }))
            << "day " << day;
}

TEST_F(DateCells, SchedulesReportTheirDatesAndTerms) {
    const int first = serial(2010, 4, 30), nextToLast = serial(2011, 4, 29), end = serial(2011, 7, 31);
    create("ztSchedule", "s", today, end, "6M", "TARGET", "MF", "Unadjusted", "Forward", true, first, nextToLast);
    create("ztSchedule", "defaults", omitted, end, "12M");
    // Without an effective date a backward schedule starts on the last of its dates not after the evaluation date, and
    // a forward one has nowhere to start.
    EXPECT_EQ(call("ztScheduleDates", "defaults").at(0), serial(2009, 7, 31));
    EXPECT_CELL_FAILS(call("ztSchedule", "forward", omitted, end, "12M", omitted, omitted, omitted, "Forward"),
                      "EffectiveDate is omitted: it is found only under the Backward GenRule");
    // Over long spans too: ten and thirty years and a few days ahead, the anniversary a few days after 1 March 2010
    // is past the evaluation date, and the one a year before it is the start.
    for (const auto& [termination, start] : {std::pair{serial(2020, 3, 1), today},
                                             {serial(2020, 3, 2), serial(2009, 3, 2)},
                                             {serial(2040, 3, 20), serial(2009, 3, 20)}}) {
        const std::string id = create("ztSchedule", "long" + std::to_string(termination), omitted, termination, "12M");
        EXPECT_EQ(call("ztScheduleDates", id).at(0), start) << termination;
    }
    EXPECT_CELL_FAILS(call("ztSchedule", "past", omitted, today, "12M"),
                      "EffectiveDate is omitted: it is found only under the Backward GenRule");
    // A year of 366 days back from 1 March 2012 counts as two.
    call("ztSettingsSetEvaluationDate", serial(2011, 3, 1));
    EXPECT_EQ(call("ztScheduleDates", create("ztSchedule", "leap", omitted, serial(2012, 3, 1), "12M")).at(0),
              serial(2010, 3, 1));
    call("ztSettingsSetEvaluationDate", today);
    create("ztScheduleFromDateVector", "listed", row({today, end}));
    create("ztScheduleFromDateVector", "empty");
    expectResults({
        {"ztScheduleDates", {"s"}, column({serial(2010, 3, 31), first, serial(2010, 10, 29), nextToLast, end})},
        {"ztScheduleSize", {"s"}, 5},
        {"ztScheduleEndDate", {"s"}, end},
        {"ztScheduleNextDate", {"s", first}, first},
        {"ztSchedulePreviousDate", {"s", end}, nextToLast},
        {"ztScheduleIsRegular", {"s"}, false},
        {"ztScheduleIsRegular", {"s", 2}, true},
        {"ztScheduleBDC", {"s"}, "Modified Following"},
        {"ztScheduleTerminationDateBDC", {"s"}, "Unadjusted"},
        {"ztScheduleRule", {"s"}, "Forward"},
        {"ztScheduleEndOfMonth", {"s"}, true},
        {"ztScheduleStartDate", {"defaults"}, serial(2009, 7, 31)},
        {"ztScheduleTenor", {"defaults"}, "1Y"},
        {"ztScheduleCalendar", {"defaults"}, "Null"},
        {"ztScheduleDates", {"listed"}, column({today, end})},
        {"ztScheduleEmpty", {"empty"}, true},
    });
    expectFailures({
        {"ztSchedule",
         {"cds", today, end, "3M", omitted, omitted, omitted, "CDS"},
         "argument 'GenRule': 'CDS' is not among the texts of DateGeneration Rule"},
        // The third Wednesday of March 2010 is the 17th.
        {"ztSchedule",
         {"imm", today, end, "3M", omitted, omitted, omitted, "ThirdWednesday", false, serial(2010, 3, 16)},
         "argument 'FirstDate': March 16th, 2010 is not an IMM date, which the ThirdWednesday GenRule needs"},
        {"ztSchedule",
         {"imm", today, end, "3M", omitted, omitted, omitted, "ThirdWednesday", false, omitted, serial(2011, 6, 16)},
         "argument 'NextToLastDate': June 16th, 2011 is not an IMM date, which the ThirdWednesday GenRule needs"},
        {"ztScheduleIsRegular", {"s", 5}, "argument 'Index': 5 is no period of the schedule, which has periods 1 to 4"},
        {"ztScheduleIsRegular", {"s", -1}, "'Index': negative value (-1) not allowed"},
        {"ztScheduleRule",
         {"listed"},
         "argument 'ObjectId': the schedule was made from a list of dates, and has no date generation rule"},
        {"ztScheduleEndDate", {"empty"}, "empty schedule"},
        // Nothing precedes the first date, nor follows the last.
        {"ztSchedulePreviousDate", {"s"}, "argument 'RefDate': no date answers March 1st, 2010"},
        {"ztSchedulePreviousDate", {"s", serial(2010, 3, 31)}, "argument 'RefDate': no date answers"},
        {"ztScheduleNextDate", {"s", end + 1}, "it lies beyond the dates of the object"},
    });
}

// A schedule of listed dates takes them as a curve takes its dates: in order, each once, so that its periods are the
// spans between them, in a cell and in a file. A leg, a bond or a swap on it is refused by the schedule's name, since
// a list holds no tenor by which to tell a stub.
TEST_F(DateCells, AListedScheduleTakesItsDatesInOrderEachOnce) {
    const int march = serial(2014, 3, 17), september = serial(2014, 9, 17), nextMarch = serial(2015, 3, 17);
    const std::string dates = "argument 'EffectiveDate': ";
    expectFailures({
        {"ztScheduleFromDateVector",
         {"s", column({march, nextMarch, september})},
         dates + "September 17th, 2014 in element 3 is not after March 17th, 2015 in element 2: the values must "
                 "increase"},
        {"ztScheduleFromDateVector",
         {"s", column({march, september, september})},
         dates + "September 17th, 2014 in element 3 is not after September 17th, 2014 in element 2"},
        {"ztScheduleFromDateVector",
         {"s", row({nextMarch, march})},
         dates + "March 17th, 2014 in element 2 is not after March 17th, 2015 in element 1"},
    });
    create("ztScheduleFromDateVector", "one", march);
    create("ztScheduleFromDateVector", "s", column({march, september, nextMarch}));
    expectResults({
        {"ztScheduleNextDate", {"s", serial(2014, 6, 10)}, september},
        {"ztSchedulePreviousDate", {"s", serial(2014, 12, 27)}, september},
        {"ztScheduleEndDate", {"s"}, nextMarch},
        {"ztScheduleSize", {"one"}, 1},
    });

    run(R"s(euribor = ztEuribor("euribor", "6M")
            eonia = ztEonia("eonia")
            generated = ztSchedule("generated", 41715, 42080, "6M")
            bond = ztFixedRateBond("bond", "bond", "EUR", 2, 100, generated, 0.02, "Actual/360", , , , "TARGET"))s");
    const std::string noTenor = "the schedule was made from a list of dates, and has no tenor by which to tell its "
                                "regular periods from its stubs: give one that ztSchedule makes";
    // Each with the schedule in the place of its argument.
    const struct {
        const char* function;
        std::vector<Value> arguments;
        std::size_t place;
        const char* argument;
    } takers[] = {
        {"ztFixedRateLeg", {"l", omitted, 100, "", 0.02, "Actual/360"}, 3, "ScheduleID"},
        {"ztIborLeg",
         {"i", omitted, 100, "", omitted, omitted, "Actual/360", omitted, omitted, "euribor"},
         3,
         "ScheduleID"},
        {"ztFixedRateBond",
         {"b", "b", "EUR", 2, 100, "", 0.02, "Actual/360", omitted, omitted, omitted, "TARGET"},
         5,
         "ScheduleID"},
        {"ztVanillaSwap",
         {"w", "Payer", 100, "", 0.02, "Actual/360", "generated", "euribor", 0, "Actual/360"},
         3,
         "FixSchedule"},
        {"ztAssetSwap", {"a", true, "bond", 100, "euribor", 0, "", "Actual/360"}, 6, "FloatingLegSchedule"},
        {"ztCreditDefaultSwap", {"c", "Buyer", 100, 0, 0.01, "", "Following", "Actual/360"}, 5, "PremiumSchedule"},
        {"ztOvernightIndexedSwap", {"o", "Payer", 100, "", 0.01, "Actual/360", "eonia"}, 3, "Schedule"},
    };
    for (const auto& [function, arguments, place, argument] : takers) {
        std::vector<Value> given = arguments;
        given[place] = "s";
        EXPECT_CELL_FAILS(callWith(function, given), std::string("argument '") + argument + "': " + noTenor);
        given[place] = "generated";
        EXPECT_FALSE(callWith(function, given).failed()) << function << " " << callWith(function, given);
    }

    // The file as saved loads; with two dates swapped in it, it is refused as the cell is.
    const ScratchFolder folder;
    ASSERT_EQ(call("rvObjectSave", "s", folder.file("s.xml")), 1);
    EXPECT_EQ(call("rvObjectLoad", folder.path(), "s\\.xml", false, true), "s");
    std::string xml = folder.contents("s.xml");
    const std::string second = "<value>" + std::to_string(september) + "</value>";
    const std::string third = "<value>" + std::to_string(nextMarch) + "</value>";
    ASSERT_LT(xml.find(second), xml.find(third)) << xml;
    xml.replace(xml.find(third), third.size(), second);
    xml.replace(xml.find(second), second.size(), third);
    folder.write("swapped.xml", xml);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "swapped\\.xml", false, true),
                      "object 's': " + dates + "September 17th, 2014 in element 3 is not after March 17th, 2015");
    EXPECT_EQ(call("ztScheduleEndDate", "s"), nextMarch);
}

TEST_F(DateCells, DatesNearTheEdgesOfTheRangeAreOrdinary) {
    const int lastDay = serial(2199, 12, 31);
    std::vector<Value> fifteenths;
    for (int year = 2190; year <= 2199; ++year)
        fifteenths.push_back(serial(year, 1, 15));
    fifteenths.push_back(serial(2199, 6, 15));
    // A step that would leave the range lies past the end, in either direction.
    create("ztSchedule", "late", serial(2190, 1, 15), serial(2199, 6, 15), "1Y", omitted, omitted, omitted, "Forward");
    create("ztSchedule", "back", today, today + 365, "200Y");
    create("ztSchedule", "ahead", today, today + 365, "200Y", omitted, omitted, omitted, "Forward");
    create("ztSchedule", "early", serial(1901, 1, 10), serial(1901, 3, 15), "2M");
    expectResults({
        {"ztScheduleDates", {"late"}, Value::array(fifteenths, 1)},
        {"ztScheduleDates", {"back"}, column({today, today + 365})},
        {"ztScheduleDates", {"ahead"}, column({today, today + 365})},
        {"ztScheduleDates", {"early"}, column({serial(1901, 1, 10), serial(1901, 1, 15), serial(1901, 3, 15)})},
        {"ztScheduleIsRegular", {"ahead", 1}, false},
        {"ztCalendarIsEndOfMonth", {"TARGET", row({lastDay, lastDay - 1})}, row({true, false})},
        {"ztCalendarEndOfMonth", {"TARGET", lastDay - 20}, lastDay},
        {"ztDateEndOfMonth", {lastDay}, lastDay},
        {"ztDateIsEndOfMonth", {serial(1901, 1, 1)}, false},
    });
    expectFailures({
        {"ztDateEndOfMonth", {-0.5}, "Date's serial number (0) outside allowed range"},
        {"ztDateEndOfMonth", {lastDay + 1}, "Date's serial number (109575) outside allowed range"},
    });
}

// A period that fits the span of dates may still move the date that it is added to out of it, a date that the cell
// may not hold, such as the evaluation date or a spot date. Wherever the date is moved, in a constructor, a question,
// an element of a list or a looped cell, the refusal names the argument, the date and the bound passed.
TEST_F(DateCells, APeriodThatMovesADatePastTheSpanIsRefusedByName) {
    run(R"(curve = ztFlatForward("curve", 0, "TARGET", 0.02)
           euribor = ztEuribor("euribor", "6M", curve))");
    const std::string past = " reaches past the last date, December 31st, 2199";
    expectFailures({
        {"ztCalendarAdvance", {"TARGET", today, "298Y"}, "argument 'Period': 298Y from March 1st, 2010" + past},
        {"ztCalendarAdvance",
         {"TARGET", today, "-110Y"},
         "argument 'Period': -110Y from March 1st, 2010 reaches before the first date, January 1st, 1901"},
        {"ztCalendarAdvance",
         {"TARGET", "298Y", "1D"},
         "argument 'StartDate': 298Y from the evaluation date, March 1st, 2010" + past},
        // From the spot date, two days on.
        {"ztFraRateHelper",
         {"fra", 0.004, "298Y", "euribor"},
         "argument 'PeriodToStart': 298Y from March 3rd, 2010" + past},
        {"ztSwaptionVTSMatrix",
         {"matrix", "TARGET", "Following", column({"1Y", "298Y"}), column({"1Y", "2Y"}),
          table({{0.2, 0.2}, {0.2, 0.2}}), "Actual/365 (Fixed)"},
         "argument 'OptionTenors': 298Y in element 2 from March 1st, 2010" + past},
        {"ztYieldTSForwardRate2",
         {"curve", today + 365, "298Y", "Actual/360", "Compounded", "Annual", false},
         "argument 'Period': 298Y from March 1st, 2011" + past},
    });
    const Value looped = call("ztCalendarAdvance", "TARGET", today, column({"1Y", "298Y"}));
    EXPECT_EQ(looped.at(0), serial(2011, 3, 1));
    EXPECT_EQ(looped.at(1), Error::Num);
    EXPECT_THAT(looped.message(), testing::HasSubstr("argument 'Period': 298Y from March 1st, 2010" + past));
    // From a date early enough, the same length is no fault.
    EXPECT_EQ(call("ztCalendarAdvance", "TARGET", serial(1902, 3, 1), "297Y", "Unadjusted"), serial(2199, 3, 1));
}

// The span of dates is a rule of dates: a period that a function only compares or rewrites may be of any length a
// period holds, while one that moves a date is refused by its length, forward or back, before anything moves.
TEST_F(DateCells, OnlyAPeriodThatMovesADateIsBoundByTheSpan) {
    const int lastDay = serial(2199, 12, 31), firstDay = serial(1901, 1, 1);
    expectResults({
        {"ztPeriodEquivalent", {"1000000Y"}, "1000000Y"},
        {"ztPeriodEquivalent", {"14000000W"}, "14000000W"},
        {"ztPeriodLessThan", {"1000000Y", "2000000Y"}, true},
        {"ztPeriodLessThan", {"-2000000000D", "1D"}, true},
        {"ztFrequencyFromPeriod", {column({"1Y", "1000000Y"})}, column({"Annual", "Unknown frequency"})},
        // A move by days or weeks may land on either end of the span.
        {"ztCalendarAdvance", {"NullCalendar", lastDay - 1, "1D", "Unadjusted"}, lastDay},
        {"ztCalendarAdvance", {"NullCalendar", lastDay - 7, "1W", "Unadjusted"}, lastDay},
        {"ztCalendarAdvance", {"NullCalendar", firstDay + 1, "-1D", "Unadjusted"}, firstDay},
        {"ztCalendarAdvance", {"NullCalendar", firstDay + 7, "-1W", "Unadjusted"}, firstDay},
    });
    const std::string longer = " is longer than the span of dates, from 1901 to 2199";
    expectFailures({
        {"ztCalendarAdvance", {"TARGET", today, "1000000Y"}, "argument 'Period': 1000000Y" + longer},
        {"ztCalendarAdvance", {"TARGET", today, "-2000000000D"}, "argument 'Period': -2000000000D" + longer},
        {"ztCalendarAdvance", {"TARGET", today, "-109208D"}, "argument 'Period': -109208D" + longer},
    });
}

// A date at an end of the span that the function itself moves past it, to the next IMM date, a settlement date or the
// end of a swap, is refused by the argument that gives the date, or the count or period that moves it, with the date
// that the move reached; in a cell, in a file and through a rebuild alike.
TEST_F(DateCells, AMoveOfADateAtTheEndOfTheSpanIsRefusedByName) {
    const int lastDay = serial(2199, 12, 31);
    run(R"(curve = ztFlatForward("curve", 0, "TARGET", 0.02)
           euribor = ztEuribor("euribor", "6M", curve)
           eonia = ztEonia("eonia", curve)
           bond = ztZeroCouponBond("bond", , "EUR", 2, "TARGET", 100, 44000)
           cms = ztEuriborSwapIsdaFixA("cms", "2Y", curve, curve)
           coupons = ztSchedule("s", 40240, 41701, "6M", "TARGET", "Unadjusted", "Unadjusted"))");
    const std::string year2200 = ": year 2200 out of bounds. It must be in [1901,2199]";
    const std::string years = " is outside the years of the dates, 1901 to 2199";
    const std::string onLastDay = "no answer at December 31st, 2199";
    expectFailures({
        {"ztIMMNextDate", {lastDay}, "argument 'RefDate': " + onLastDay + year2200},
        {"ztIMMNextDates", {lastDay}, "argument 'RefDate': " + onLastDay + year2200},
        {"ztIMMNextCode", {lastDay}, "argument 'RefDate': " + onLastDay + year2200},
        {"ztIMMNextCodes", {lastDay}, "argument 'RefDate': " + onLastDay + year2200},
        // Forty dates from October 2199 pass the span after a few of them.
        {"ztIMMNextDates", {serial(2199, 10, 1)}, "argument 'RefDate': no answer at October 1st, 2199" + year2200},
        {"ztIMMNextCodes",
         {serial(2199, 10, 1), column({true, true})},
         "argument 'RefDate': no answer at October 1st, 2199" + year2200},
        // A year is one of the dates', whether a date is built in it or not.
        {"ztDateNthWeekday", {1, "Monday", "January", 2200}, "argument 'Year': 2200" + years},
        {"ztECBdate2", {"June", 2200}, "argument 'Year': 2200" + years},
        {"ztDateIsLeap", {0}, "argument 'Year': year outside valid range: 0 is not from 1900 to 2200"},
        {"ztDateIsLeap", {2201}, "argument 'Year': year outside valid range: 2201 is not from 1900 to 2200"},
        // Fixing days move each coupon's start back, the last one given standing for the later coupons.
        {"ztIborLeg",
         {"l", "Unadjusted", column({1e6}), "s", 40000, omitted, "Actual/360", omitted, omitted, "euribor"},
         "argument 'FixingDays': 40000 business days in element 1 back from March 3rd, 2010 reach before the first "
         "date, January 1st, 1901"},
        {"ztCmsLeg",
         {"l", "Unadjusted", column({1e6}), "s", row({2, 30000}), omitted, "Actual/360", omitted, omitted, "cms"},
         "argument 'FixingDays': 30000 business days in element 2 back from September 3rd, 2010 reach before the "
         "first date"},
        // A count of days beyond what a period holds.
        {"ztCalendarAdvance",
         {"TARGET", today, "99999999999D"},
         "argument 'Period': '99999999999D' is no period: its count, 99999999999, is more than a period holds, "
         "2147483647"},
        {"ztIMMdate", {"Z9", lastDay}, "argument 'RefDate': " + onLastDay + ": year 2209 out of bounds"},
        {"ztInterestRateIndexMaturity", {"euribor", lastDay}, "argument 'ValueDate': " + onLastDay + year2200},
        {"ztBondSettlementDate", {"bond", lastDay}, "argument 'EvaluationDate': " + onLastDay + year2200},
        // A move by days says the year that it reaches, as one by months does.
        {"ztDateNextWeekday", {lastDay, "Monday"}, "argument 'Date': " + onLastDay + year2200},
        {"ztIndexFixing", {"euribor", lastDay}, "argument 'FixingDate': " + onLastDay + year2200},
        {"ztFlatForward",
         {"f", 100000, "TARGET", 0.02},
         "argument 'NDays': 100000 business days from March 1st, 2010 reach past the last date, December 31st, 2199"},
        {"ztFlatHazardRate", {"h", 100000, "TARGET", 0.02, "Actual/365 (Fixed)"}, "argument 'NDays': 100000 business"},
        {"ztDepositRateHelper2",
         {"d", 0.01, "80000D", 2, "TARGET", "Following", false, "Actual/360"},
         "argument 'Tenor': 11428W4D from March 3rd, 2010 reaches past the last date"},
        // From the spot date of 3 March 2010, 2274M starts in September 2199, and the index's 6M end past it.
        {"ztFraRateHelper", {"fra", 0.004, "2274M", "euribor"}, "argument 'PeriodToStart': no answer at 189Y6M"},
        {"ztMakeDatedOIS", {"ois", today + 2, lastDay, "eonia", 0.01}, "argument 'EndDate': " + onLastDay},
        // A period given besides is the one that moves the date.
        {"ztCalendarAdvance",
         {"TARGET", lastDay, "1D"},
         "argument 'Period': 1D from December 31st, 2199 reaches past the last date"},
    });
    // A function that names its date in its refusal is not named again by the frame.
    for (const char* function : {"ztIMMNextDate", "ztIMMNextDates", "ztIMMNextCode", "ztIMMNextCodes"}) {
        const std::string message = call(function, lastDay).message();
        EXPECT_EQ(message.find("argument"), message.rfind("argument")) << message;
    }
    // In a file, the load names the argument as the cell does.
    const ScratchFolder folder;
    ASSERT_FALSE(call("ztFlatForward", "f", 2, "TARGET", 0.02).failed());
    ASSERT_EQ(call("rvObjectSave", "f", folder.file("f.xml")), 1);
    std::string xml = folder.contents("f.xml");
    const std::string two = "<NDays>2</NDays>";
    ASSERT_NE(xml.find(two), std::string::npos) << xml;
    folder.write("f.xml", xml.replace(xml.find(two), two.size(), "<NDays>100000</NDays>"));
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "f\\.xml", false, true),
                      "object 'f': argument 'NDays': 100000 business days from");
}

// A date at an end of the span that breaks a rule between two dates, such as an issue date after the maturity or the
// dates of a curve out of order, is refused by the argument that gives it, with both dates; in a cell and in a file.
TEST_F(DateCells, ADateOnTheWrongSideOfAnotherIsRefusedByName) {
    const int firstDay = serial(1901, 1, 1), lastDay = serial(2199, 12, 31);
    run(R"s(curve = ztFlatForward("curve", 0, "TARGET", 0.02)
           euribor = ztEuribor("euribor", "6M", curve)
           bond = ztZeroCouponBond("bond", , "EUR", 2, "TARGET", 100, 44000)
           zero = ztZeroCurve("zero", {40238; 44000}, {0.02; 0.02}, "Actual/365 (Fixed)")
           leg = ztLeg("leg", 100, 42000)
           upfront = ztSimpleQuote("upfront", 0.01))s");
    const std::string onLastDay = "December 31st, 2199 is after the ";
    expectFailures({
        {"ztZeroCouponBond",
         {"z", omitted, "EUR", 2, "TARGET", 100, 44000, omitted, omitted, lastDay},
         "argument 'IssueDate': " + onLastDay + "maturity date, June 18th, 2020"},
        {"ztZeroCouponBond",
         {"z", omitted, "EUR", 2, "TARGET", 100, 44000, omitted, omitted, 44000},
         "argument 'Maturity' or 'IssueDate': June 18th, 2020 is on the maturity date, June 18th, 2020: it must be "
         "before it"},
        {"ztAssetSwap2",
         {"a", false, "bond", 101.5, 101, 1, "euribor", 0.005, "Actual/360", lastDay},
         "argument 'DealMaturity': " + onLastDay + "bond's adjusted maturity date, "},
        {"ztFlatSmileSection",
         {"s", today + 30, 0.3, "Actual/365 (Fixed)", lastDay, 0.02},
         "argument 'OptionDate': March 31st, 2010 is before RefDate, December 31st, 2199"},
        {"ztZeroCurve",
         {"z", column({today, today + 365, firstDay}), column({0.02, 0.02, 0.02}), "Actual/365 (Fixed)"},
         "argument 'CurveDates': January 1st, 1901 in element 3 is not after March 1st, 2011 in element 2: the values "
         "must increase"},
        {"ztBlackVarianceSurface",
         {"v", today, "TARGET", row({today + 365, today + 200}), column({90, 100}), table({{0.2, 0.2}, {0.2, 0.2}})},
         "argument 'Dates': September 17th, 2010 in element 2 is not after March 1st, 2011 in element 1: the values "
         "must increase"},
        {"ztBTP",
         {"btp", omitted, 42583, 0.0375, firstDay},
         "argument 'StartDate': no answer at January 1st, 1901: year 1900 out of bounds"},
        {"ztLegNPV",
         {"leg", "zero", false, omitted, lastDay},
         "argument 'NpvDate': December 31st, 2199 is after the last date of the structure, June 18th, 2020"},
        {"ztUpfrontCdsHelper",
         {"h", "upfront", 0.01, "5Y", 1e9, "TARGET", "Quarterly", "Following", "TwentiethIMM", "Actual/360", 0.4,
          "curve"},
         "argument 'SettlementDays': 1000000000 business days from March 1st, 2010 reach past the last date, "
         "December 31st, 2199"},
    });
    // A function that names its date in its refusal is not named again by the frame.
    for (const char* function : {"ztIMMNextDate", "ztIMMNextDates", "ztIMMNextCode", "ztIMMNextCodes"}) {
        const std::string message = call(function, lastDay).message();
        EXPECT_EQ(message.find("argument"), message.rfind("argument")) << message;
    }
    // In a file, the load names the argument as the cell does.
    const ScratchFolder folder;
    ASSERT_FALSE(
        call("ztZeroCouponBond", "z", omitted, "EUR", 2, "TARGET", 100, 44000, omitted, omitted, 40000).failed());
    ASSERT_EQ(call("rvObjectSave", "z", folder.file("z.xml")), 1);
    std::string xml = folder.contents("z.xml");
    const std::string issue = "<value>40000</value>";
    ASSERT_NE(xml.find(issue), std::string::npos) << xml;
    folder.write("z.xml", xml.replace(xml.find(issue), issue.size(), "<value>109574</value>"));
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "z\\.xml", false, true),
                      "object 'z': argument 'IssueDate': " + onLastDay + "maturity date, June 18th, 2020");
}

TEST_F(DateCells, ATruncatedScheduleFollowsItsOriginal) {
    callFrom("A1", "ztSchedule", "whole", today, "2Y", "6M");
    create("ztScheduleTruncated", "cut", "whole", "13M");
    EXPECT_EQ(call("ztScheduleSize", "cut"), 4);

    callFrom("A1", "ztSchedule", "whole", today, "2Y", "1Y");
    EXPECT_EQ(call("ztScheduleDates", "cut"), column({today, serial(2011, 3, 1), serial(2011, 4, 1)}));
}

TEST_F(DateCells, SettingsAndVersions) {
    EXPECT_CELL_FAILS(call("ztSettingsSetEvaluationDate", 0), "Date's serial number (0)");
    expectResults({
        {"ztSettingsSetEvaluationDate", {"1W"}, true},
        {"ztSettingsEvaluationDate", {}, today + 7},
        {"ztSettingsEnforceTodaysHistoricFixings", {}, false},
        {"ztSettingsSetEnforceTodaysHistoricFixings", {}, true},
        {"ztSettingsEnforceTodaysHistoricFixings", {}, true},
        {"ztSettingsSetEvaluationDate", {}, true},
        {"ztVersion", {}, "1.4.1"},
        {"ztAddinVersion", {}, "1.4.0"},
        {"ztxlVersion", {}, "ZantorXL 1.4.0"},
    });
    EXPECT_GT(call("ztSettingsEvaluationDate").number(), serial(2020, 1, 1));
    EXPECT_THAT(call("ztxlVersion", true).text(), testing::MatchesRegex("ZantorXL 1.4.0( - .+){4}:[0-9]{2}"));

    const auto registered = std::ranges::count_if(
        excel().registrations(), [](const auto& registration) { return registration.category.starts_with("Zantor"); });
    EXPECT_EQ(call("ztFunctionCount", Error::NA), registered);
}

} // namespace
} // namespace Testing
