#include "worksheet/declaration.hpp"
#include "zt/settings.hpp"

namespace ZantorAddin {

ZT_CATEGORY(settings, date);

using Zantor::Settings;

ZT_FUNCTION(ztSettingsEvaluationDate) = function("returns the current value of the Evaluation Date.",
    &Zantor::evaluationDate);

ZT_FUNCTION(ztSettingsSetEvaluationDate) = function("sets the value of the Evaluation Date.",
    arg<Date>("EvalDate",
        "new value for the evaluation date. If a null date is provided the current date wiil be used and midnight "
        "date change will be detected. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("today's date, which moves on at midnight"),
    [](Date date) { Settings::instance().evaluationDate() = date; });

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
