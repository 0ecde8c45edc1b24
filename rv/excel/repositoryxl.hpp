#pragma once

#include "rv/excel/callingrange.hpp"
#include "rv/excel/excelrecords.hpp"
#include "rv/excel/rangereference.hpp"
#include "rv/repository.hpp"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ravlin {

class FunctionCall;

/// The repository as the add-in runs it: every object lives in the cells that stored it, and every cell keeps the
/// message of its last failure.
class RepositoryXL : public Repository {
public:
    static RepositoryXL& instance();

    void configure(Configuration letters) { letters_ = letters; }

    /// Stores for the current call and returns the identifier with a new update suffix. The cell that owns the
    /// identifier may always store again; another one only with `overwrite`, and then it is the owner.
    std::string storeObject(const std::string& id, boost::shared_ptr<Object> object, bool overwrite,
                            Origin origin) override;

    /// About the calling range in which a stored object lives.
    std::string callerAddress(std::string_view id) const;
    std::string callerKey(std::string_view id) const;
    std::string updateCounter(std::string_view id) const;
    bool isOrphan(std::string_view id) const;

    /// Deletes the objects whose cells are gone.
    void collectGarbage(bool deletePermanent);

    /// Keeps the message for the caller, if there is a `call`, and writes it to the log.
    static void logError(const char* message, FunctionCall* call) noexcept;
    void clearError(FunctionCall& call);
    /// The message kept for the formula that holds these cells, or the empty text.
    std::string retrieveError(const XLOPER& range) const;
    const std::string& vbaError() const { return vbaError_; }

    void logAllObjects(std::ostream& out) const override;

    /// Drops all objects, messages and calling ranges.
    void clear();

private:
    Configuration letters_;
    CallingRanges callingRanges_;
    std::map<std::string, std::string> errors_; ///< By the caller's reference text in upper case.
    /// By identifier in upper case, the keys of the ranges that stored it before a load or another cell took it over.
    std::unordered_map<std::string, std::vector<std::string>> formerOwners_;
    std::string vbaError_;
};

} // namespace Ravlin
