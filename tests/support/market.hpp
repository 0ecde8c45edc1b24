#pragma once

#include "zt/indexes/indexmanager.hpp"
#include "zt/patterns/observable.hpp"
#include "zt/settings.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace Testing {

/// Starts each test on a business day of every major market, without fixings, and restores the settings after.
class MarketTest : public ::testing::Test {
protected:
    MarketTest() {
        moveTo(today);
        Zantor::IndexManager::instance().clearHistories();
    }
    ~MarketTest() override { Zantor::IndexManager::instance().clearHistories(); }

    static void moveTo(Zantor::Date date) { Zantor::Settings::instance().evaluationDate() = date; }

    const Zantor::Date today{13, Zantor::March, 2014}; ///< A Thursday.

private:
    Zantor::SavedSettings saved_;
};

/// Counts the notifications of one observable.
class Listener : public Zantor::Observer {
public:
    explicit Listener(boost::shared_ptr<Zantor::Observable> observable) { registerWith(std::move(observable)); }

    /// The notifications since the last call.
    int heard() { return std::exchange(count_, 0); }
    void update() override { ++count_; }

private:
    int count_ = 0;
};

} // namespace Testing
