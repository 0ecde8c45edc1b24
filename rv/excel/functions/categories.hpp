#pragma once

// The groups of the framework's own functions. They are registered in this order, before all others.

#include "rv/excel/declaration.hpp"

namespace Ravlin {

enum class FunctionGroup {
    Enumerations = -9,
    Repository,
    Group,
    Logging,
    Object,
    Utilities,
    Range,
    Serialization,
    Properties
};

constexpr Category frameworkCategory(FunctionGroup group) {
    return {"rv", "Ravlin", static_cast<int>(group)};
}

using Texts = std::vector<std::string>;

} // namespace Ravlin
