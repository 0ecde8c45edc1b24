#include "rv/logger.hpp"
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/math/optimization/problem.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarket.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarketcalibration.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"
#include "zto/cmsmarket.hpp"
#include "zto/optimizers.hpp"
#include "zto/swaptionvolatilities.hpp"
#include "zto/termstructures.hpp"

#include <chrono>
#include <sstream>

namespace ZantorAddin {

ZT_CATEGORY(cmsmarketcalibration, financial);

class CmsMarketCalibration : public LibraryObject<Zantor::CmsMarketCalibration> {
public:
    using LibraryObject::LibraryObject;

    /// Calibrates, and calibrates again on the same terms whenever the cube is fitted anew because what its smiles
    /// are fitted to has moved, or what the CMS market is priced on, so that the cube answers as one calibrated on the
    /// market of the moment. A calibration that fails leaves the cube and the pricers as it found them, and is
    /// refused by the Guess that it started from, with the reason.
    Zantor::Array compute(const shared_ptr<Zantor::EndCriteria>& endCriteria,
                          const shared_ptr<Zantor::OptimizationMethod>& method, const Zantor::Array& guess,
                          bool isMeanReversionFixed) {
        library()->checkTerms(guess, isMeanReversionFixed);
        Zantor::Array result;
        try {
            result = run(endCriteria, method, guess, isMeanReversionFixed);
        } catch (const std::exception& e) {
            std::ostringstream start;
            for (const char* separator = "{"; const Real value : guess) {
                start << separator << value;
                separator = ", ";
            }
            ZT_FAIL("argument 'Guess': no calibration found from " << std::move(start).str() << "}: " << e.what());
        }
        if (const auto cube =
                boost::dynamic_pointer_cast<Zantor::SwaptionVolCube1>(library()->volCube().currentLink())) {
            const boost::weak_ptr<CmsMarketCalibration> self =
                boost::static_pointer_cast<CmsMarketCalibration>(shared_from_this());
            cube->whenRefitted([self, endCriteria, method, guess, isMeanReversionFixed] {
                const auto calibration = self.lock();
                if (!calibration || calibration->running_)
                    return;
                try {
                    calibration->run(endCriteria, method, guess, isMeanReversionFixed);
                } catch (const std::exception& e) {
                    // As in a book entered afresh whose calibration fails, the cube stays as fitted.
                    Ravlin::logWriteMessage("Unable to calibrate again with '" + calibration->properties()->storedId() +
                                                "' the cube whose market has moved: " + e.what(),
                                            Ravlin::logLevelWarning);
                }
            });
            marketWatch_.watch(*library()->cmsMarket(), cube);
        }
        return result;
    }

    /// The seconds that the last successful `compute` took.
    Real elapsed() const { return elapsed_.count(); }

private:
    Zantor::Array run(const shared_ptr<Zantor::EndCriteria>& endCriteria,
                      const shared_ptr<Zantor::OptimizationMethod>& method, const Zantor::Array& guess,
                      bool isMeanReversionFixed) {
        // A calibration refits the cube, which must not set it off again.
        struct Running {
            bool& flag;
            explicit Running(bool& flag) : flag(flag) { flag = true; }
            ~Running() { flag = false; }
        } running(running_);
        const auto start = std::chrono::steady_clock::now();
        Zantor::Array result = library()->compute(endCriteria, method, guess, isMeanReversionFixed);
        elapsed_ = std::chrono::round<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return result;
    }

    /// Has the cube fitted anew, and so calibrated again, at its next question once the CMS market's own market moves:
    /// its spreads, indexes, discount curve or the holidays that date its legs, none of which the cube's smiles are
    /// fitted to.
    class MarketWatch : public Zantor::Observer {
    public:
        void watch(const Zantor::CmsMarket& market, const shared_ptr<Zantor::SwaptionVolCube1>& cube) {
            unregisterWithAll();
            cube_ = cube;
            market.registerWithMarket(*this);
        }
        void update() override {
            if (const auto cube = cube_.lock())
                cube->refitAnew();
        }

