/*
 * Runs a root search and turns a std::exception from it into a ZT_FAIL refusal that quotes the
 * target, the guess and the reason.
 */
#include "worksheet/searches.hpp"

#include "zt/errors.hpp"

namespace ZantorAddin {

Zantor::Real searched(const char* sought, const char* targetName, Zantor::Real target, Zantor::Real guess,
                      const std::function<Zantor::Real()>& search) {
    try {
        return search();
    } catch (const std::exception& e) {
        ZT_FAIL("no " << sought << " found for the " << targetName << " (" << target << ") from the Guess (" << guess
                      << "): " << e.what());
    }
}

} // namespace ZantorAddin
