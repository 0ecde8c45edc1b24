#include "zto/handles.hpp"

namespace ZantorAddin {

std::string HandleObject::currentLink() const {
    return properties()->getProperty(RelinkableHandle::linkProperty).get<std::string>();
}

void RelinkableHandle::linkTo(const std::string& id) {
    const shared_ptr<Ravlin::Object> before = linkedObject_;
    try {
        if (!id.empty())
            relink(id);
    } catch (...) {
        // When it is an observer that fails, the link has moved all the same.
        if (linkedObject_ != before)
            properties()->setProperty(linkProperty, id);
        throw;
    }
    properties()->setProperty(linkProperty, id);
}

const shared_ptr<Ravlin::Object>& RelinkableHandle::linkedObject() const {
    if (!linkedObject_)
        Ravlin::fail("Attempt to retrieve null object reference");
    return linkedObject_;
}

void failCoercion(const std::string& wanted) {
    Ravlin::fail("Unable to coerce value from type '", Ravlin::typeName<shared_ptr<Ravlin::Object>>(), "' to type '",
                 wanted, "' - all conversions failed");
}

void failLinkCast(const std::string& linked, const std::string& wanted) {
    Ravlin::fail("unable to convert reference from class '", linked, "' to class '", wanted, "'");
}

} // namespace ZantorAddin
