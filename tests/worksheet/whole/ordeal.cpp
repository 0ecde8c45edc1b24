/*
 * Runs worksheet calls in a forked copy of the test process and reports from the parent how the
 * copy ended. Before each step the copy writes what it is about to do into a shared mapping, so
 * the parent can name the culprit even after a crash. Calls made through `timed` and `survive`
 * rely on `isolate` around them: the timer kills the process that it runs in, and only the copy
 * may die.
 */
#include "tests/worksheet/whole/ordeal.hpp"

#include <algorithm>
#include <cstring>
#include <set>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

/// Under AddressSanitizer a limit on the address space is impossible; this stands in for it.
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
    return "max_allocation_size_mb=1024";
}

namespace Testing {

namespace {

/// Processor time, which a busy machine does not stretch. A sanitized build is some twenty times slower, and a long
/// analysis over the whole range of dates takes over a minute there.
constexpr int secondsPerCall = sanitized ? 180 : 5;
constexpr rlim_t addressSpace = 2'000'000'000;

// Once the time is used up, SIGPROF arrives and by default ends the process, which `isolate`
// reports as a hang. Zero seconds disarms the timer.
void limitTime(int seconds) {
    const itimerval timer{{}, {seconds, 0}};
    setitimer(ITIMER_PROF, &timer, nullptr);
}

// Cuts text that does not fit: a name of 200 characters leaves its first 127 in a place of 128,
// then the terminator.
template <std::size_t size>
void store(const std::string& text, char (&place)[size]) {
    place[text.copy(place, size - 1)] = '\0';
}

/// Why a result is unacceptable; empty when it is not.
std::string complaintAbout(const Call& call, const Value& result) {
    // These hand on error values, or have no cell to leave a message in.
    static const std::set<std::string> silent = {
        "rvFilter",           "rvPack", "rvRangeRetrieveError", "rvRemoveInvalidColumns", "rvRemoveInvalidRows",
        "rvRetrieveErrorImpl"};
    const std::string& message = result.message();
    // A message holding only the function's name and the separator explains nothing, so it counts
    // as none.
    if (message.empty() || message == call.function->name + " - ") {
        // #N/A is how an empty list or an absent number shows.
        const auto isFailure = [](const Value& cell) { return cell.isError() && cell.error() != Error::NA; };
        const bool failed = result.isArray() ? std::ranges::any_of(result.elements(), isFailure) : isFailure(result);
        return failed && !silent.contains(call.function->name) ? "an error without a message" : "";
    }
    for (const char* symptom :
         {"bad_", "bad optional", "std::vector larger", "_M_", "::at", "vector::", "unknown error type"})
        if (message.find(symptom) != std::string::npos)
            return "a failure that the add-in did not foresee";
    return {};
}

bool takesOtherClass(const Value& result) {
    return result.message().find("unable to convert reference") != std::string::npos ||
           result.message().find("; it must be an object of class") != std::string::npos;
}

} // namespace

// Plain arrays rather than strings, since a string's heap memory would belong to the copy alone
// and the parent could not follow its pointer.
struct Ordeal::Progress {
    char attack[1024];
    char function[128];
};

Ordeal::Ordeal()
    : progress_(static_cast<Progress*>(
          mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    if (progress_ == MAP_FAILED)
        throw std::bad_alloc();
}

Ordeal::~Ordeal() {
    munmap(progress_, sizeof(Progress));
}

// Deals the calls out in turn: with eight shares, parameter 3 takes calls 3, 11, 19 and so on, so
// neighbouring calls go to different shares.
std::vector<Call> Ordeal::myShareOf(const std::vector<Call>& calls) const {
    std::vector<Call> share;
    for (std::size_t i = GetParam(); i < calls.size(); i += shares)
        share.push_back(calls[i]);
    return share;
}

void Ordeal::isolate(const std::function<void()>& trial) {
    const auto failures = [] {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    };
    *progress_ = {};
    // Output still buffered at the fork would be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t copy = fork();
    ASSERT_GE(copy, 0);
    if (copy == 0) {
        // The copy starts with the failures that this test already had; only those added since may
        // decide its exit code.
        const int inherited = failures();
        if (const rlimit limit{addressSpace, addressSpace}; !sanitized)
            setrlimit(RLIMIT_AS, &limit);
        // An exception that escaped here would skip the `std::exit` below, and the copy would run
        // on into the parent's code.
        EXPECT_NO_THROW(trial());
        store("xlAutoClose", progress_->function);
        EXPECT_TRUE(excel().close());
        EXPECT_EQ(excel().faults(), std::vector<std::string>()) << progress_->attack;
        store("the check for leaks", progress_->function);
        std::exit(failures() > inherited ? 2 : 0);
    }

    int status = 0;
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    // Failures recorded in the copy stay in its memory, so the parent must add one of its own.
    // Code 2 means that the copy has printed the details; any other nonzero status means that it
    // ended early.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        ADD_FAILURE() << "see above";
    else if (status != 0)
        ADD_FAILURE() << (WIFSIGNALED(status) && WTERMSIG(status) == SIGPROF ? "hung in " : "died in ")
                      << progress_->function << " after " << progress_->attack;
}

void Ordeal::renewBook() {
    call("rvRepositoryDeleteAllObjects", true).boolean();
    enter(book());
}

void Ordeal::announce(const std::string& attack) {
    store(attack, progress_->attack);
}

Value Ordeal::timed(const Call& call) {
    store(call.function->name, progress_->function);
    limitTime(secondsPerCall);
    Value result = make(call);
    limitTime(0);
    return result;
}

Value Ordeal::survive(const Call& call) {
    const Value result = timed(call);
    if (const std::string complaint = complaintAbout(call, result); !complaint.empty())
        ADD_FAILURE() << complaint << ": " << call.function->name << " = " << result << " after " << progress_->attack;
    return result;
}

// Asks the member questions at once, through `survive`, to learn which ones the class of `id`
// takes, so `id` must already exist.
std::vector<Call> Ordeal::usesOf(const std::string& id) {
    constexpr std::size_t mostSteps = 8, mostQuestions = 8;
    std::vector<std::string> affected{id};
    const auto isAffected = [&affected](const Call& call) {
        return std::ranges::any_of(affected, [&call](const std::string& object) { return call.mentions(object); });
    };

    std::vector<Call> uses;
    for (const Call& call : calls()) {
        const bool isItself = call.role == Role::Object && call.subject() == id;
        if (call.role == Role::Answer || isItself || uses.size() == mostSteps || !isAffected(call))
            continue;
        uses.push_back(call);
        // What this call builds is now affected too: if it makes `b` from `id`, a later call that
        // mentions `b` also counts. The single pass finds only users that come after their
        // builder.
        if (!call.subject().empty())
            affected.push_back(call.subject());
    }

    std::vector<Call> indirect;
    std::set<const Host::Registration*> asked;
    for (Call question : calls(Role::Answer)) {
        if (question.subject() != id && isAffected(question))
            indirect.push_back(question);
        // Each function is tried once on `id`, however many calls use it.
        if (!question.isMember() || !asked.insert(question.function).second)
            continue;
        question.arguments.front() = id;
        if (!takesOtherClass(survive(question)))
            uses.push_back(question);
    }
    // Spreads the picks over the whole list and keeps them to `mostQuestions`: 20 questions give a
    // stride of 3 and 7 picks, 15 give a stride of 2 and 8 picks.
    for (std::size_t i = 0; i < indirect.size(); i += 1 + indirect.size() / mostQuestions)
        uses.push_back(indirect[i]);
    return uses;
}

} // namespace Testing
