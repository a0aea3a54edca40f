// A direct-form filter over a whole signal, in long double: the plain reference that the tests hold
// the chain's filters against (an order-15 direct form run in double is itself off by about 5e-7).
#pragma once

#include <cstddef>
#include <vector>

namespace osk::test
{
// y[n] = sum b(k) x[n-k] - sum a(k) y[n-k], with a[0] = 1.
template <typename Sample, typename Coefficient>
std::vector<long double> directFormFiltered (const std::vector<Sample>& x, const std::vector<Coefficient>& b, const std::vector<Coefficient>& a)
{
    std::vector<long double> y (x.size());

    for (std::size_t n = 0; n < x.size(); ++n)
    {
        long double sum = 0.0L;

        for (std::size_t k = 0; k < b.size() && k <= n; ++k)
            sum += static_cast<long double> (b[k]) * static_cast<long double> (x[n - k]);

        for (std::size_t k = 1; k < a.size() && k <= n; ++k)
            sum -= static_cast<long double> (a[k]) * y[n - k];

        y[n] = sum;
    }

    return y;
}
} // namespace osk::test
