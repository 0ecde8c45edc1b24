#pragma once

#include "zt/patterns/observable.hpp"
#include "zt/patterns/singleton.hpp"
#include "zt/time/date.hpp"

#include <optional>

namespace Zantor {

/// The process-wide settings. Only the evaluation date notifies; the flags are plain values.
class Settings : public Singleton<Settings> {
public:
    /// The date that counts as today. While the null date is stored it follows the clock, without notifying.
    class EvaluationDate {
    public:
        EvaluationDate() = default;
        EvaluationDate(const EvaluationDate&) = delete;

        /// Notifies, also when the date stays the same.
        EvaluationDate& operator=(Date date) {
            stored_ = date;
            return *this;
        }

        operator Date() const { return value().isNull() ? Date::todaysDate() : value(); }
        /// The date as it was assigned, possibly null.
        Date value() const { return stored_.value(); }
        /// What to register with.
        operator boost::shared_ptr<Observable>() const { return stored_; }

    private:
        ObservableValue<Date> stored_;
    };

    EvaluationDate& evaluationDate() { return evaluationDate_; }

    /// Whether an event on the reference date is still to come.
    bool& includeReferenceDateEvents() { return flags_.includeReferenceDateEvents; }
    /// When set, whether a cash flow paid on the evaluation date is still to come, whatever the caller asks for.
    std::optional<bool>& includeTodaysCashFlows() { return flags_.includeTodaysCashFlows; }
    /// Whether an index must have a stored fixing for the evaluation date instead of forecasting one.
    bool& enforcesTodaysHistoricFixings() { return flags_.enforcesTodaysHistoricFixings; }

private:
    friend class Singleton<Settings>;
    friend class SavedSettings;

    struct Flags {
        bool includeReferenceDateEvents = false;
        std::optional<bool> includeTodaysCashFlows;
        bool enforcesTodaysHistoricFixings = false;
    };

    Settings() = default;

    EvaluationDate evaluationDate_;
    Flags flags_;
};

/// The evaluation date as a plain date.
inline Date evaluationDate() {
    return Settings::instance().evaluationDate();
}

/// `date`, with the null date standing for the evaluation date.
inline Date orEvaluationDate(Date date) {
    return date.isNull() ? evaluationDate() : date;
}

/// Puts all settings back at the end of its scope, notifying only if the evaluation date was changed.
class SavedSettings {
public:
    SavedSettings();
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;
    ~SavedSettings();

private:
    Date evaluationDate_;
    Settings::Flags flags_;
};

} // namespace Zantor
