#pragma once

#include "zt/models/marketmodels/calibration/ctsmmcapletcalibration.hpp"

namespace Zantor {

/// Gives each swap rate the volatilities closest to its given, time-homogeneous ones among all that meet both its
/// swaption and the caplet before it. The inner limits of `calibrate` are those of the search for that point; with no
/// iterations a projection stands in for it.
///
/// Where the two cannot both be met, that is a failure, and the priority says which is: 0 the caplet, 1 the swaption.
class CTSMMCapletMaxHomogeneityCalibration : public CTSMMCapletCalibration {
public:
    CTSMMCapletMaxHomogeneityCalibration(Market market, Real caplet0Swaption1Priority);

private:
    PassResult calibrationPass(const PassInput& input) override;

    Real priority_;
};

} // namespace Zantor
