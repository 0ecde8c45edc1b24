#pragma once

#include "zt/handle.hpp"

namespace Zantor {

class YieldTermStructure;

/// A model that is fitted to a yield curve.
class TermStructureConsistentModel : public virtual Observable {
public:
    const Handle<YieldTermStructure>& termStructure() const { return termStructure_; }

protected:
    explicit TermStructureConsistentModel(const Handle<YieldTermStructure>& termStructure)
        : termStructure_(termStructure) {}

private:
    Handle<YieldTermStructure> termStructure_;
};

} // namespace Zantor
