#pragma once

namespace Zantor {

/// The switch, off at first, that lets a curve or an interpolation answer beyond its range. It notifies nobody.
class Extrapolator {
public:
    virtual ~Extrapolator() = default;

    void enableExtrapolation(bool enable = true) { extrapolate_ = enable; }
    void disableExtrapolation(bool disable = true) { extrapolate_ = !disable; }
    bool allowsExtrapolation() const { return extrapolate_; }

private:
    bool extrapolate_ = false;
};

} // namespace Zantor
