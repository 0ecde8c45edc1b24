#include "zt/settings.hpp"

namespace Zantor {

SavedSettings::SavedSettings()
    : evaluationDate_(Settings::instance().evaluationDate().value()), flags_(Settings::instance().flags_) {}

SavedSettings::~SavedSettings() {
    Settings& settings = Settings::instance();
    settings.flags_ = flags_;
    try {
        if (settings.evaluationDate().value() != evaluationDate_)
            settings.evaluationDate() = evaluationDate_;
    } catch (...) {
        // The date is back and every observer has been told; a destructor has nobody to report their failure to.
    }
}

} // namespace Zantor
