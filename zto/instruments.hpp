#pragma once

// The roots of the trees of instruments and of pricing engines.

#include "zto/objects.hpp"

#include <optional>
#include <string>
#include <typeinfo>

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
    /// Sets `engine` where the instrument can be priced on it, as the setter and a rebuild or a load both do; otherwise
    /// sets nothing and gives the library's reason ("wrong engine type").
    std::optional<std::string> attachOfItsFamily(const shared_ptr<PricingEngine>& engine);
    void attach(const shared_ptr<PricingEngine>& engine);

    /// The class of the last engine that the instrument was found to be priced on. An engine's family follows from its
    /// class, which fixes the types of its records, so that another engine of that class, as a setter's cell or an
    /// engine's rebuilt cell hands over at each recalculation, is taken without asking its records again.
    const std::type_info* family_ = nullptr;
};
ZT_STORES(Instrument, Zantor::Instrument);

} // namespace ZantorAddin
