#pragma once

#include "zt/patterns/observable.hpp"
#include "zt/time/date.hpp"
#include "zt/types.hpp"

#include <boost/shared_ptr.hpp>

namespace Zantor {

class Array;
class Matrix;

/// A diffusion dx = drift(t, x)·dt + diffusion(t, x)·dW of any number of state variables. It passes the changes of the
/// market data it observes on to its own observers.
class StochasticProcess : public Observer, public Observable {
public:
    /// Turns the instantaneous drift and diffusion into those of a step of length `dt` from `x0` at time `t0`.
    class discretization {
    public:
        virtual ~discretization() = default;
        virtual Array drift(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const = 0;
        virtual Matrix diffusion(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const = 0;
        virtual Matrix covariance(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const = 0;
    };

    /// The number of state variables.
    virtual Size size() const = 0;
    /// The number of Brownian motions.
    virtual Size factors() const { return size(); }
    virtual Array initialValues() const = 0;
    virtual Array drift(Time t, const Array& x) const = 0;
    virtual Matrix diffusion(Time t, const Array& x) const = 0;

    /// The moments of a step. Unless overridden they come from the discretization, and fail without one.
    virtual Array expectation(Time t0, const Array& x0, Time dt) const;
    virtual Matrix stdDeviation(Time t0, const Array& x0, Time dt) const;
    virtual Matrix covariance(Time t0, const Array& x0, Time dt) const;

    /// The state after a step, given the standard normal draws `dw`.
    virtual Array evolve(Time t0, const Array& x0, Time dt, const Array& dw) const;
    /// The state `x0` moved by the increment `dx`.
    virtual Array apply(const Array& x0, const Array& dx) const;

    /// The time of a date on the process's own clock; fails for a process that has none.
    virtual Time time(Date date) const;

    void update() override { notifyObservers(); }

protected:
    explicit StochasticProcess(boost::shared_ptr<discretization> scheme = {});

private:
    boost::shared_ptr<discretization> discretization_;
};

/// A diffusion of one state variable. The vector operations take and give one element.
class StochasticProcess1D : public StochasticProcess {
public:
    class discretization {
    public:
        virtual ~discretization() = default;
        virtual Real drift(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const = 0;
        virtual Real diffusion(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const = 0;
        virtual Real variance(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const = 0;
    };

    virtual Real x0() const = 0;
    virtual Real drift(Time t, Real x) const = 0;
    virtual Real diffusion(Time t, Real x) const = 0;
    virtual Real expectation(Time t0, Real x0, Time dt) const;
    virtual Real stdDeviation(Time t0, Real x0, Time dt) const;
    virtual Real variance(Time t0, Real x0, Time dt) const;
    virtual Real evolve(Time t0, Real x0, Time dt, Real dw) const;
    virtual Real apply(Real x0, Real dx) const { return x0 + dx; }

    Size size() const final { return 1; }
    Array initialValues() const final;
    Array drift(Time t, const Array& x) const final;
    Matrix diffusion(Time t, const Array& x) const final;
    Array expectation(Time t0, const Array& x0, Time dt) const final;
    Matrix stdDeviation(Time t0, const Array& x0, Time dt) const final;
    Matrix covariance(Time t0, const Array& x0, Time dt) const final;
    Array evolve(Time t0, const Array& x0, Time dt, const Array& dw) const final;
    Array apply(const Array& x0, const Array& dx) const final;

protected:
    explicit StochasticProcess1D(boost::shared_ptr<discretization> scheme = {});

    boost::shared_ptr<discretization> discretization_;
};

/// Freezes drift and diffusion at the start of each step.
class EulerDiscretization : public StochasticProcess::discretization, public StochasticProcess1D::discretization {
public:
    Array drift(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const override;
    Matrix diffusion(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const override;
    Matrix covariance(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const override;

    Real drift(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const override;
    Real diffusion(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const override;
    Real variance(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const override;
};

} // namespace Zantor
