#pragma once

// The order in which a load builds its objects, and in which a rebuild remakes them.

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace Ravlin {

/// For each item of a graph, by position, the items that must come before it. An item may be listed twice. Most items
/// of a rebuild wait for one or two others, which then need no allocation.
using Edges = std::vector<boost::container::small_vector<std::size_t, 2>>;

/// Each item once all that it waits for have been placed, the earliest position first among those that are ready
/// (Kahn's algorithm). Items on a cycle, or waiting for one, are left out.
std::vector<std::size_t> topologicalOrder(const Edges& before);

/// The items in an order that places each after those that `required` puts before it, and, where that closes no
/// cycle, after those that `preferred` puts before it; an item also prefers what the items that it requires prefer.
/// Otherwise the earlier position comes first. Items on a cycle of `required`, or waiting for one, are left out.
std::vector<std::size_t> loadOrder(const Edges& required, const Edges& preferred);

/// As `loadOrder(required, preferred)`, where the preferences of `first` come before those of `preferred`: each item is
/// placed after what `first` puts before it where that closes no cycle with `required`, and after what `preferred`
/// puts before it where that closes no cycle with both. So a cycle that a preference of each kind closes is broken at
/// the preference of `preferred`.
std::vector<std::size_t> loadOrder(const Edges& required, const Edges& first, const Edges& preferred);

/// A cycle of `edges`, as items each of which waits for the next, from one that is also the last; empty when there is
/// none. It starts from the earliest item that waits for a cycle and follows, at each item, the first edge that leads
/// back to one.
std::vector<std::size_t> cycleIn(const Edges& edges);

/// "object 'a' is built on 'b', which is built on 'a'": a cycle of `cycleIn` in words, by the items' identifiers.
std::string builtOnText(const std::vector<std::size_t>& cycle, const std::vector<std::string>& ids);

} // namespace Ravlin
