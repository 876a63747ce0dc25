#pragma once
// Correlations between the components of an aggregation, for the Gaussian
// copula that joins their potentials: the matrix checked for being positive
// semi-definite, repaired to the nearest correlation matrix where it is not,
// and turned into the copula's loading rows. Components that no chain of
// nonzero correlations joins are independent, so each cluster of joined
// components is checked, repaired and factored on its own (the nearest
// correlation matrix of a matrix in independent clusters keeps them apart).
#include <cstddef>
#include <vector>

#include "montecarlo/aggregation_check.h"

// A square matrix, row by row.
using CorrelationMatrix = std::vector<std::vector<double>>;

// A matrix counts as positive semi-definite when no eigenvalue lies below
// -SemiDefiniteTolerance: the rounding of a matrix that is semi-definite as
// written (a correlation of 1, or entries that only just fit) stays above it.
constexpr double SemiDefiniteTolerance = 1e-10;

// The smallest eigenvalue of a symmetric matrix.
double SmallestEigenvalue(const CorrelationMatrix& a);

// The correlation matrix (symmetric, positive semi-definite, unit diagonal)
// nearest to the symmetric matrix a in the Frobenius norm: alternating
// projections onto the semi-definite matrices and onto those of unit
// diagonal, with the correction that makes the limit the nearest one; the
// last semi-definite iterate, scaled to a unit diagonal, is the result.
CorrelationMatrix NearestCorrelationMatrix(const CorrelationMatrix& a);

// The clusters of components that nonzero correlations join, each in
// ascending order, ordered by their first component.
std::vector<std::vector<std::size_t>> CorrelationClusters(const CorrelationMatrix& a);

// A correlation matrix made ready for the copula.
struct CheckedCorrelation {
  CorrelationMatrix used;         // the matrix given, or its repair
  double smallestEigenvalue = 1;  // of the matrix given
  bool repaired = false;
  // The largest change of an entry by the repair, and the entry (row < column).
  double largestChange = 0;
  std::size_t changedRow = 0, changedColumn = 0;
};

// The matrix given (symmetric, unit diagonal, entries -1 to 1) checked: used
// as it is when it is positive semi-definite; otherwise repaired, cluster by
// cluster, when repair is set, and else left as given with repaired false
// (the caller refuses it).
CheckedCorrelation CheckCorrelation(const CorrelationMatrix& given, bool repair);

// Positive semi-definite within SemiDefiniteTolerance.
bool SemiDefinite(const CheckedCorrelation& checked);

// The Gaussian copula of a positive semi-definite correlation matrix: no
// loading row for a component correlated with none; one factor for a
// cluster whose pairs all share one correlation rho >= 0, each of its
// components of weight sqrt(rho); for any other cluster the factors of its
// eigenvectors, component i's weight of eigenvector j V_ij sqrt(lambda_j)
// (those of eigenvalue 0 or below left out).
Dependence CopulaOf(const CorrelationMatrix& used);
