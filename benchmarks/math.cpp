/*
 * Times single values of a one- and a two-dimensional cubic spline, and the product of two
 * matrices. The inputs are made before the timed loop from a generator with a fixed seed, so every
 * run works on the same data. The library's matrix product is judged against a plain triple loop
 * over the same matrix.
 */
#include "zt/math/interpolations/cubicinterpolation.hpp"
#include "zt/math/interpolations/interpolation2d.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace Zantor;

namespace {

// Seeds anew at each call, so calls with the same arguments give the same numbers.
Array uniformDraws(Size count, Real upTo) {
    std::mt19937 generator(1);
    std::uniform_real_distribution<Real> uniform(0.0, upTo);
    Array draws(count);
    for (Real& draw : draws)
        draw = uniform(generator);
    return draws;
}

// Puts node i at i^1.2: 0, 1, 2.30, 3.74 and so on. The gaps widen, so a point's interval does not
// follow from dividing by a constant step.
Array widelySpacedNodes(Size count) {
    Array nodes(count);
    for (Size i = 0; i < count; ++i)
        nodes[i] = std::pow(static_cast<Real>(i), 1.2);
    return nodes;
}

Matrix randomMatrix(Size size) {
    Matrix m(size, size);
    std::ranges::copy(uniformDraws(size * size, 1.0), m.begin());
    return m;
}

constexpr Size queries = 4096;

void cubicSplineValue(benchmark::State& state) {
    const Array x = widelySpacedNodes(30);
    const Array y = uniformDraws(30, 1.0);
    const Array points = uniformDraws(queries, x.back());
    const CubicInterpolation spline(x, y);
    Size i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(spline(points[i++ % queries]));
    state.SetLabel("target: 30 ns");
}
BENCHMARK(cubicSplineValue);

void bicubicSplineValue(benchmark::State& state) {
    const Array nodes = widelySpacedNodes(20);
    const Matrix z = randomMatrix(20);
    // One draw more than `queries`, since a round reads points i and i + 1: at i = 4095 the second
    // is points[4096].
    const Array points = uniformDraws(queries + 1, nodes.back());
    const BicubicSpline spline(nodes, nodes, z);
    Size i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline(points[i], points[i + 1]));
        i = (i + 1) % queries;
    }
}
BENCHMARK(bicubicSplineValue);

void matrixProduct(benchmark::State& state) {
    const Matrix m = randomMatrix(200);
    for (auto _ : state)
        benchmark::DoNotOptimize(m * m);
    state.SetLabel("target: 1.2 times plainMatrixProduct");
}
BENCHMARK(matrixProduct)->Unit(benchmark::kMillisecond);

/// The yardstick of `matrixProduct`. Aligned to a cache line so that its inner loop, which is shorter than one, lies
/// wherever the compiler puts it and not wherever the linker happens to: across a line it runs a third slower.
[[gnu::aligned(64)]] void plainMatrixProduct(benchmark::State& state) {
    const Matrix m = randomMatrix(200);
    const Size n = m.rows();
    const Real* const a = m.begin();
    for (auto _ : state) {
        std::vector<Real> product(n * n);
        // The order i, k, j lets the inner loop run along rows of both matrices; with k innermost
        // it would stride down a column.
        for (Size i = 0; i < n; ++i)
            for (Size k = 0; k < n; ++k)
                for (Size j = 0; j < n; ++j)
                    product[i * n + j] += a[i * n + k] * a[k * n + j];
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(plainMatrixProduct)->Unit(benchmark::kMillisecond);

} // namespace