    private:
        boost::weak_ptr<Zantor::SwaptionVolCube1> cube_;
    };

    std::chrono::duration<Real> elapsed_{};
    bool running_ = false;
    MarketWatch marketWatch_;
};
ZT_STORES(CmsMarketCalibration, Zantor::CmsMarketCalibration);

namespace {

Function sabrParameters(const Zantor::Matrix& (Zantor::CmsMarketCalibration::*parameters)() const) {
    return member<CmsMarketCalibration>("returns results of Sabr calibration.",
        [parameters](const CmsMarketCalibration& calibration) {
            return sabrParameterTable((*calibration.library().*parameters)());
        });
}

} // namespace

ZT_FUNCTION(ztCmsMarketCalibration) = constructor<CmsMarketCalibration>(
    arg<Handle<Zantor::SwaptionVolatilityStructure>>("VolCube", "Volatility Cube by Sabr."),
    arg<shared_ptr<Zantor::CmsMarket>>("CmsMarket", "CmsMarket object ID."),
    arg<Zantor::Matrix>("Weights", "weights for cms market calibration."),
    arg<Zantor::CmsMarketCalibration::CalibrationType>("CalibrationType",
        "calibration type (e.g. OnSpread, OnPrice, OnForwardPrice)."));

ZT_FUNCTION(ztCmsMarketCalibrationCompute) = member<CmsMarketCalibration>(
    "Return the best beta and mean reversion.",
    // Both are optional arguments, so that a cell can omit them, but the calibration has no defaults for them.
    arg<shared_ptr<Zantor::EndCriteria>>("EndCriteria", "EndCriteria object ID. Default value = .")
        .optional()
        .omittedMeaning("nothing, and it is refused: give one")
        .checkedBy(&Checks::given<shared_ptr<Zantor::EndCriteria>>),
    arg<shared_ptr<Zantor::OptimizationMethod>>("OptimizationMethod",
        "OptimizationMethod object ID. Default value = .")
        .optional()
        .omittedMeaning("nothing, and it is refused: give one")
        .checkedBy(&Checks::given<shared_ptr<Zantor::OptimizationMethod>>),
    arg<Zantor::Array>("Guess", "guess."),
    arg<bool>("IsMeanRevFixed", "if TRUE mean reversion parameter is not calibrated, the guess is used."),
    &CmsMarketCalibration::compute).recorded();

ZT_FUNCTION(ztCmsMarketCalibrationElapsed) = member<CmsMarketCalibration>(
    "Returns the elapsed time of the simultaneous calibration.",
    &CmsMarketCalibration::elapsed);

ZT_FUNCTION(ztCmsMarketCalibrationError) = member<Zantor::CmsMarketCalibration>(
    "Returns the error of the simultaneous calibration.",
    &Zantor::CmsMarketCalibration::error);

ZT_FUNCTION(ztCmsMarketCalibrationEndCriteria) = member<Zantor::CmsMarketCalibration>(
    "Returns the optimization end criteria of the simultaneous calibration.",
    &Zantor::CmsMarketCalibration::endCriteria);

ZT_FUNCTION(ztCmsMarketCalibrationSparseSabrParameters) =
    sabrParameters(&Zantor::CmsMarketCalibration::sparseSabrParameters);

ZT_FUNCTION(ztCmsMarketCalibrationDenseSabrParameters) =
    sabrParameters(&Zantor::CmsMarketCalibration::denseSabrParameters);

ZT_FUNCTION(ztSimultaneousCalibrationBrowseCmsMarket) = member<CmsMarketCalibration>(
    "return the market and implied spreads matrix.",
    [](const CmsMarketCalibration& calibration) { return cmsMarketTable(calibration.library()->browseCmsMarket()); });

} // namespace ZantorAddin
