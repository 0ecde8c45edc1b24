#pragma once

#include "zt/errors.hpp"
#include "zt/patterns/observable.hpp"

namespace Zantor {

namespace detail {

/// What the holders of a handle register with: it passes on the notifications of the current target.
class HandleLink : public Observable, public Observer {
public:
    void update() override;

protected:
    /// Listens to `target` alone, or to nothing if that is empty, and tells the holders.
    void listenTo(boost::shared_ptr<Observable> target);
};

[[noreturn]] void failEmptyHandle();

} // namespace detail

/// A shared reference to an observable object. All copies of a handle have the same target; whoever registers with the
/// handle hears of the target's changes and of its replacement. Reaching through an empty handle fails.
/// `T` needs to be a complete type only where a target is given.
template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(boost::shared_ptr<T> target, bool registerAsObserver = true) {
        link_->linkTo(std::move(target), registerAsObserver);
    }
    // No move operations: a handle always has a link.
    Handle(const Handle&) = default;
    Handle& operator=(const Handle&) = default;

    bool empty() const { return !link_->target(); }

    const boost::shared_ptr<T>& currentLink() const {
        if (empty())
            detail::failEmptyHandle();
        return link_->target();
    }
    T* operator->() const { return currentLink().get(); }
    T& operator*() const { return *currentLink(); }

    /// What to register with.
    operator boost::shared_ptr<Observable>() const { return link_; }

    /// Whether the two are copies of one handle.
    bool operator==(const Handle&) const = default;

protected:
    class Link final : public detail::HandleLink {
    public:
        const boost::shared_ptr<T>& target() const { return target_; }

        void linkTo(boost::shared_ptr<T> target, bool registerAsObserver) {
            if (target == target_ && registerAsObserver == isObserver_)
                return;
            target_ = std::move(target);
            isObserver_ = registerAsObserver;
            listenTo(isObserver_ ? target_ : nullptr);
        }

    private:
        boost::shared_ptr<T> target_;
        bool isObserver_ = true;
    };

    boost::shared_ptr<Link> link_ = boost::make_shared<Link>();
};

/// A handle whose target can be replaced for all its copies, those of type `Handle<T>` included.
template <class T>
class RelinkableHandle : public Handle<T> {
public:
    using Handle<T>::Handle;

    /// Notifies unless both target and flag stay the same. Without `registerAsObserver` the target's own changes do
    /// not reach the holders.
    void linkTo(boost::shared_ptr<T> target, bool registerAsObserver = true) {
        this->link_->linkTo(std::move(target), registerAsObserver);
    }
};

} // namespace Zantor
