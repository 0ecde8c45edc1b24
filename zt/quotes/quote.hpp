#pragma once

#include "zt/patterns/observable.hpp"
#include "zt/types.hpp"

namespace Zantor {

/// One observable market number: a rate, a price, a spread, a volatility.
class Quote : public virtual Observable {
public:
    /// Fails when there is no value.
    virtual Real value() const = 0;
    virtual bool isValid() const = 0;
};

} // namespace Zantor
