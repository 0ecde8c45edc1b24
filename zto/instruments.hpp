#pragma once

// The roots of the trees of instruments and of pricing engines.

#include "zto/objects.hpp"

namespace Zantor {
class Instrument;
class PricingEngine;
} // namespace Zantor

namespace ZantorAddin {

ZT_ROOT_OBJECT(PricingEngine);

class Instrument : public LibraryObject<Zantor::Instrument> {
public:
    using LibraryObject::LibraryObject;

    /// Recorded, so that it survives a load and a rebuild. An engine of another family is refused, and nothing is
    /// set; one that a saved book recorded is set again as it was, and shows at the next valuation.
    void setPricingEngine(const shared_ptr<PricingEngine>& engine);

    void restore(Setting setting) override;
    Ravlin::Ties ties() const override;

private:
    void attach(const shared_ptr<PricingEngine>& engine);
};
ZT_STORES(Instrument, Zantor::Instrument);

} // namespace ZantorAddin
