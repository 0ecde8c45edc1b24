#pragma once

#include "zt/errors.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zt/pricingengines/pricingengine.hpp"
#include "zt/time/date.hpp"
#include "zt/types.hpp"

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Zantor {

/// Anything with a price. It hands its terms to a pricing engine and keeps the answer until something it observes
/// changes; every instrument observes the evaluation date. An expired instrument is worth 0 and needs no engine.
class Instrument : public LazyObject {
public:
    using AdditionalResults = std::map<std::string, boost::any>;

    /// What every engine returns. A field that the engine does not provide stays null.
    class results : public virtual PricingEngine::results {
    public:
        results() = default;
        /// A copy holds a map of its own.
        results(const results& other);
        results& operator=(const results& other);

        void reset() override;

        Real value = nullReal;
        Real errorEstimate = nullReal;
        Date valuationDate;

        /// What the engine gives beyond the fields above, made where it is first written.
        AdditionalResults& additionalResults();
        /// Null where nothing more has been given since the last reset.
        const AdditionalResults* additionalResultsGiven() const { return additionalResults_.get(); }

    private:
        /// Held apart, so that a valuation that gives nothing more, as most engines' do, neither reads nor writes
        /// a map's bytes beside the figures it gives.
        std::unique_ptr<AdditionalResults> additionalResults_;

        /// Asserts the layout above, in the source.
        struct LaidOut;
    };

    /// Each calculates first, and fails with "... not provided" when the engine gave no such result.
    Real NPV() const;
    Real errorEstimate() const;
    Date valuationDate() const;
    template <class T>
    T result(const std::string& tag) const {
        return boost::any_cast<T>(additionalResult(tag));
    }
    /// The result of that name, of whatever type the engine gave it. Calculates first.
    const boost::any& additionalResult(const std::string& tag) const;

    /// True when nothing is left to value.
    virtual bool isExpired() const = 0;

    /// An empty pointer leaves the instrument without an engine.
    void setPricingEngine(const boost::shared_ptr<PricingEngine>& engine);

    /// For an instrument that does not hear of changes to its market: from now on every result is calculated afresh.
    void disableCaching() { cachesResults_ = false; }

    void calculate() const override;

    /// Describes the instrument in the engine's record. Instruments that use an engine must override it.
    virtual void setupArguments(PricingEngine::arguments* record) const;
    /// Copies the engine's answer. An override calls its base first.
    virtual void fetchResults(const PricingEngine::results* record) const;
    /// Fails with "wrong engine type" unless `engine` takes the terms that `setupArguments` gives and answers what
    /// `fetchResults` reads, so that an engine of another family is refused before it is set. It asks of the types of
    /// the engine's records alone, which the engine's class fixes: an engine of a class that fits always fits. An
    /// override calls its base first.
    virtual void checkEngine(const PricingEngine& engine) const;

protected:
    Instrument();

    void performCalculations() const override;
    /// Gives the cached results the values of an expired instrument. An override calls its base first.
    virtual void setupExpired() const;
    /// Called when an engine is set, or none (`engine` empty), before the instrument is told of the change. An
    /// override calls its base first.
    virtual void engineChanged(const PricingEngine* engine);

    /// One of an engine's records as the type that an instrument fills or reads, cast once for the engine that is set
    /// (`bind`, with the engine's record or null), when first handed over, so that later valuations on that engine
    /// cast nothing and setting engines one after another, as setter cells do at each recalculation, casts none. A
    /// record of another engine, such as that of a swaption's engine handed to its swap, is cast when it comes. Null
    /// where the record is of another family.
    ///
    /// Until first handed over, the record's address carries its lowest bit, which a record's alignment leaves free,
    /// so that a record handed over matches only once cast and the record with its cast fills two words: a swap reads
    /// its records at every valuation, and in a book that streams from memory each word costs its share of a line.
    template <class Record, class Typed>
    class TypedRecord {
        static constexpr std::uintptr_t toCast = 1;

    public:
        static_assert(alignof(Record) > toCast, "a record's address leaves its lowest bit free");

        void bind(Record* own) {
            own_ = reinterpret_cast<std::uintptr_t>(own) | toCast;
            typed_ = nullptr;
        }
        Typed* of(Record* record) const {
            const auto address = reinterpret_cast<std::uintptr_t>(record);
            if (address == own_) [[likely]]
                return typed_;
            if (address != (own_ & ~toCast))
                return dynamic_cast<Typed*>(record);
            typed_ = dynamic_cast<Typed*>(record);
            own_ = address;
            return typed_;
        }

    private:
        mutable std::uintptr_t own_ = toCast;
        mutable Typed* typed_ = nullptr;
    };

    /// An engine's record as the type that this instrument fills or reads; fails when the engine is of another family.
    template <class Arguments>
    static Arguments& argumentsAs(PricingEngine::arguments* record) {
        auto* typed = dynamic_cast<Arguments*>(record);
        ZT_REQUIRE(typed, "wrong argument type");
        return *typed;
    }
    template <class Results>
    static const Results& resultsAs(const PricingEngine::results* record, const char* failure = "wrong result type") {
        const auto* typed = dynamic_cast<const Results*>(record);
        ZT_REQUIRE(typed, failure);
        return *typed;
    }

    /// For `checkEngine`: the engine's records are of the types given.
    template <class Arguments>
    static void requireArgumentsOf(const PricingEngine& engine) {
        ZT_REQUIRE(dynamic_cast<Arguments*>(engine.getArguments()), "wrong engine type");
    }
    template <class Results>
    static void requireResultsOf(const PricingEngine& engine) {
        ZT_REQUIRE(dynamic_cast<const Results*>(engine.getResults()), "wrong engine type");
    }

    /// What `fetchResults` copies, for an override that has cast the record itself.
    void copyResults(const results& answer) const;

private:
    // First, beside the flags of its base: a book's valuation reads the instrument's fields by the thousand, and what
    // it reads lies in the fewest lines where no padding lies between.
    bool cachesResults_ = true;

protected:
    mutable Date valuationDate_;
    mutable Real NPV_ = nullReal;
    mutable Real errorEstimate_ = nullReal;

private:
    /// What the engine gave beyond its value, none where it gave nothing more, as most engines do: held apart, so that
    /// the instrument's fields that a valuation reads lie together. Never changed once made, and so shared by copies.
    mutable boost::shared_ptr<const AdditionalResults> additionalResults_;

protected:
    boost::shared_ptr<PricingEngine> engine_;

private:
    /// Asserts the layout above, in the source.
    struct LaidOut;
};

} // namespace Zantor
