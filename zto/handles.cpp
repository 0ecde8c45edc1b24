#include "zto/handles.hpp"

#include "rv/excel/arguments.hpp"
#include "rv/objectwrapper.hpp"
#include "rv/text.hpp"
#include "rv/wrongclass.hpp"

#include <optional>
#include <unordered_set>

namespace ZantorAddin {

namespace {

/// Whether `goal` is reached from the object `id` along precedents and the links of handles.
bool leadsTo(const std::string& id, const Ravlin::Object& goal) {
    const Ravlin::Repository& repository = Ravlin::Repository::instance();
    std::unordered_set<const Ravlin::Object*> seen;
    std::vector<std::string> pending{id};
    while (!pending.empty() && !seen.contains(&goal)) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        const Ravlin::Object* object =
            repository.objectExists(next) ? repository.inspect(next).object().get() : nullptr;
        if (!object || !seen.insert(object).second)
            continue;
        const auto& precedents = object->properties()->precedentIDs();
        pending.insert(pending.end(), precedents.begin(), precedents.end());
        if (const auto* handle = dynamic_cast<const HandleObject*>(object))
            pending.push_back(handle->currentLink());
    }
    return seen.contains(&goal);
}

/// A handle is told by what it is linked to.
std::optional<std::string> describeHandle(const Ravlin::Object& object) {
    const auto* handle = dynamic_cast<const RelinkableHandle*>(&object);
    if (!handle)
        return std::nullopt;
    if (handle->empty())
        return "a relinkable handle for objects of class " +
               Ravlin::className(Ravlin::qualifiedName(handle->targetClass())) + ", linked to nothing";
    return "a relinkable handle linked to '" + handle->answeringLink() + "', " +
           Ravlin::describeObject(*handle->linkedObject());
}

[[maybe_unused]] const bool handlesDescribed = (Ravlin::installObjectDescriber(describeHandle), true);

/// Of a handle that a setter linked after its cell or a load linked it, and that answered on another link when it was
/// saved, the setter's link, as a file holds it. While the handle stands, its value object holds the setter's link as
/// its link, as a setter cell leaves it.
constexpr const char* setterLinkProperty = "UserLink";
[[maybe_unused]] const bool linksDeclared = (Ravlin::declareNamingProperty(setterLinkProperty),
                                             Ravlin::declareNamingProperty(RelinkableHandle::ownLinkProperty), true);

} // namespace

std::string HandleObject::currentLink() const {
    return properties()->getProperty(RelinkableHandle::linkProperty).get<std::string>();
}

void RelinkableHandle::linkTo(const std::string& id) {
    link(id, true);
}

void RelinkableHandle::link(const std::string& id, bool set) {
    if (id.empty())
        return;
    const shared_ptr<Ravlin::Object> before = linkedObject_;
    try {
        relinkChecked(id);
    } catch (...) {
        // When it is an observer that fails, the link has moved all the same.
        if (linkedObject_ != before)
            recordLink(id, set);
        throw;
    }
    recordLink(id, set);
}

void RelinkableHandle::linkStored(const std::string& handle, const std::string& target) {
    const auto stored = Ravlin::Repository::instance().retrieveObject<RelinkableHandle>(handle);
    // The link that the file gives is the handle's own, as a cell's argument is: no setter made it.
    stored->link(target, false);
    if (stored->properties()->precedentIDs().empty())
        stored->loadedLink_ = Ravlin::stripIdSuffix(target);
}

std::string RelinkableHandle::ownLink() const {
    const std::span<const std::string> built = properties()->precedentIDs();
    return built.size() == 1 ? built.front() : loadedLink_;
}

