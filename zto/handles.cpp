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
    answerOn(id, As::Set);
}

void RelinkableHandle::linkStored(const std::string& handle, const std::string& target) {
    const auto stored = Ravlin::Repository::instance().retrieveObject<RelinkableHandle>(handle);
    stored->takeFileLinks();
    const Links links = stored->links();
    // Where the file keeps no link apart, its link is the handle's own, as a cell's argument is: no setter made it.
    if (!links.set && !links.builtOnOwn)
        stored->kept_.loadedOwn = Ravlin::stripIdSuffix(target);
    // Else it is the setter's, or the handle's own, which it answered on as the setter's could not be had.
    const bool ownWhileSet = links.set && !Ravlin::CaseInsensitiveEqual()(Ravlin::stripIdSuffix(target), *links.set);
    stored->answerOn(target, ownWhileSet ? As::Other : links.set ? As::Set : As::Own);
}

RelinkableHandle::Links RelinkableHandle::links() const {
    const std::span<const std::string> built = properties()->precedentIDs();
    const bool builtOnOwn = built.size() == 1;
    return {builtOnOwn ? built.front() : kept_.loadedOwn, builtOnOwn,
            kept_.set ? std::optional<std::string>(Ravlin::stripIdSuffix(*kept_.set)) : std::nullopt};
}

std::string RelinkableHandle::ownToAnswerOn(const Links& links) const {
    return links.own.empty() || leadsTo(links.own, *this) ? std::string() : links.own;
}

void RelinkableHandle::fallBack() {
    if (empty())
        if (const std::string own = ownToAnswerOn(links()); !own.empty())
            answerOn(own, As::Other);
}

void RelinkableHandle::answerOn(const std::string& id, As as) {
    if (id.empty())
        return;
    const shared_ptr<Ravlin::Object> before = linkedObject_;
    const auto moved = [&] {
        targetIsBuiltOnThis_ = leadsTo(id, *this);
        if (as == As::Set)
            kept_.set = id;
        if (as != As::Other)
            record();
    };
    try {
        relinkChecked(id);
    } catch (...) {
        // When it is an observer that fails, the link has moved all the same.
        if (linkedObject_ != before)
            moved();
        throw;
    }
    moved();
}

void RelinkableHandle::record() {
    if (kept_.set)
        properties()->setProperty(linkProperty, *kept_.set);
    for (const Ravlin::Tie& tie : linkTies())
        settingsChanged(tie.setting, tie.names);
}

void RelinkableHandle::relinkChecked(const std::string& id) {
    try {
        relink(id);
    } catch (const Ravlin::WrongClass& e) {
        if (e.id() != id)
            throw;
        const auto named = Ravlin::Repository::instance().retrieveObject(id);
        Ravlin::fail(
            "argument '", linkProperty, "': '", Ravlin::stripIdSuffix(id), "' is ", Ravlin::describeObject(*named),
            dynamic_cast<const RelinkableHandle*>(named.get())
                ? std::string(": a handle links to a stored object, not to another handle")
                : "; it must be an object of class " + Ravlin::className(Ravlin::qualifiedName(targetClass())));
    } catch (const std::exception& e) {
        // An object that is there fails for its own reasons.
        if (Ravlin::Repository::instance().objectExists(id))
            throw;
        if (dynamic_cast<const Ravlin::UnknownObject*>(&e))
            Ravlin::fail("argument '", linkProperty, "': ", e.what());
        Ravlin::failParameter(linkProperty, e.what());
    }
}

Ravlin::Ties RelinkableHandle::linkTies() const {
    Ravlin::Ties ties;
    std::string link = currentLink();
    // A handle that a load built unlinked follows its own link too, which it answers on where a later one fails.
    if (!kept_.loadedOwn.empty() && !Ravlin::CaseInsensitiveEqual()(kept_.loadedOwn, Ravlin::stripIdSuffix(link)))
        ties.push_back({loadedLinkSetting, {kept_.loadedOwn}});
    if (!link.empty())
        ties.insert(ties.begin(), {linkProperty, {std::move(link)}});
    return ties;
}

