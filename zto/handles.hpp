#pragma once

// Relinkable handles as stored objects, and the coercions by which an argument accepts one in place of its target.

#include "rv/repository.hpp"
#include "zt/handle.hpp"
#include "zto/objects.hpp"

#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Zantor {
class DefaultProbabilityTermStructure;
class OptionletVolatilityStructure;
class Quote;
class SwaptionVolatilityStructure;
class YieldTermStructure;
} // namespace Zantor

namespace ZantorAddin {

/// Whether users can store relinkable handles on the library class `L`: an argument that takes a handle on `L` then
/// takes such a handle as well as the object itself.
template <class L>
inline constexpr bool hasRelinkableHandle =
    std::is_same_v<L, Zantor::Quote> || std::is_same_v<L, Zantor::YieldTermStructure> ||
    std::is_same_v<L, Zantor::DefaultProbabilityTermStructure> ||
    std::is_same_v<L, Zantor::OptionletVolatilityStructure> || std::is_same_v<L, Zantor::SwaptionVolatilityStructure>;

/// Users know this class as `ZantorAddin::Handle`.
class HandleObject : public Ravlin::Object {
public:
    virtual bool empty() const = 0;

    /// The identifier of what the handle is to be linked to, as a load or a rebuild links it again; empty when none.
    std::string currentLink() const;
    /// The identifier of what the handle answers on now; empty when it is linked to nothing. It differs from
    /// `currentLink` while the handle has let go of a link that cannot be made.
    virtual std::string answeringLink() const = 0;
};

/// Stands between a quote or term structure and all that use it, so that they can be pointed at another one at once.
class RelinkableHandle : public HandleObject {
public:
    static constexpr const char* linkProperty = "CurrentLink";
    /// Of a handle that answered on a setter's link when it was saved, its own link, which a file keeps apart as a
    /// setting: what its cell or the load that made it linked it to, empty for nothing.
    static constexpr const char* ownLinkProperty = "OwnLink";

    /// The empty text changes nothing: the link stays, and with it the recorded identifier. A failed look-up changes
    /// nothing either.
    /// The target does not become a precedent: it may well be built on this handle.
    void linkTo(const std::string& id);
    /// Links the handle stored under `handle` to `target`, the link that its file holds, as a load does; fails when
    /// that is no relinkable handle. Where the file keeps no other link apart, that link is the handle's own, as its
    /// cell's argument would be: a cell that stores the handle again gives it the link that the cell names.
    static void linkStored(const std::string& handle, const std::string& target);

    bool empty() const override { return !linkedObject_; }
    std::string answeringLink() const override { return empty() ? std::string() : linkedId_; }
    const shared_ptr<Ravlin::Object>& linkedObject() const;

    /// `Flags`: takes the link that a file keeps apart (see `savedProperties`), as soon as the load has stored the
    /// handle, so that a load that fails later leaves it whole. `References`: links again to the recorded link, the
    /// setter's where one set it, and answers on its own link where that cannot be had, as the handle of a book
    /// entered afresh whose setter cell fails; it follows the setter's link as soon as that is stored.
    void restore(Setting setting) override;
    /// The value object itself, unless a setter linked the handle after its cell, or the load that made it, did: then a
    /// copy that holds the link that the handle answers on as its link, as all builds have written it, and its other
    /// link apart, as a book's other settings. That is its own link, kept as `ownLinkProperty` even where it is empty,
    /// while it answers on the setter's link; else the setter's link, kept as the setting `UserLink`.
    shared_ptr<Ravlin::ValueObject> savedProperties() override;
    /// Where the link was set after the handle was built, or leads back to it: links again to its own link (what
    /// its cell or the load that made it linked it to), or to nothing, keeping the recorded identifier.
    bool releaseReferences() override;
    /// Besides what `Object` takes, the link of a handle whose link a setter set after it was built. A link that the
    /// replaced handle was built with, or that the load that made it gave it, gives way to the new handle's own.
    void inherit(const Ravlin::Object& replaced) override;
    Ravlin::Ties ties() const override;

