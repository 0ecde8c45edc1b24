#pragma once

#include "zt/handle.hpp"
#include "zt/math/interpolations/interpolation.hpp"
#include "zt/math/interpolations/interpolation2d.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zto/termstructures.hpp"

#include <vector>

namespace Zantor {
class Quote;
}

namespace ZantorAddin {

/// What the names of interpolation schemes stand for in the registry of classes, where each family is listed under the
/// type name of its result.
using InterpolationCreator = Zantor::Interpolation (*)(std::span<const Real> x, std::span<const Real> y);
using Interpolation2DCreator = Zantor::Interpolation2D (*)(std::span<const Real> x, std::span<const Real> y,
                                                           const Matrix& z);

/// An interpolation whose ordinates are live quotes. It owns the nodes that its library object refers to, so that
/// object must not be kept beyond a call.
class Interpolation : public Holding<Zantor::Interpolation, Extrapolator>, public Zantor::LazyObject {
public:
    using Quotes = std::vector<Handle<Zantor::Quote>>;

    /// The library object, up to date with the quotes.
    template <class Scheme = Zantor::Interpolation>
    const Scheme& current() const {
        calculate();
        return dynamic_cast<const Scheme&>(*interpolation_);
    }

protected:
    /// Sorts the nodes by x, of which the declaration of the x values requires one at least. Equal x values count
    /// once where they come with one and the same handle, or with quotes of one value: then the node stands while their
    /// values agree, and is refused when they are read apart. The derived class goes on to call `interpolateWith` or
    /// `hold`.
    Interpolation(const std::vector<Real>& x, const Quotes& y);

    /// Builds the library object from the nodes and further arguments. A quote without a value counts as 1 for now.
    template <class Scheme, class... Arguments>
    void interpolateWith(const Arguments&... arguments) {
        hold(boost::make_shared<Scheme>(x(), y(), arguments...));
    }
    void hold(shared_ptr<Zantor::Interpolation> interpolation);

    std::span<const Real> x() const { return x_; }
    std::span<const Real> y() const { return y_; }
    /// Whether every ordinate's quote gives a value now: one whose value its argument's rule refuses does not.
    bool quoted() const;

    void performCalculations() const override;

private:
    /// A node given again, at the place `second` of the arguments, with a quote of its own; `first` gave the node.
    struct Repeat {
        Size node, first, second;
        Handle<Zantor::Quote> quote;
    };

    std::vector<Real> x_;
    Quotes quotes_;
    std::vector<Repeat> repeats_;
    mutable std::vector<Real> y_;
    shared_ptr<Zantor::Interpolation> interpolation_;
};
ZT_STORES(Interpolation, Zantor::Interpolation);

/// An interpolation by the scheme of the given name.
class GenericInterp : public Interpolation {
public:
    GenericInterp(const std::string& scheme, const std::vector<Real>& x, const Quotes& y);
};

/// An interpolation over a fixed grid, by the scheme of the given name. Both axes must increase strictly.
class Interpolation2D : public Holding<Zantor::Interpolation2D, Extrapolator> {
public:
    Interpolation2D(const std::string& scheme, std::vector<Real> x, std::vector<Real> y, Matrix z);

private:
    std::vector<Real> x_;
    std::vector<Real> y_;
    Matrix z_;
};
ZT_STORES(Interpolation2D, Zantor::Interpolation2D);

} // namespace ZantorAddin
