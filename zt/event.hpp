#pragma once

#include "zt/patterns/observable.hpp"
#include "zt/patterns/visitor.hpp"
#include "zt/time/date.hpp"

#include <optional>

namespace Zantor {

/// Something that happens on a date.
class Event : public Observable {
public:
    virtual Date date() const = 0;

    /// A null `refDate` is the evaluation date. An event on that very date is still to come if `includeRefDate` is
    /// true; when it is unset, `Settings::includeReferenceDateEvents` decides.
    virtual bool hasOccurred(Date refDate = Date(), std::optional<bool> includeRefDate = std::nullopt) const;

    virtual void accept(AcyclicVisitor& visitor);
};

namespace detail {

/// An event that is nothing but its date.
class simple_event : public Event {
public:
    explicit simple_event(Date date) : date_(date) {}
    Date date() const override { return date_; }

private:
    Date date_;
};

} // namespace detail
} // namespace Zantor