    /// The stored class that this handle links to, and the name of that class's library class.
    virtual const std::type_info& targetClass() const = 0;
    virtual const std::string& targetLibraryClassName() const = 0;

protected:
    /// Sets `linkedObject_` and then the library handle, whose observers may throw.
    virtual void relink(const std::string& id) = 0;
    /// Empties `linkedObject_` and then the library handle.
    virtual void unlink() = 0;
    /// `relink`, where an object of another class is refused as by the argument that names the target.
    void relinkChecked(const std::string& id);

    shared_ptr<Ravlin::Object> linkedObject_;
    /// The identifier under which `linkedObject_` was retrieved.
    std::string linkedId_;
    /// Whether `linkedObject_` is built on this handle, directly or through the links of handles.
    bool targetIsBuiltOnThis_ = false;

private:
    /// The handle's state, from which each road reads its answer: what it answers on (`ownToAnswerOn`), what it stands
    /// on (its own link where it is built on it, as on a precedent, else through `ties`), what a save writes, and what
    /// a load, a failed load, a rebuild and a release make of it.
    struct Links {
        /// What its cell, or the load that made it, linked it to; empty for nothing.
        std::string own;
        /// Whether it is built on `own`, so that a deletion of `own`, or a store of it as another class, reaches the
        /// handle as the cell's handle. A load builds it so wherever `own` is stored or in the load, as far as that
        /// closes no loop; else it follows `own`, and takes it up once it is stored.
        bool builtOnOwn = false;
        /// What a setter linked it to since; none where no setter did. The recorded link is then this one.
        std::optional<std::string> set;
    };
    /// Its links as they stand: its own from its precedent, else the one that a load gave it, and the setter's link
    /// without its suffix.
    Links links() const;
    /// Which link to answer on where the setter's cannot be had (what it names is not stored, or not as the class that
    /// the handle links to), as the handle of the same book entered afresh whose setter cell fails: its own, unless
    /// that leads back to the handle, which could then not be built on it; else none, the empty text. While the
    /// setter's link can be had, the handle answers on it.
    std::string ownToAnswerOn(const Links& links) const;
    /// Where it answers on nothing, answers on `ownToAnswerOn`.
    void fallBack();

    /// What a link that the handle comes to answer on is: the setter's, which it then records; its own, which the value
    /// object records already; or another than the one that it records, its own while a setter's cannot be had.
    enum class As { Set, Own, Other };
    /// Answers on `id`, unless that is empty, and then, unless it is `Other`, records it and has the repository follow
    /// the links, as soon as the link has moved, even where an observer then fails.
    void answerOn(const std::string& id, As as);
    /// Records the setter's link, where one set it, and has the repository follow what `linkTies` names.
    void record();
    /// What the recorded link names, and the own link of a handle that a load built unlinked, where that is another.
    Ravlin::Ties linkTies() const;
    /// Takes, once, the link that a file holds apart: its own link (`ownLinkProperty`), the file's link being then
    /// the setter's; or the setter's (`UserLink`), the file's link being its own.
    void takeFileLinks();
    /// The link that a file holds apart under `property`, dropped from the value object once it is read, and refused
    /// where it is blank unless `mayBeEmpty`; none where the file holds none.
    std::optional<std::string> takeSaved(const char* property, bool mayBeEmpty);

    /// What the handle keeps of its links beside its value object, from which `links` reads them.
    struct Kept {
        /// What a setter linked it to, as the setter gave it; none where no setter did. The value object's link is
        /// then this one.
        std::optional<std::string> set;
        /// Of a handle that a load built unlinked, so that no precedent holds its own link, the link that the load
        /// gave it as its own: the file's link, or the one that the file kept apart; empty otherwise.
        std::string loadedOwn;
    } kept_;
    /// The setting by which a handle that a load built unlinked follows its own link.
    static constexpr const char* loadedLinkSetting = "LoadedLink";
};

template <class AddinClass, class LibraryClass>
class RelinkableHandleImpl final : public RelinkableHandle {
public:
    explicit RelinkableHandleImpl(const std::string& id) {
        if (!id.empty())
            relinkChecked(id);
    }