std::optional<std::string> RelinkableHandle::takeSaved(const char* property, bool mayBeEmpty) {
    if (!properties()->findUserProperty(property))
        return std::nullopt;
    // Taken once, whether or not the file spoiled it.
    Ravlin::ValueObject::UserProperties kept = properties()->userProperties();
    const auto forget = [&] {
        kept.erase(property);
        properties()->setUserProperties(std::move(kept));
    };
    const auto argument = Ravlin::arg<std::string>(property, "");
    try {
        std::optional<std::string> id = Ravlin::recordedSetting(*this, mayBeEmpty ? argument.byDefault("") : argument);
        forget();
        return id;
    } catch (...) {
        forget();
        throw;
    }
}

void RelinkableHandle::takeFileLinks() {
    // Its own link is empty where its cell linked it to nothing.
    const std::optional<std::string> own = takeSaved(ownLinkProperty, true);
    const std::optional<std::string> set = takeSaved(setterLinkProperty, false);
    if (!own && !set)
        return;
    // The file's link is the setter's where it keeps the handle's own apart, and the handle's own where it keeps the
    // setter's apart.
    const std::string file = currentLink();
    kept_.set = set.value_or(file);
    // A load builds it on its own link wherever it can, as its cell built it; else it follows that link.
    if (!links().builtOnOwn)
        kept_.loadedOwn = Ravlin::stripIdSuffix(set ? file : *own);
    // From now on the handle holds the setter's link as a setter cell leaves it, recorded and followed before it is
    // made, so that the handle follows it where it cannot be made yet.
    record();
}

shared_ptr<Ravlin::ValueObject> RelinkableHandle::savedProperties() {
    const Links state = links();
    if (!state.set)
        return properties();
    // Written on what it answers on, so that a load refuses the book only for that, and older builds read it so.
    const shared_ptr<Ravlin::ValueObject> saved = properties()->copy();
    if (!state.set->empty() && Ravlin::CaseInsensitiveEqual()(answeringLink(), *state.set)) {
        saved->setProperty(ownLinkProperty, state.own);
    } else {
        saved->setProperty(linkProperty, state.own);
        saved->setProperty(setterLinkProperty, *state.set);
    }
    return saved;
}

void RelinkableHandle::restore(Setting setting) {
    if (setting == Setting::Fixings)
        return;
    takeFileLinks();
    if (setting != Setting::References)
        return;
    try {
        answerOn(currentLink(), kept_.set ? As::Set : As::Own);
    } catch (...) {
        // Rebuilt unlinked, as its load made it, it answers on its own link.
        fallBack();
        throw;
    }
}

bool RelinkableHandle::releaseReferences() {
    const Links state = links();
    const std::string recorded(Ravlin::stripIdSuffix(currentLink()));
    // Holding the link that it was built with, it is rebuilt, unless that leads back to it: a rebuild on itself.
    const bool loop = leadsTo(recorded, *this);
    if (!state.set && !loop)
        return false;
    // As in a book entered afresh whose setter cell fails: on its own link, unless that is what cannot be had.
    if (const std::string own = ownToAnswerOn(state); !own.empty() && !Ravlin::CaseInsensitiveEqual()(own, recorded)) {
        try {
            answerOn(own, As::Other);
            return true;
        } catch (const std::exception&) {
            // What it was built with cannot be had either.
        }
    }
    // Its own link cannot be had: rebuilt, it fails naming what that lacks, as its cell would in a fresh book.
    if (!state.own.empty() && !loop)
        return false;
    if (!empty())
        unlink();
    return true;
}

void RelinkableHandle::inherit(const Ravlin::Object& replaced) {
    Object::inherit(replaced);
    const auto* handle = dynamic_cast<const RelinkableHandle*>(&replaced);
    if (!handle)
        return;
    // Rebuilt, it is still what its load made, and fails where the link that the load gave it cannot be had, gone or
    // of another class, as the handle of a book entered afresh whose cell names it. It takes the setter's link only
    // below, and one that its cell linked the rebuild has built on that link already.
    if (handle->properties() == properties()) {
        kept_.loadedOwn = handle->kept_.loadedOwn;
        fallBack();
    }
    if (!handle->kept_.set)
        return;
    kept_.set = handle->currentLink();
    properties()->setProperty(linkProperty, *kept_.set);
}

Ravlin::Ties RelinkableHandle::ties() const {
    Ravlin::Ties ties = Object::ties();
    const Ravlin::Ties links = linkTies();
    ties.insert(ties.end(), links.begin(), links.end());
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
