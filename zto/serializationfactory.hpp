#pragma once

#include "rv/serializationfactory.hpp"

namespace ZantorAddin {

/// Knows every declared constructor by its class number, and how a load treats its objects.
class SerializationFactory : public Ravlin::SerializationFactory {
public:
    SerializationFactory();
};

} // namespace ZantorAddin
