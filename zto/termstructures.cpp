/*
 * Switches extrapolation on the library object and records the choice as a property, from which
 * `restore` sets it again.
 */
#include "zto/termstructures.hpp"

#include "zt/math/interpolations/extrapolator.hpp"
#include "zto/arguments.hpp"

namespace ZantorAddin {

namespace {

constexpr const char* extrapolationProperty = "UserExtrapolation";

} // namespace

void Extrapolator::enableExtrapolation(bool enable) {
    library()->enableExtrapolation(enable);
    properties()->setProperty(extrapolationProperty, enable);
}

void Extrapolator::restore(Setting setting) {
    if (setting != Setting::Flags)
        return;
    // Without a recorded choice the library object keeps the setting it has.
    if (const auto enable = Ravlin::recordedSetting<bool>(*this, extrapolationProperty))
        enableExtrapolation(*enable);
}

} // namespace ZantorAddin