    /// A target that is built on this handle and the link to it would keep each other alive for ever. So that link is
    /// cut once both handle and target have left the repository.
    ~RelinkableHandleImpl() override {
        if (!targetIsBuiltOnThis_)
            return;
        // The target owns some of those that hear of the cut, so it is held until all have heard.
        linkedObject_->whenDestroyed(
            [handle = handle_, target = handle_.currentLink()]() mutable { handle.linkTo(nullptr); });
    }

    const Handle<LibraryClass>& handle() const { return handle_; }

    const std::type_info& targetClass() const override { return typeid(AddinClass); }
    const std::string& targetLibraryClassName() const override { return Ravlin::typeName<LibraryClass>(); }

private:
    void relink(const std::string& id) override {
        const auto target = Ravlin::Repository::instance().retrieveObject<AddinClass>(id);
        const auto libraryObject = target->template getLibraryObject<LibraryClass>();
        linkedObject_ = target;
        linkedId_ = Ravlin::stripIdSuffix(id);
        handle_.linkTo(libraryObject);
    }

    void unlink() override {
        linkedObject_.reset();
        linkedId_.clear();
        targetIsBuiltOnThis_ = false;
        handle_.linkTo(nullptr);
    }

    Zantor::RelinkableHandle<LibraryClass> handle_;
};

/// The stored handle on the library class `L`.
template <class L>
using RelinkableHandleOf = RelinkableHandleImpl<StoredClass<L>, L>;

[[noreturn]] void failCoercion(const std::string& wanted);
[[noreturn]] void failLinkCast(const std::string& linked, const std::string& wanted);
/// The handle `id` is linked to nothing; says why where what it was linked to cannot be rebuilt.
[[noreturn]] void failEmptyLink(const std::string& id);

/// A handle that follows the stored handle `id` through every relinking, or a new one on the object `id`.
template <class L>
Handle<L> coerceHandle(const std::string& id) {
    const shared_ptr<Ravlin::Object> object = Ravlin::Repository::instance().retrieveObject(id);
    if (const auto* relinkable = dynamic_cast<const RelinkableHandleOf<L>*>(object.get()))
        return relinkable->handle();
    if (const auto* target = dynamic_cast<const StoredClass<L>*>(object.get()))
        return Handle<L>(target->template getLibraryObject<L>());
    failCoercion(Ravlin::typeName<Handle<L>>());
}

/// The object `id` as a `T`, a library or a stored class. A stored handle on one of the stored classes `Links` stands
/// for what it is linked to at this moment; one linked to nothing fails.
template <class T, class... Links>
shared_ptr<T> coerceLinked(const std::string& id) {
    constexpr bool wantsStored = std::is_base_of_v<Ravlin::Object, T>;
    const shared_ptr<Ravlin::Object> object = Ravlin::Repository::instance().retrieveObject(id);
    auto target = boost::dynamic_pointer_cast<StoredClass<T>>(object);
    if (!target) {
        const auto* handle = dynamic_cast<const RelinkableHandle*>(object.get());
        if (!handle || !((handle->targetClass() == typeid(Links)) || ...))
            failCoercion(Ravlin::typeName<shared_ptr<T>>());
        if (!wantsStored && handle->empty())
            failEmptyLink(id);
        target = boost::dynamic_pointer_cast<StoredClass<T>>(handle->linkedObject());
        if (!target)
            failLinkCast(wantsStored ? "class " + Ravlin::qualifiedName(handle->targetClass())
                                     : handle->targetLibraryClassName(),
                         Ravlin::typeName<T>());
    }
    if constexpr (wantsStored)
        return target;
    else
        return target->template getLibraryObject<T>();
}

} // namespace ZantorAddin

RV_TYPE_NAME(ZantorAddin::HandleObject, "class ZantorAddin::Handle");

template <class T>
struct Ravlin::TypeName<Zantor::Handle<T>> {
    static std::string get() { return "class Zantor::Handle<" + typeName<T>() + ">"; }
};
