#pragma once

#include "rv/serializationfactory.hpp"

namespace ZantorAddin {

/// Knows every declared constructor by its class number, and restores on loading what users had set on their objects.
class SerializationFactory : public Ravlin::SerializationFactory {
public:
    SerializationFactory();

private:
    std::unique_ptr<Ravlin::Processor> makeProcessor() const override;
};

} // namespace ZantorAddin
