/*
 * Tests correlation matrices for semi-definiteness, repairs them and factors them into copula
 * loadings. CheckCorrelation splits the matrix into clusters, finds each one's smallest eigenvalue
 * and, if asked, replaces a failing cluster by its nearest correlation matrix. CopulaOf expects
 * the resulting matrix and splits it into clusters again to build the factors. GSL does the
 * eigenvalue work on copies, and clusters with one shared correlation take closed-form shortcuts.
 */
#include "montecarlo/correlation_matrix.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>

namespace {

// The repair stops when an iteration moves the unit-diagonal iterate by less
// than this share of its size, or after MaxRepairIterations.
constexpr double RepairTolerance = 1e-13;
constexpr int MaxRepairIterations = 100000;

// These deleters let unique_ptr own GSL objects, so they are freed on every way out of a function.
struct MatrixDeleter {
  void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct VectorDeleter {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
using GslMatrix = std::unique_ptr<gsl_matrix, MatrixDeleter>;
using GslVector = std::unique_ptr<gsl_vector, VectorDeleter>;

// A copy is needed in any case, because the GSL eigenvalue routines overwrite the matrix they are
// given.
GslMatrix ToGsl(const CorrelationMatrix& a) {
  const std::size_t n = a.size();
  GslMatrix m(gsl_matrix_alloc(n, n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) gsl_matrix_set(m.get(), i, j, a[i][j]);
  return m;
}

CorrelationMatrix Zeros(std::size_t n) { return CorrelationMatrix(n, std::vector<double>(n, 0)); }

// The eigenvalues of a symmetric matrix (not empty) and its eigenvectors,
// vectors[i][j] the component i of eigenvector j.
void EigenOf(const CorrelationMatrix& a, std::vector<double>& values, CorrelationMatrix& vectors) {
  const std::size_t n = a.size();
  GslMatrix m = ToGsl(a), v(gsl_matrix_alloc(n, n));
  GslVector lambda(gsl_vector_alloc(n));
  gsl_eigen_symmv_workspace* work = gsl_eigen_symmv_alloc(n);
  // GSL leaves the eigenvalues unsorted, but eigenvector j belongs to eigenvalue j and has unit
  // length. Callers must not rely on an order.
  gsl_eigen_symmv(m.get(), lambda.get(), v.get(), work);
  gsl_eigen_symmv_free(work);
  values.assign(n, 0);
  vectors = Zeros(n);
  for (std::size_t j = 0; j < n; ++j) {
    values[j] = gsl_vector_get(lambda.get(), j);
    for (std::size_t i = 0; i < n; ++i) vectors[i][j] = gsl_matrix_get(v.get(), i, j);
  }
}

// V diag(max(lambda, 0)) V^T: the nearest positive semi-definite matrix.
CorrelationMatrix SemiDefinitePart(const CorrelationMatrix& a) {
  std::vector<double> lambda;
  CorrelationMatrix v;
  EigenOf(a, lambda, v);
  const std::size_t n = a.size();
  CorrelationMatrix x = Zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i; j < n; ++j) {
      // Only the upper triangle is computed and then mirrored, which keeps the result exactly
      // symmetric. For rows (1, 2) and (2, 1) the eigenvalues are 3 and -1; dropping -1 leaves 3 *
      // 1/2 = 1.5 in every entry.
      double sum = 0;
      for (std::size_t k = 0; k < n; ++k)
        if (lambda[k] > 0) sum += v[i][k] * lambda[k] * v[j][k];
      x[i][j] = x[j][i] = sum;
    }
  return x;
}

CorrelationMatrix Difference(const CorrelationMatrix& a, const CorrelationMatrix& b) {
  CorrelationMatrix d = a;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j) d[i][j] -= b[i][j];
  return d;
}

double FrobeniusNorm(const CorrelationMatrix& a) {
  double sum = 0;
  for (const std::vector<double>& row : a)
    for (double x : row) sum += x * x;
  return std::sqrt(sum);
}

// D^-1/2 X D^-1/2 with D the diagonal of X: positive semi-definite as X is,
// with a unit diagonal.
CorrelationMatrix WithUnitDiagonal(const CorrelationMatrix& x) {
  const std::size_t n = x.size();
  CorrelationMatrix y = x;
  // The diagonal is written as 1 rather than computed, so rounding cannot disturb it. A matrix of
  // 1.5 in every entry becomes 1.5 / sqrt(2.25) = 1 throughout.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) y[i][j] = i == j ? 1 : x[i][j] / std::sqrt(x[i][i] * x[j][j]);
  return y;
}

// Row and column i of the result stand for members[i]; CheckCorrelation uses the same mapping to
// write a repair back.
CorrelationMatrix Submatrix(const CorrelationMatrix& a, const std::vector<std::size_t>& members) {
  CorrelationMatrix s = Zeros(members.size());
  for (std::size_t i = 0; i < members.size(); ++i)
    for (std::size_t j = 0; j < members.size(); ++j) s[i][j] = a[members[i]][members[j]];
  return s;
}

// The correlation that every pair of the matrix shares, if they share one.
std::optional<double> SharedCorrelation(const CorrelationMatrix& a) {
  if (a.size() < 2) return std::nullopt;
  const double rho = a[0][1];
  // The comparison is exact and covers both triangles, so entries that differ only by rounding go
  // the general way.
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j)
      if (i != j && a[i][j] != rho) return std::nullopt;
  return rho;
}

// The smallest eigenvalue of a cluster: 1 - rho (or 1 + (n - 1) rho for a
// negative rho) when its pairs share one correlation.
double ClusterSmallestEigenvalue(const CorrelationMatrix& a) {
  // The closed form relies on a unit diagonal. Three components at -0.6 give min(1.6, 1 - 1.2) =
  // -0.2, which is not semi-definite.
  if (const std::optional<double> rho = SharedCorrelation(a))
    return std::min(1 - *rho, 1 + static_cast<double>(a.size() - 1) * *rho);
  return SmallestEigenvalue(a);
}

// Finds the root of a component's tree, a root being its own parent. Each step also points the
// node at its grandparent, which shortens later searches.
std::size_t RootOf(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

double SmallestEigenvalue(const CorrelationMatrix& a) {
  // An empty matrix gives 1, the same value CheckedCorrelation starts from.
  if (a.empty()) return 1;
  const std::size_t n = a.size();
  GslMatrix m = ToGsl(a);
  GslVector lambda(gsl_vector_alloc(n));
  gsl_eigen_symm_workspace* work = gsl_eigen_symm_alloc(n);
  gsl_eigen_symm(m.get(), lambda.get(), work);
  gsl_eigen_symm_free(work);
  return gsl_vector_min(lambda.get());
}

CorrelationMatrix NearestCorrelationMatrix(const CorrelationMatrix& a) {
  if (a.empty()) return a;
  CorrelationMatrix y = a, correction = Zeros(a.size()), x;
  for (int iteration = 0; iteration < MaxRepairIterations; ++iteration) {
    // Starting from rows (1, 2) and (2, 1), the first x is 1.5 throughout and the correction has
    // 0.5 on the diagonal and -0.5 off it. The iterate y becomes (1, 1.5) and (1.5, 1), so the
    // second pass projects (0.5, 2) and (2, 0.5), giving 1.25 throughout.
    const CorrelationMatrix r = Difference(y, correction);
    x = SemiDefinitePart(r);
    correction = Difference(x, r);
    CorrelationMatrix next = x;
    for (std::size_t i = 0; i < a.size(); ++i) next[i][i] = 1;
    // Measured before y is overwritten, since it compares the new iterate with the previous one.
    const double step = FrobeniusNorm(Difference(next, y));
    y = std::move(next);
    if (step <= RepairTolerance * FrobeniusNorm(y)) break;
  }
  // The result comes from x, not y: resetting the diagonal can leave y with a slightly negative
  // eigenvalue, while scaling x cannot change the signs of its eigenvalues.
  return WithUnitDiagonal(x);
}

std::vector<std::vector<std::size_t>> CorrelationClusters(const CorrelationMatrix& a) {
  const std::size_t n = a.size();
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  // A nonzero entry in either triangle joins two trees. Nonzero pairs (0, 2) and (2, 3) among four
  // components give the clusters {0, 2, 3} and {1}.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (a[i][j] != 0 || a[j][i] != 0) parent[RootOf(parent, j)] = RootOf(parent, i);
  std::vector<std::vector<std::size_t>> clusters;
  // The value n means that a root has no cluster yet; it can never be a real index, as there are
  // at most n clusters.
  std::vector<std::size_t> clusterOf(n, n);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t& c = clusterOf[RootOf(parent, i)];
    if (c == n) {
      c = clusters.size();
      clusters.emplace_back();
    }
    clusters[c].push_back(i);
  }
  return clusters;
}

CheckedCorrelation CheckCorrelation(const CorrelationMatrix& given, bool repair) {
  CheckedCorrelation checked;
  checked.used = given;
  for (const std::vector<std::size_t>& cluster : CorrelationClusters(given)) {
    // A component on its own has the eigenvalue 1, already the starting value, and nothing to
    // repair.
    if (cluster.size() < 2) continue;
    const CorrelationMatrix part = Submatrix(given, cluster);
    const double smallest = ClusterSmallestEigenvalue(part);
    // Recorded before any repair, so the reported value describes the matrix as given.
    checked.smallestEigenvalue = std::min(checked.smallestEigenvalue, smallest);
    if (smallest >= -SemiDefiniteTolerance || !repair) continue;
    const CorrelationMatrix nearest = NearestCorrelationMatrix(part);
    // Only entries within the cluster are replaced; those between clusters stay 0.
    for (std::size_t i = 0; i < cluster.size(); ++i)
      for (std::size_t j = 0; j < cluster.size(); ++j) checked.used[cluster[i]][cluster[j]] = nearest[i][j];
    checked.repaired = true;
  }
  // Only the upper triangle is searched, and of equal changes the first is kept. Without a repair
  // the change stays 0.
  for (std::size_t i = 0; i < given.size(); ++i)
    for (std::size_t j = i + 1; j < given.size(); ++j) {
      const double change = std::fabs(checked.used[i][j] - given[i][j]);
      if (change > checked.largestChange) {
        checked.largestChange = change;
        checked.changedRow = i;
        checked.changedColumn = j;
      }
    }
  return checked;
}

// After a repair the stored eigenvalue is still the failing one of the given matrix, so repaired
// has to be accepted separately.
bool SemiDefinite(const CheckedCorrelation& checked) {
  return checked.repaired || checked.smallestEigenvalue >= -SemiDefiniteTolerance;
}

Dependence CopulaOf(const CorrelationMatrix& used) {
  Dependence copula;
  copula.model = DependenceModel::GaussianCopula;
  copula.loadings.assign(used.size(), {});
  for (const std::vector<std::size_t>& cluster : CorrelationClusters(used)) {
    if (cluster.size() < 2) continue;
    const CorrelationMatrix part = Submatrix(used, cluster);
    // Two members' weights multiply to sqrt(rho) * sqrt(rho) = rho: a shared 0.36 gives each a
    // weight of 0.6. A negative rho has no real root and takes the eigenvectors below.
    if (const std::optional<double> rho = SharedCorrelation(part); rho && *rho >= 0) {
      const std::size_t factor = copula.factorCount++;
      for (std::size_t member : cluster) copula.loadings[member].push_back({factor, std::sqrt(*rho)});
      continue;
    }
    std::vector<double> lambda;
    CorrelationMatrix v;
    EigenOf(part, lambda, v);
    // Weights multiplied pairwise and summed over the factors restore the correlations. Two
    // components at -0.5 have eigenvalues 1.5 and 0.5, giving -0.75 + 0.25 = -0.5 between them and
    // 0.75 + 0.25 = 1 for each alone.
    for (std::size_t j = 0; j < lambda.size(); ++j) {
      // Eigenvalues slightly below 0 pass the tolerance, and their square root would be NaN.
      if (!(lambda[j] > 0)) continue;
      const std::size_t factor = copula.factorCount++;
      for (std::size_t i = 0; i < cluster.size(); ++i)
        copula.loadings[cluster[i]].push_back({factor, v[i][j] * std::sqrt(lambda[j])});
    }
  }
  return copula;
}
