#pragma once

#include "zt/time/calendar.hpp"

// The calendars of the national markets. Each market has one set of holidays for the whole process, so an edit through
// any of its calendars reaches all of them. The holidays are in this folder's tables, one file for each region below;
// those that follow no rule (lunar feasts, one-off closings) are listed up to 2014 at the latest.

namespace Zantor {

// The Americas

class Argentina : public Calendar {
public:
    enum Market : Integer { Merval };
    explicit Argentina(Market market = Merval);
};

class Brazil : public Calendar {
public:
    enum Market : Integer { Settlement, Exchange };
    explicit Brazil(Market market = Settlement);
};

class Canada : public Calendar {
public:
    enum Market : Integer { Settlement, TSX };
    explicit Canada(Market market = Settlement);
};

class Mexico : public Calendar {
public:
    enum Market : Integer { BMV };
    explicit Mexico(Market market = BMV);
};

class UnitedStates : public Calendar {
public:
    enum Market : Integer { Settlement, NYSE, GovernmentBond, NERC };
    explicit UnitedStates(Market market = Settlement);
};

// Western Europe

class TARGET : public Calendar {
public:
    TARGET();
};

class Germany : public Calendar {
public:
    enum Market : Integer { Settlement, FrankfurtStockExchange, Xetra, Eurex, Euwax };
    explicit Germany(Market market = Settlement);
};

class Italy : public Calendar {
public:
    enum Market : Integer { Settlement, Exchange };
    explicit Italy(Market market = Settlement);
};

class Switzerland : public Calendar {
public:
    Switzerland();
};

class UnitedKingdom : public Calendar {
public:
    enum Market : Integer { Settlement, Exchange, Metals };
    explicit UnitedKingdom(Market market = Settlement);
};

// The Nordic countries

class Denmark : public Calendar {
public:
    Denmark();
};

class Finland : public Calendar {
public:
    Finland();
};

class Iceland : public Calendar {
public:
    enum Market : Integer { ICEX };
    explicit Iceland(Market market = ICEX);
};

class Norway : public Calendar {
public:
    Norway();
};

class Sweden : public Calendar {
public:
    Sweden();
};

// Central and Eastern Europe

class CzechRepublic : public Calendar {
public:
    enum Market : Integer { PSE };
    explicit CzechRepublic(Market market = PSE);
};

class Hungary : public Calendar {
public:
    Hungary();
};

class Poland : public Calendar {
public:
    Poland();
};

class Russia : public Calendar {
public:
    Russia();
};

class Slovakia : public Calendar {
public:
    enum Market : Integer { BSSE };
    explicit Slovakia(Market market = BSSE);
};

class Ukraine : public Calendar {
public:
    enum Market : Integer { USE };
    explicit Ukraine(Market market = USE);
};

// The Middle East and Africa

class SaudiArabia : public Calendar {
public:
    enum Market : Integer { Tadawul };
    explicit SaudiArabia(Market market = Tadawul);
};

class SouthAfrica : public Calendar {
public:
    SouthAfrica();
};

class Turkey : public Calendar {
public:
    Turkey();
};

// East Asia

class China : public Calendar {
public:
    enum Market : Integer { SSE };
    explicit China(Market market = SSE);
};

class HongKong : public Calendar {
public:
    enum Market : Integer { HKEx };
    explicit HongKong(Market market = HKEx);
};

class Japan : public Calendar {
public:
    Japan();
};

class SouthKorea : public Calendar {
public:
    enum Market : Integer { Settlement, KRX };
    explicit SouthKorea(Market market = Settlement);
};

class Taiwan : public Calendar {
public:
    enum Market : Integer { TSEC };
    explicit Taiwan(Market market = TSEC);
};

// South Asia and Oceania

class Australia : public Calendar {
public:
    Australia();
};

class India : public Calendar {
public:
    enum Market : Integer { NSE };
    explicit India(Market market = NSE);
};

class Indonesia : public Calendar {
public:
    enum Market : Integer { BEJ, JSX, Unified };
    explicit Indonesia(Market market = BEJ);
};

class NewZealand : public Calendar {
public:
    NewZealand();
};

class Singapore : public Calendar {
public:
    enum Market : Integer { SGX };
    explicit Singapore(Market market = SGX);
};

} // namespace Zantor