void RelinkableHandle::relinkChecked(const std::string& id) {
    try {
        relink(id);
    } catch (const Ravlin::WrongClass& e) {
        if (e.id() != id)
            throw;
        const auto named = Ravlin::Repository::instance().retrieveObject(id);
        if (dynamic_cast<const RelinkableHandle*>(named.get()))
            Ravlin::fail("argument '", linkProperty, "': '", Ravlin::stripIdSuffix(id), "' is ",
                         Ravlin::describeObject(*named), ": a handle links to a stored object, not to another handle");
        Ravlin::fail("argument '", linkProperty, "': '", Ravlin::stripIdSuffix(id), "' is ",
                     Ravlin::describeObject(*named), "; it must be an object of class ",
                     Ravlin::className(Ravlin::qualifiedName(targetClass())));
    } catch (const std::exception& e) {
        // An object that is there fails for its own reasons.
        if (Ravlin::Repository::instance().objectExists(id))
            throw;
        if (dynamic_cast<const Ravlin::UnknownObject*>(&e))
            Ravlin::fail("argument '", linkProperty, "': ", e.what());
        Ravlin::failParameter(linkProperty, e.what());
    }
}

void RelinkableHandle::recordLink(const std::string& id, bool set) {
    properties()->setProperty(linkProperty, id);
    linkSet_ = set;
    targetIsBuiltOnThis_ = leadsTo(id, *this);
    tieLinks(id);
}

void RelinkableHandle::tieLinks(const std::string& id) const {
    settingsChanged(linkProperty, {&id, 1});
    if (const std::string own = followedLoadedLink(); !own.empty())
        settingsChanged(loadedLinkSetting, {&own, 1});
}

std::optional<std::string> RelinkableHandle::takeSaved(const char* property, bool mayBeEmpty) {
    if (!properties()->findUserProperty(property))
        return std::nullopt;
    // Taken once, whether or not the file spoiled it.
    const auto forget = [&] {
        Ravlin::ValueObject::UserProperties kept = properties()->userProperties();
        kept.erase(property);
        properties()->setUserProperties(std::move(kept));
    };
    std::optional<std::string> id;
    try {
        const auto argument = Ravlin::arg<std::string>(property, "");
        id = Ravlin::recordedSetting(*this, mayBeEmpty ? argument.byDefault("") : argument);
    } catch (...) {
        forget();
        throw;
    }
    forget();
    return id;
}

void RelinkableHandle::takeSavedSetterLink() {
    const std::optional<std::string> id = takeSaved(setterLinkProperty, false);
    if (!id)
        return;
    // From now on the handle holds it as a setter cell leaves it, recorded and followed before it is made, so that the
    // handle follows it where it cannot be made yet.
    properties()->setProperty(linkProperty, *id);
    linkSet_ = true;
    tieLinks(*id);
}

void RelinkableHandle::takeSavedOwnLink() {
    // Empty where its cell linked it to nothing.
    const std::optional<std::string> id = takeSaved(ownLinkProperty, true);
    if (!id)
        return;
    // The load built it unlinked and linked it to what it answered on, which a setter had set: that stays a setter's
    // link, and the link kept apart is the one that the load gives it as its own, followed even where it is not stored.
    loadedLink_ = Ravlin::stripIdSuffix(*id);
    linkSet_ = true;
}

std::string RelinkableHandle::setterLink() const {
    return linkSet_ ? currentLink() : std::string();
}

std::string RelinkableHandle::linkToAnswerOn(bool setterLinkStands) const {
    if (std::string set = setterLink(); setterLinkStands && !set.empty())
        return std::string(Ravlin::stripIdSuffix(set));
    std::string own = ownLink();
    return own.empty() || leadsTo(own, *this) ? std::string() : own;
}

bool RelinkableHandle::answersOnSetterLink() const {
    return !setterLink().empty() && Ravlin::CaseInsensitiveEqual()(answeringLink(), linkToAnswerOn(true));
}

shared_ptr<Ravlin::ValueObject> RelinkableHandle::savedProperties() {
    const std::string set = setterLink();
    if (set.empty())
        return properties();
    // Written on what it answers on, so that a load refuses the book only for that, and older builds read it so.
    const shared_ptr<Ravlin::ValueObject> saved = properties()->copy();
    if (answersOnSetterLink()) {
        saved->setProperty(ownLinkProperty, ownLink());
    } else {
        saved->setProperty(linkProperty, ownLink());
        saved->setProperty(setterLinkProperty, set);
    }
    return saved;
}

