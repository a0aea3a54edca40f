// Coefficients of the two elliptic oversampling filters.
#include "OversamplingFilter.h"

namespace osk
{
namespace
{
// b(k) = b(15 - k), k = 0..7; a(k), k = 0..15.
constexpr OversamplingFilter<15>::Numerator numerator4x {
    0.000133886445546638, -0.00072940493374975, 0.00224187933728392, -0.00458803975531573,
    0.00693206172610851,  -0.00777362071039186, 0.00621672801454279, -0.00235411042444469,
};

// The values alternate in sign and almost cancel at DC: terms as large as 1118 sum to about
// 0.000159, the same as the full mirrored numerator, which gives unity gain. Rounding them to six
// digits would swamp that sum.
constexpr OversamplingFilter<15>::Denominator denominator4x {
    1.0,
    -10.6297283117038, 54.6905709145593,  -179.9399941626,   422.216453784336,
    -746.882396357365, 1027.39306218948,  -1117.76106976387, 968.860993674569,
    -668.628015289808, 364.210128249404,  -153.7310020977,   48.6658415218735,
    -10.9079058361976, 1.54814153205503,  -0.104921287635143,
};

// b(k) = b(14 - k), k = 0..7 (b7 is the middle tap); a(k), k = 0..14.
constexpr OversamplingFilter<14>::Numerator numerator2x {
    0.00228320314424757, 0.0104022564523014, 0.0326651898064719, 0.0738828422128532,
    0.134697772104626,   0.202262793238286,  0.256757701856597,  0.277564345169864,
};

constexpr OversamplingFilter<14>::Denominator denominator2x {
    1.0,
    -2.94838710999826, 7.91930421745835,  -13.6366838756675, 20.4407576900808,
    -23.9703564766095, 24.3175194406467,  -20.334639597259,  14.5427963216161,
    -8.60204020404092, 4.22090478347242,  -1.64763973368689, 0.49164186431698,
    -0.100757458523794, 0.0110480009951121,
};
} // namespace

// The tables are constexpr, so a filter built during the start-up of another file still finds them
// filled.
OversamplingFilter4x::OversamplingFilter4x() noexcept : OversamplingFilter<15> (numerator4x, denominator4x) {}

OversamplingFilter2x::OversamplingFilter2x() noexcept : OversamplingFilter<14> (numerator2x, denominator2x) {}
} // namespace osk
