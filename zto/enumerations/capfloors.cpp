/*
 * Registers the texts "Cap", "Collar" and "Floor" for `CapFloor::Type` when `initializeAddin`
 * runs.
 */
#include "zt/instruments/capfloor.hpp"
#include "zto/enumerations.hpp"

namespace ZantorAddin {

ZT_ENUMERATIONS {
    using Zantor::CapFloor;

    enumerate<CapFloor::Type>({{"Cap", CapFloor::Cap}, {"Collar", CapFloor::Collar}, {"Floor", CapFloor::Floor}});
}

} // namespace ZantorAddin
