/*
 * Keeps one shared history per upper-cased index name, and tells its observers when it is emptied.
 */
#include "zt/indexes/indexmanager.hpp"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/make_shared.hpp>

#include <locale>
#include <utility>

namespace Zantor {

void FixingHistory::clear() {
    fixings.clear();
    notifyObservers();
}

const boost::shared_ptr<FixingHistory>& IndexManager::history(std::string indexName) {
    // The classic locale keeps the key independent of the process's global locale.
    boost::algorithm::to_upper(indexName, std::locale::classic());
    auto found = histories_.find(indexName);
    if (found == histories_.end())
        found = histories_.emplace(std::move(indexName), boost::make_shared<FixingHistory>()).first;
    return found->second;
}

void IndexManager::clearHistories() {
    // Histories are emptied in place, not removed, so indexes that hold one stay attached to the
    // store.
    for (const auto& [name, history] : histories_)
        history->clear();
}

} // namespace Zantor
