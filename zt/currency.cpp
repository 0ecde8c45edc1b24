/*
 * Turns a fixed table of currencies into shared, immutable records and finds them by code. The
 * first call to `Currency::all` builds the records; a lookup then copies a pointer out of that
 * list, so all copies of a currency read the same record. The accessors follow that pointer and
 * fail on the empty currency, which has none. The euro's record is made before the others because
 * the currencies it replaced hold a reference to it.
 */
#include "zt/currency.hpp"

#include "zt/errors.hpp"
#include "zt/math/rounding.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <ostream>

namespace Zantor {

// Defined here so that the header needs only a declaration of `Rounding`. A record can contain a
// `Currency` because that is only a pointer to another record.
struct Currency::Data {
    std::string name;
    std::string code;
    Integer numericCode;
    std::string symbol;
    std::string fractionSymbol;
    Integer fractionsPerUnit;
    Rounding rounding;
    // The euro for a currency it replaced, otherwise empty. The euro's own is empty too, so
    // following it ends after one step: DEM, EUR, empty.
    Currency triangulationCurrency;
    // Argument 1 is the amount, 2 the code and 3 the symbol: 12.5 gives "$ 12.50" for USD and "ARS
    // 12.50" for ARS. The decimals shown are set here and not derived from `fractionsPerUnit`.
    std::string formatString;
};

namespace {

/// The euro rounds to the cent, and the currencies it replaced convert through it.
enum class Zone { Other, Euro, LegacyEuro };

// Holds only literals and numbers, so the table can be a compile-time constant; strings and shared
// pointers are made later by `record`.
struct Listing {
    const char* code;
    const char* name;
    Integer numericCode;
    const char* symbol;
    const char* fractionSymbol;
    Integer fractionsPerUnit;
    const char* formatString;
    // Kept last with a default, so only the rows of the euro and the currencies it replaced have
    // to name a zone.
    Zone zone = Zone::Other;
};

// The octal escapes are the cent (242), pound (243) and yen (245) signs of Windows-1252.
constexpr Listing listings[] = {
    // Americas
    {"ARS", "Argentinian peso", 32, "", "", 100, "%2% %1$.2f"},
    {"BRL", "Brazilian real", 986, "R$", "", 100, "%3% %1$.2f"},
    {"CAD", "Canadian dollar", 124, "Can$", "", 100, "%3% %1$.2f"},
    {"CLP", "Chilean peso", 152, "Ch$", "", 100, "%3% %1$.0f"},
    {"COP", "Colombian peso", 170, "Col$", "", 100, "%3% %1$.2f"},
    {"MXN", "Mexican peso", 484, "Mex$", "", 100, "%3% %1$.2f"},
    {"TTD", "Trinidad & Tobago dollar", 780, "TT$", "", 100, "%3% %1$.2f"},
    {"USD", "U.S. dollar", 840, "$", "\242", 100, "%3% %1$.2f"},
    {"VEB", "Venezuelan bolivar", 862, "Bs", "", 100, "%3% %1$.2f"},
    // Europe
    {"ATS", "Austrian shilling", 40, "", "", 100, "%2% %1$.2f", Zone::LegacyEuro},
    {"BEF", "Belgian franc", 56, "", "", 1, "%2% %1$.0f", Zone::LegacyEuro},
    {"BGL", "Bulgarian lev", 100, "lv", "", 100, "%1$.2f %3%"},
    {"BYR", "Belarussian ruble", 974, "BR", "", 1, "%2% %1$.0f"},
    {"CHF", "Swiss franc", 756, "SwF", "", 100, "%3% %1$.2f"},
    {"CYP", "Cyprus pound", 196, "\243C", "", 100, "%3% %1$.2f"},
    {"CZK", "Czech koruna", 203, "Kc", "", 100, "%1$.2f %3%"},
    {"DEM", "Deutsche mark", 276, "DM", "", 100, "%1$.2f %3%", Zone::LegacyEuro},
    {"DKK", "Danish krone", 208, "Dkr", "", 100, "%3% %1$.2f"},
    {"EEK", "Estonian kroon", 233, "KR", "", 100, "%1$.2f %2%"},
    {"ESP", "Spanish peseta", 724, "Pta", "", 100, "%1$.0f %3%", Zone::LegacyEuro},
    {"EUR", "European Euro", 978, "", "", 100, "%2% %1$.2f", Zone::Euro},
    {"FIM", "Finnish markka", 246, "mk", "", 100, "%1$.2f %3%", Zone::LegacyEuro},
    {"FRF", "French franc", 250, "", "", 100, "%1$.2f %2%", Zone::LegacyEuro},
    {"GBP", "British pound sterling", 826, "\243", "p", 100, "%3% %1$.2f"},
    {"GRD", "Greek drachma", 300, "", "", 100, "%1$.2f %2%", Zone::LegacyEuro},
    {"HUF", "Hungarian forint", 348, "Ft", "", 1, "%1$.0f %3%"},
    {"IEP", "Irish punt", 372, "", "", 100, "%2% %1$.2f", Zone::LegacyEuro},
    {"ISK", "Iceland krona", 352, "IKr", "", 100, "%1$.2f %3%"},
    {"ITL", "Italian lira", 380, "L", "", 1, "%3% %1$.0f", Zone::LegacyEuro},
    {"LTL", "Lithuanian litas", 440, "Lt", "", 100, "%1$.2f %3%"},
    {"LUF", "Luxembourg franc", 442, "F", "", 100, "%1$.0f %3%", Zone::LegacyEuro},
    {"LVL", "Latvian lat", 428, "Ls", "", 100, "%3% %1$.2f"},
    {"MTL", "Maltese lira", 470, "Lm", "", 100, "%3% %1$.2f"},
    {"NLG", "Dutch guilder", 528, "f", "", 100, "%3% %1$.2f", Zone::LegacyEuro},
    {"NOK", "Norwegian krone", 578, "NKr", "", 100, "%3% %1$.2f"},
    {"PLN", "Polish zloty", 985, "zl", "", 100, "%1$.2f %3%"},
    {"PTE", "Portuguese escudo", 620, "Esc", "", 100, "%1$.0f %3%", Zone::LegacyEuro},
    {"ROL", "Romanian leu", 642, "L", "", 100, "%1$.2f %3%"},
    {"SEK", "Swedish krona", 752, "kr", "", 100, "%1$.2f %3%"},
    {"SIT", "Slovenian tolar", 705, "SlT", "", 100, "%1$.2f %3%"},
    {"SKK", "Slovak koruna", 703, "Sk", "", 100, "%1$.2f %3%"},
    {"TRL", "Turkish lira", 792, "TL", "", 100, "%1$.0f %3%"},
    {"TRY", "New Turkish lira", 949, "YTL", "", 100, "%1$.2f %3%"},
    // Asia
    {"BDT", "Bangladesh taka", 50, "Bt", "", 100, "%3% %1$.2f"},
    {"CNY", "Chinese yuan", 156, "Y", "", 100, "%3% %1$.2f"},
    {"HKD", "Honk Kong dollar", 344, "HK$", "", 100, "%3% %1$.2f"},
    {"ILS", "Israeli shekel", 376, "NIS", "", 100, "%1$.2f %3%"},
    {"INR", "Indian rupee", 356, "Rs", "", 100, "%3% %1$.2f"},
    {"IQD", "Iraqi dinar", 368, "ID", "", 1000, "%2% %1$.3f"},
    {"IRR", "Iranian rial", 364, "Rls", "", 1, "%3% %1$.2f"},
    {"JPY", "Japanese yen", 392, "\245", "", 100, "%3% %1$.0f"},
    {"KRW", "South-Korean won", 410, "W", "", 100, "%3% %1$.0f"},
    {"KWD", "Kuwaiti dinar", 414, "KD", "", 1000, "%3% %1$.3f"},
    {"NPR", "Nepal rupee", 524, "NRs", "", 100, "%3% %1$.2f"},
    {"PKR", "Pakistani rupee", 586, "Rs", "", 100, "%3% %1$.2f"},
    {"SAR", "Saudi riyal", 682, "SRls", "", 100, "%3% %1$.2f"},
    {"SGD", "Singapore dollar", 702, "S$", "", 100, "%3% %1$.2f"},
    {"THB", "Thai baht", 764, "Bht", "", 100, "%1$.2f %3%"},
    {"TWD", "Taiwan dollar", 901, "NT$", "", 100, "%3% %1$.2f"},
    // Africa
    {"ZAR", "South-African rand", 710, "R", "", 100, "%3% %1$.2f"},
    // Oceania
    {"AUD", "Australian dollar", 36, "A$", "", 100, "%3% %1$.2f"},
    {"NZD", "New Zealand dollar", 554, "NZ$", "", 100, "%3% %1$.2f"},
};

// `euro` is used only for a `LegacyEuro` row. DEM gets a default `Rounding` and the euro to
// convert through; EUR gets the cent rounding and an empty triangulation currency.
boost::shared_ptr<const Currency::Data> record(const Listing& listing, const Currency& euro) {
    return boost::make_shared<Currency::Data>(Currency::Data{
        listing.name, listing.code, listing.numericCode, listing.symbol, listing.fractionSymbol,
        listing.fractionsPerUnit, listing.zone == Zone::Euro ? Rounding(2, Rounding::Nearest, 5) : Rounding(),
        listing.zone == Zone::LegacyEuro ? euro : Currency(), listing.formatString});
}

} // namespace

// The list keeps the order of the table and is built once, on the first call; C++ makes other
// threads wait until that is done. Nothing inside the initializer may construct a `Currency` from
// a code, since that constructor calls `all` and would enter the unfinished initialization again.
const std::vector<Currency>& Currency::all() {
    static const std::vector<Currency> currencies = [] {
        // Starts empty and has its record assigned directly, which avoids the lookup by code. The
        // lambda may write `data_` because it stands inside a member function.
        Currency euro;
        // The result of the search is dereferenced at once, so the table must keep a row in
        // `Zone::Euro`.
        euro.data_ = record(*std::ranges::find(listings, Zone::Euro, &Listing::zone), Currency());
        std::vector<Currency> result;
        // The EUR entry takes the record already made instead of building a second one, so it and
        // the triangulation currency of DEM or FRF are the same object.
        for (const Listing& listing : listings)
            result.emplace_back().data_ = listing.zone == Zone::Euro ? euro.data_ : record(listing, euro);
        return result;
    }();
    return currencies;
}

// Searches the list from the front and compares exactly, so "EUR" is found and "eur" fails. Both
// calls to `all` return the same vector, which makes the comparison with `end` valid.
Currency::Currency(std::string_view code) {
    const auto found = std::ranges::find(all(), code, &Currency::code);
    ZT_REQUIRE(found != all().end(), "unknown currency code " << code);
    data_ = found->data_;
}

// The reference points into the shared record, which the list in `all` keeps alive even after this
// `Currency` is gone. The same holds for the other accessors that return references.
const std::string& Currency::name() const {
    return data_->name;
}

const std::string& Currency::code() const {
    return data_->code;
}

Integer Currency::numericCode() const {
    return data_->numericCode;
}

const std::string& Currency::symbol() const {
    return data_->symbol;
}

const std::string& Currency::fractionSymbol() const {
    return data_->fractionSymbol;
}

Integer Currency::fractionsPerUnit() const {
    return data_->fractionsPerUnit;
}

const Rounding& Currency::rounding() const {
    return data_->rounding;
}

// An empty result means there is no intermediate currency, so check `empty` before reading from
// it.
const Currency& Currency::triangulationCurrency() const {
    return data_->triangulationCurrency;
}

const std::string& Currency::formatString() const {
    return data_->formatString;
}

// Compares names, so two rows of the table must not share one. An empty currency on either side
// fails in `name`; use `empty` to test for it, not a comparison with `Currency()`.
bool operator==(const Currency& left, const Currency& right) {
    return left.name() == right.name();
}

// The test for empty comes first because `code` would fail without a record.
std::ostream& operator<<(std::ostream& out, const Currency& currency) {
    return currency.empty() ? out << "null currency" : out << currency.code();
}

// Each construction is a lookup in `all`. These types add no data to `Currency`, so copying one
// into a plain `Currency` loses nothing.
CHFCurrency::CHFCurrency() : Currency("CHF") {}
EURCurrency::EURCurrency() : Currency("EUR") {}
GBPCurrency::GBPCurrency() : Currency("GBP") {}
JPYCurrency::JPYCurrency() : Currency("JPY") {}
USDCurrency::USDCurrency() : Currency("USD") {}

} // namespace Zantor
