#pragma once

namespace Zantor {

/// A visitor derives from this class and from the `Visitor<T>` of every kind that it can visit.
class AcyclicVisitor {
public:
    virtual ~AcyclicVisitor() = default;
};

template <class T>
class Visitor {
public:
    virtual ~Visitor() = default;
    virtual void visit(T&) = 0;
};

/// Lets `visitor` visit `host` if it visits exactly that kind. An `accept` reads
/// `if (!tryVisit(visitor, *this)) Base::accept(visitor);`.
template <class T>
bool tryVisit(AcyclicVisitor& visitor, T& host) {
    auto* specific = dynamic_cast<Visitor<T>*>(&visitor);
    if (specific)
        specific->visit(host);
    return specific != nullptr;
}

} // namespace Zantor
