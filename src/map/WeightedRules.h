#pragma once
// Small rule tables in the style of fuzzy inference, for the soldiers' and
// the shots' decisions. Each input is a vector of membership weights over its
// classes; a flat table of ints (row-major over the inputs, the last input
// varying fastest) names the output class of every combination; the products
// of the weights are added up per output class and read off as a weighted
// mean or as the centroid of the output distribution. The tables and vectors
// belong to the callers.
//
// Table entries outside the output vector (-1 as a rule) add nothing. The
// inputs before the last skip their classes of weight 0 or less with the
// whole sub-block of the table under them; the last input multiplies as it is.
// The caller's table holds at least the product of the input counts.
#include <span>

void ScatterAddWeighted(std::span<const int> table, std::span<const float> a, std::span<const float> b,
                        std::span<float> out);
void ScatterAddWeighted3(std::span<const int> table, std::span<const float> a, std::span<const float> b,
                         std::span<const float> c, std::span<float> out);
void ScatterAddWeighted4(std::span<const int> table, std::span<const float> a, std::span<const float> b,
                         std::span<const float> c, std::span<const float> d, std::span<float> out);

// Sum of w[i] x v[i] over the sum of w[i]; the plain sum of products when the
// weights sum to 0 or less.
float WeightedMean(std::span<const float> w, std::span<const float> v);
// Sum of i x w[i] over the sum of w[i]; the plain sum when the weights sum to
// 0 or less.
float DistributionCentroid(std::span<const float> w);
