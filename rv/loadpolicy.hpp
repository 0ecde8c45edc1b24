#pragma once

#include <string>

namespace Ravlin {

struct ValueObjectClass;

/// How a load treats the objects of one class. The class's constructor declares it.
struct LoadPolicy {
    /// Links the handle stored under `handle` to the object stored under `target`.
    using Link = void (*)(const std::string& handle, const std::string& target);

    /// A setting that cannot be restored, or an engine or pricer that the load does not bring, fails the load. For
    /// other classes it is only logged: their files have always loaded without them, and so still must.
    bool strict = false;
    /// Of a handle: the field that names its target, and how the handle is linked. A load builds a handle on its
    /// target where that is stored already, as its cell does, and else unlinked, for the target is then usually built
    /// on it; either way it links it as soon as the target is stored. Null for other classes.
    const char* linkField = nullptr;
    Link link = nullptr;
    /// Of a handle: the user property in which a file keeps apart the link that the handle's cell, or the load that
    /// made it, gave it, where the link field holds a setter's link that the handle answered on. Such a handle is built
    /// unlinked and then linked, as a cell builds a handle that a setter links later, and takes its own link back with
    /// its other settings. Null for other classes.
    const char* ownLinkProperty = nullptr;
};

/// A class that object files may hold, and how a load treats its objects.
struct LoadableClass {
    const ValueObjectClass* objectClass;
    LoadPolicy policy;
};

} // namespace Ravlin
