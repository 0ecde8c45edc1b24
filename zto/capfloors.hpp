/*
 * Declares `CapFloor` as an `Instrument` object, with the library class only forward-declared.
 */
#pragma once

#include "zto/instruments.hpp"

namespace Zantor {
class CapFloor;
}

namespace ZantorAddin {

ZT_OBJECT(CapFloor, Instrument);

} // namespace ZantorAddin
