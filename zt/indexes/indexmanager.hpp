#pragma once

#include "zt/patterns/observable.hpp"
#include "zt/patterns/singleton.hpp"
#include "zt/timeseries.hpp"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

namespace Zantor {

/// The fixings stored under one index name. Whoever changes them notifies the observers.
struct FixingHistory : Observable {
    TimeSeries fixings;

    void clear();
};

/// The process-wide store of fixings. Indexes whose names differ at most in letter case share one history, which
/// outlives them.
class IndexManager : public Singleton<IndexManager> {
public:
    /// Created empty when first asked for, and never replaced.
    const boost::shared_ptr<FixingHistory>& history(std::string indexName);
    void clearHistories();

private:
    friend class Singleton<IndexManager>;
    IndexManager() = default;

    std::map<std::string, boost::shared_ptr<FixingHistory>> histories_;
};

} // namespace Zantor
