#pragma once

#include "zt/instruments/option.hpp"
#include "zt/processes/blackscholesprocess.hpp"

/// A Black-Scholes process from the evaluation date with a flat risk-free rate `r`, dividend yield `q` and volatility,
/// all on Actual/365 (Fixed).
boost::shared_ptr<Zantor::GeneralizedBlackScholesProcess>
flatBlackScholesProcess(Zantor::Real spot, Zantor::Rate r, Zantor::Rate q, Zantor::Volatility volatility);

/// Whether exercising early cannot pay on flat rates: for a call where q ≤ min(0, r), for a put where r ≤ min(0, q).
bool earlyExerciseCannotPay(Zantor::Option::Type type, Zantor::Rate r, Zantor::Rate q);