std::string RelinkableHandle::followedLoadedLink() const {
    if (loadedLink_.empty() || Ravlin::CaseInsensitiveEqual()(loadedLink_, Ravlin::stripIdSuffix(currentLink())))
        return {};
    return loadedLink_;
}

void RelinkableHandle::restore(Setting setting) {
    if (setting != Setting::References)
        return;
    takeSavedSetterLink();
    takeSavedOwnLink();
    // A link that a setter made stays one; the link that its cell or a load gave it stays its own.
    try {
        link(currentLink(), linkSet_);
    } catch (...) {
        // Rebuilt unlinked, as its load made it, it answers on the link that the load gave it, as a handle of a book
        // entered afresh whose setter cell fails.
        if (empty())
            if (const std::string own = linkToAnswerOn(false); !own.empty())
                relink(own);
        throw;
    }
}

bool RelinkableHandle::releaseReferences() {
    // A handle that holds the link that it was built with is rebuilt, unless the link leads back to it, which the
    // rebuild would then build on itself.
    if (!linkSet_ && !leadsTo(currentLink(), *this))
        return false;
    // As in a book entered afresh whose setter cell fails: on the handle's own link, if any, unless that is what
    // cannot be had.
    if (const std::string own = linkToAnswerOn(false);
        !own.empty() && !Ravlin::CaseInsensitiveEqual()(own, Ravlin::stripIdSuffix(currentLink()))) {
        try {
            relink(own);
            targetIsBuiltOnThis_ = false;
            return true;
        } catch (const std::exception&) {
            // What it was built with cannot be had either.
        }
    }
    // Its own link is what cannot be had: rebuilt, it fails naming what that lacks, as its cell, or the load that made
    // it, would in a book entered afresh.
    if (!ownLink().empty() && !leadsTo(currentLink(), *this))
        return false;
    if (!empty())
        unlink();
    return true;
}

void RelinkableHandle::inherit(const Ravlin::Object& replaced) {
    Object::inherit(replaced);
    const auto* handle = dynamic_cast<const RelinkableHandle*>(&replaced);
    // Rebuilt, it is still what its load made, and fails where the link that the load gave it cannot be had, gone or
    // of another class, as the handle of a book entered afresh whose cell names it. It takes the setter's link only
    // below, and one that its cell linked the rebuild has built on that link already.
    if (handle && handle->properties() == properties()) {
        loadedLink_ = handle->loadedLink_;
        if (empty())
            if (const std::string own = linkToAnswerOn(false); !own.empty())
                relinkChecked(own);
    }
    const std::string set = handle ? handle->setterLink() : std::string();
    if (set.empty())
        return;
    properties()->setProperty(linkProperty, set);
    linkSet_ = true;
}

Ravlin::Ties RelinkableHandle::ties() const {
    Ravlin::Ties ties = Object::ties();
    if (std::string link = currentLink(); !link.empty())
        ties.push_back({linkProperty, {std::move(link)}});
    // A handle that a load made follows the link that the load gave it too, for it answers on it when a later link
    // cannot be made.
    if (std::string own = followedLoadedLink(); !own.empty())
        ties.push_back({loadedLinkSetting, {std::move(own)}});
    return ties;
}

const shared_ptr<Ravlin::Object>& RelinkableHandle::linkedObject() const {
    if (!linkedObject_)
        Ravlin::fail("Attempt to retrieve null object reference");
    return linkedObject_;
}

void failCoercion(const std::string& wanted) {
    throw Ravlin::WrongClass("Unable to coerce value from type '" + Ravlin::typeName<shared_ptr<Ravlin::Object>>() +
                                 "' to type '" + wanted + "' - all conversions failed",
                             {});
}

void failLinkCast(const std::string& linked, const std::string& wanted) {
    throw Ravlin::WrongClass("unable to convert reference from class '" + linked + "' to class '" + wanted + "'", {});
}

void failEmptyLink(const std::string& id) {
    const std::string why = Ravlin::Repository::instance().unbuildableSetting(id);
    Ravlin::fail("unable to retrieve reference contained in handle", why.empty() ? "" : "; ", why);
}

} // namespace ZantorAddin
