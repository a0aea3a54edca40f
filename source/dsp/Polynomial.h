// Polynomials in s of fixed degree, on the stack: just enough arithmetic to write a network's
// transfer function the way the circuit reads.
#pragma once

#include <array>
#include <cstddef>

namespace osk
{
template <int Degree>
struct Polynomial
{
    std::array<double, static_cast<std::size_t> (Degree + 1)> coefficients {}; // ascending powers of s

    double operator[] (int power) const noexcept { return coefficients[static_cast<std::size_t> (power)]; }
    double& operator[] (int power) noexcept { return coefficients[static_cast<std::size_t> (power)]; }
    const double* data() const noexcept { return coefficients.data(); }
};

template <int A, int B>
Polynomial<A + B> operator* (const Polynomial<A>& p, const Polynomial<B>& q) noexcept
{
    Polynomial<A + B> product;

    for (int i = 0; i <= A; ++i)
        for (int j = 0; j <= B; ++j)
            product[i + j] += p[i] * q[j];

    return product;
}

template <int A, int B>
Polynomial<(A > B ? A : B)> operator+ (const Polynomial<A>& p, const Polynomial<B>& q) noexcept
{
    Polynomial<(A > B ? A : B)> sum;

    for (int i = 0; i <= A; ++i)
        sum[i] += p[i];

    for (int i = 0; i <= B; ++i)
        sum[i] += q[i];

    return sum;
}

template <int A>
Polynomial<A> operator* (double scale, const Polynomial<A>& p) noexcept
{
    Polynomial<A> scaled;

    for (int i = 0; i <= A; ++i)
        scaled[i] = scale * p[i];

    return scaled;
}

template <int A>
Polynomial<A> operator+ (double constant, const Polynomial<A>& p) noexcept
{
    Polynomial<A> sum = p;
    sum[0] += constant;
    return sum;
}

// The two polynomials a section hands to its core.
template <int Order>
struct AnalogTransfer
{
    Polynomial<Order> denominator;
    Polynomial<Order> numerator;
};
} // namespace osk
