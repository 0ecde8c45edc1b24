/*
 * Reads and changes the library's settings for the evaluation date and for today's historic
 * fixings. They live in the Settings singleton, so a change made here is seen by whatever else
 * reads them.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/settings.hpp"

#include <sstream>

namespace ZantorAddin {

ZT_CATEGORY(settings, date);

using Zantor::Settings;

namespace {

/// A date as a user reads it: the null date is today's, which moves on at midnight.
std::string orToday(Date date) {
    if (date.isNull())
        return "today's date";
    std::ostringstream text;
    text << date;
    return text.str();
}

} // namespace

ZT_FUNCTION(ztSettingsEvaluationDate) = function("returns the current value of the Evaluation Date.",
    &Zantor::evaluationDate);

ZT_FUNCTION(ztSettingsSetEvaluationDate) = function("sets the value of the Evaluation Date.",
    arg<Date>("EvalDate",
        "new value for the evaluation date. If a null date is provided the current date wiil be used and midnight "
        "date change will be detected. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("today's date, which moves on at midnight"),
    [](Date date) {
        Settings::EvaluationDate& evaluationDate = Settings::instance().evaluationDate();
        // Copied before the assignment, since evaluationDate is a reference and would afterwards
        // give the new date. It is what the second lambda restores.
        const Date before = evaluationDate.value();
        // A reason comes back only when the change was refused, and the old date is then in place
        // again. Both dates go through orToday, as either may be null.
        if (const auto reason = Checks::madeOrPutBack([&] { evaluationDate = date; }, [&] { evaluationDate = before; }))
            ZT_FAIL("argument 'EvalDate': " << orToday(date) << " is refused, and the date stays " << orToday(before)
                                            << ": " << *reason);
    });

// The lambda returns a plain bool by value, so the caller gets a copy and not a reference into the
// settings.
ZT_FUNCTION(ztSettingsEnforceTodaysHistoricFixings) = function(
    "returns the current value of the boolean which enforce the usage of historic fixings for today's date.",
    [] { return Settings::instance().enforcesTodaysHistoricFixings(); });

ZT_FUNCTION(ztSettingsSetEnforceTodaysHistoricFixings) = function(
    "sets the value of the boolean which enforce the usage of historic fixings for today's date.",
    arg<bool>("Boolean",
        "new value for the boolean which enforce the usage of historic fixings for today's date. "
        "Default value = true.").byDefault(true),
    [](bool enforce) { Settings::instance().enforcesTodaysHistoricFixings() = enforce; });

} // namespace ZantorAddin
