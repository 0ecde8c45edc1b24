#include "rv/loadorder.hpp"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <span>

namespace Ravlin {

namespace {

/// For each item, those that wait for it: the edges reversed.
Edges reversed(const Edges& before) {
    Edges after(before.size());
    for (std::size_t item = 0; item < before.size(); ++item)
        for (const std::size_t earlier : before[item])
            after[earlier].push_back(item);
    return after;
}

/// For each item, its strongly connected component, as the index of one of its members: Kosaraju's algorithm, with a
/// depth-first search along the edges and then one along the reversed edges from the latest finished item down.
std::vector<std::size_t> componentsOf(const Edges& before) {
    const std::size_t count = before.size();
    std::vector<std::size_t> finished;
    std::vector<bool> seen(count);
    for (std::size_t start = 0; start < count; ++start) {
        if (seen[start])
            continue;
        seen[start] = true;
        std::vector<std::pair<std::size_t, std::size_t>> path{{start, 0}};
        while (!path.empty()) {
            auto& [item, next] = path.back();
            if (next == before[item].size()) {
                finished.push_back(item);
                path.pop_back();
            } else if (const std::size_t earlier = before[item][next++]; !seen[earlier]) {
                seen[earlier] = true;
                path.emplace_back(earlier, 0);
            }
        }
    }
    const Edges after = reversed(before);
    std::vector<std::size_t> component(count, count);
    for (auto root = finished.rbegin(); root != finished.rend(); ++root) {
        if (component[*root] != count)
            continue;
        component[*root] = *root;
        std::vector<std::size_t> pending{*root};
        while (!pending.empty()) {
            const std::size_t item = pending.back();
            pending.pop_back();
            for (const std::size_t later : after[item])
                if (component[later] == count) {
                    component[later] = *root;
                    pending.push_back(later);
                }
        }
    }
    return component;
}

/// Every required edge, and each preferred one, inherited along the required edges in `requiredOrder`, that lies
/// between two strongly connected components of them all.
Edges orderEdges(const Edges& required, Edges preferred, const std::vector<std::size_t>& requiredOrder) {
    for (const std::size_t item : requiredOrder) {
        for (const std::size_t earlier : required[item])
            preferred[item].insert(preferred[item].end(), preferred[earlier].begin(), preferred[earlier].end());
        std::ranges::sort(preferred[item]);
        preferred[item].erase(std::unique(preferred[item].begin(), preferred[item].end()), preferred[item].end());
    }
    Edges all = required;
    for (std::size_t item = 0; item < all.size(); ++item)
        all[item].insert(all[item].end(), preferred[item].begin(), preferred[item].end());
    const std::vector<std::size_t> component = componentsOf(all);
    Edges before = required;
    for (std::size_t item = 0; item < before.size(); ++item)
        for (const std::size_t earlier : preferred[item])
            if (component[earlier] != component[item])
                before[item].push_back(earlier);
    return before;
}

} // namespace

std::vector<std::size_t> topologicalOrder(const Edges& before) {
    const std::size_t count = before.size();
    // Few allocations, for the sake of a rebuild's many small graphs: one block holds how many items each still waits
    // for, and then where the items that wait for each stand in `after`, which holds the edges reversed.
    std::vector<std::size_t> counts(2 * count + 2);
    const std::span<std::size_t> waiting = std::span(counts).first(count), start = std::span(counts).subspan(count);
    for (std::size_t item = 0; item < count; ++item) {
        waiting[item] = before[item].size();
        for (const std::size_t earlier : before[item])
            ++start[earlier + 1];
    }
    // Each `start[item + 1]` is where the items that wait for `item` end, and then, once they are placed from the end,
    // where they begin.
    std::partial_sum(start.begin(), start.end() - 1, start.begin());
    start[count + 1] = start[count];
    std::vector<std::size_t> after(start[count]);
    for (std::size_t item = count; item-- > 0;)
        for (const std::size_t earlier : before[item])
            after[--start[earlier + 1]] = item;

    std::vector<std::size_t> readyItems;
    readyItems.reserve(count);
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready(std::greater<>(),
                                                                                     std::move(readyItems));
    for (std::size_t item = 0; item < count; ++item)
        if (waiting[item] == 0)
            ready.push(item);
    std::vector<std::size_t> order;
    order.reserve(count);
    while (!ready.empty()) {
        const std::size_t item = ready.top();
        ready.pop();
        order.push_back(item);
        for (std::size_t later = start[item + 1]; later < start[item + 2]; ++later)
            if (--waiting[after[later]] == 0)
                ready.push(after[later]);
    }
    return order;
}

std::vector<std::size_t> loadOrder(const Edges& required, const Edges& preferred) {
    return topologicalOrder(orderEdges(required, preferred, topologicalOrder(required)));
}

std::vector<std::size_t> loadOrder(const Edges& required, const Edges& first, const Edges& preferred) {
    if (std::ranges::all_of(first, [](const auto& earlier) { return earlier.empty(); }))
        return loadOrder(required, preferred);
    // What `first` keeps of its preferences binds the others as a requirement does.
    return loadOrder(orderEdges(required, first, topologicalOrder(required)), preferred);
}

std::vector<std::size_t> cycleIn(const Edges& edges) {
    std::vector<bool> placed(edges.size());
    std::size_t placedCount = 0;
    for (const std::size_t item : topologicalOrder(edges)) {
        placed[item] = true;
        ++placedCount;
    }
    if (placedCount == edges.size())
        return {};
    // Every item left out waits for another that is left out.
    std::vector<std::size_t> path{static_cast<std::size_t>(std::ranges::find(placed, false) - placed.begin())};
    std::vector<std::size_t> stepOf(edges.size(), edges.size());
    while (stepOf[path.back()] == edges.size()) {
        stepOf[path.back()] = path.size() - 1;
        path.push_back(*std::ranges::find_if(edges[path.back()], [&](std::size_t item) { return !placed[item]; }));
    }
    return {path.begin() + static_cast<std::ptrdiff_t>(stepOf[path.back()]), path.end()};
}

std::string builtOnText(const std::vector<std::size_t>& cycle, const std::vector<std::string>& ids) {
    std::string text = "object '" + ids[cycle[0]] + "' is built on '" + ids[cycle[1]] + "'";
    for (std::size_t step = 2; step < cycle.size(); ++step)
        text += ", which is built on '" + ids[cycle[step]] + "'";
    return text;
}

} // namespace Ravlin
