// Correlation matrices for the copula: the smallest eigenvalue, the nearest
// correlation matrix of one that is not positive semi-definite, the clusters
// of correlated components, the check with its repair, and the loading rows
// that reproduce the matrix.
#include "montecarlo/correlation_matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The matrix of n components every two of which are correlated with rho.
CorrelationMatrix Equicorrelated(std::size_t n, double rho) {
  CorrelationMatrix m(n, std::vector<double>(n, rho));
  for (std::size_t i = 0; i < n; ++i) m[i][i] = 1;
  return m;
}

void ExpectCorrelationMatrix(const CorrelationMatrix& m) {
  for (std::size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i][i], 1) << i;
    for (std::size_t j = 0; j < m.size(); ++j) EXPECT_NEAR(m[i][j], m[j][i], 1e-15) << i << " " << j;
  }
  EXPECT_GE(SmallestEigenvalue(m), -1e-12);
}

// Equal correlation rho among n: eigenvalues 1 + (n - 1) rho (the vector of
// ones) and 1 - rho (every vector summing to 0).
TEST(SmallestEigenvalue, OfEquicorrelatedMatricesByHand) {
  EXPECT_NEAR(SmallestEigenvalue(Equicorrelated(2, 0.5)), 0.5, 1e-14);
  EXPECT_NEAR(SmallestEigenvalue(Equicorrelated(3, 0.9)), 0.1, 1e-14);
  EXPECT_NEAR(SmallestEigenvalue(Equicorrelated(3, -0.8)), 1 - 2 * 0.8, 1e-14);  // -0.6
  EXPECT_NEAR(SmallestEigenvalue(Equicorrelated(4, 1)), 0, 1e-14);
}

// Three components every two correlated -0.8: eigenvalues 1 - 1.6 = -0.6
// and 1.8 (twice), not semi-definite. The nearest correlation matrix is
// unique and the problem is the same for every order of the components, so
// it is equicorrelated too; of those, the semi-definite ones have rho >=
// -1 / 2, and the nearest to -0.8 is -0.5: every entry changes by 0.3.
TEST(NearestCorrelationMatrix, TheEquicorrelatedCaseComesToMinusOneHalf) {
  const CorrelationMatrix nearest = NearestCorrelationMatrix(Equicorrelated(3, -0.8));
  ExpectCorrelationMatrix(nearest);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      if (i != j) {
        EXPECT_NEAR(nearest[i][j], -0.5, 1e-6) << i << " " << j;
      }
}

// A = [1 1 0; 1 1 1; 0 1 1] (eigenvalues 1 - sqrt 2 < 0, 1, 1 + sqrt 2) has
// the nearest correlation matrix X = [1 a b; a 1 a; b a 1] with a = 0.7607,
// b = 0.1573. By hand: X v = 0 for v = (1, -1.5213, 1) (1 - 0.7607 x 1.5213
// + 0.1573 = 0.0000 and 0.7607 - 1.5213 + 0.7607 = 0.0001), so X is
// semi-definite and singular, and X - A off the diagonal is d v v^T with d =
// 0.1573 >= 0 (d v1 v3 = 0.1573 = b - 0, d v1 v2 = -0.2393 = a - 1): the
// condition that no correlation matrix lies nearer (A - X a diagonal matrix
// minus a semi-definite one on the null space of X).
TEST(NearestCorrelationMatrix, MeetsTheOptimalityConditionsOfAWorkedCase) {
  const CorrelationMatrix nearest = NearestCorrelationMatrix({{1, 1, 0}, {1, 1, 1}, {0, 1, 1}});
  ExpectCorrelationMatrix(nearest);
  EXPECT_NEAR(nearest[0][1], 0.7607, 5e-5);
  EXPECT_NEAR(nearest[1][2], 0.7607, 5e-5);
  EXPECT_NEAR(nearest[0][2], 0.1573, 5e-5);
  EXPECT_NEAR(SmallestEigenvalue(nearest), 0, 1e-8);
}

// Pairs (0, 2), (2, 4) and (1, 3) correlated; 5 with none.
TEST(CorrelationClusters, JoinTheComponentsThatAChainOfCorrelationsJoins) {
  CorrelationMatrix m = Equicorrelated(6, 0);
  m[0][2] = m[2][0] = 0.3;
  m[2][4] = m[4][2] = -0.2;
  m[1][3] = m[3][1] = 0.9;
  const std::vector<std::vector<std::size_t>> clusters = CorrelationClusters(m);
  ASSERT_EQ(clusters.size(), 3u);
  EXPECT_EQ(clusters[0], (std::vector<std::size_t>{0, 2, 4}));
  EXPECT_EQ(clusters[1], (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(clusters[2], (std::vector<std::size_t>{5}));
}

// Components 0 to 2 correlated -0.8 (not semi-definite, as above), 3 and 4
// correlated 0.6 (semi-definite), 5 alone: the repair changes only the
// first cluster, each of its pairs by 0.3, and reports one of them;
// strictly, the matrix stays as given and is not semi-definite.
TEST(CheckCorrelation, RepairsTheClusterThatIsNotSemiDefinite) {
  CorrelationMatrix given = Equicorrelated(6, 0);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      if (i != j) given[i][j] = -0.8;
  given[3][4] = given[4][3] = 0.6;
  const CheckedCorrelation repaired = CheckCorrelation(given, true);
  EXPECT_TRUE(repaired.repaired);
  EXPECT_TRUE(SemiDefinite(repaired));
  EXPECT_NEAR(repaired.smallestEigenvalue, -0.6, 1e-12);
  ExpectCorrelationMatrix(repaired.used);
  EXPECT_NEAR(repaired.largestChange, 0.3, 1e-6);
  EXPECT_LT(repaired.changedRow, repaired.changedColumn);
  EXPECT_LE(repaired.changedColumn, 2u);
  double largest = 0;
  for (std::size_t i = 0; i < 6; ++i)
    for (std::size_t j = 0; j < 6; ++j) largest = std::max(largest, std::fabs(repaired.used[i][j] - given[i][j]));
  EXPECT_EQ(repaired.largestChange, largest);
  EXPECT_EQ(repaired.used[3][4], 0.6);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 3; j < 6; ++j) EXPECT_EQ(repaired.used[i][j], 0) << i << " " << j;

  const CheckedCorrelation strict = CheckCorrelation(given, false);
  EXPECT_FALSE(strict.repaired);
  EXPECT_FALSE(SemiDefinite(strict));
  EXPECT_EQ(strict.used, given);
  EXPECT_EQ(strict.largestChange, 0);
}

// Semi-definite matrices are used as given, a correlation of 1 too.
TEST(CheckCorrelation, UsesASemiDefiniteMatrixAsGiven) {
  for (const CorrelationMatrix& given :
       {Equicorrelated(4, 1), Equicorrelated(3, 0.5), CorrelationMatrix{{1, 0.5, 0.3}, {0.5, 1, 0.4}, {0.3, 0.4, 1}}}) {
    const CheckedCorrelation checked = CheckCorrelation(given, true);
    EXPECT_FALSE(checked.repaired);
    EXPECT_TRUE(SemiDefinite(checked));
    EXPECT_EQ(checked.used, given);
  }
}

// Sum over the factors of the products of two rows' weights.
double Shared(const std::vector<Loading>& a, const std::vector<Loading>& b) {
  double sum = 0;
  for (const Loading& x : a)
    for (const Loading& y : b)
      if (x.factor == y.factor) sum += x.weight * y.weight;
  return sum;
}

// One factor of weight sqrt(0.64) = 0.8 for the group {0, 1, 2}; no row for
// 3; for the pair {4, 5} correlated -0.5 (eigenvalues 0.5 and 1.5, vectors
// (1, 1) and (1, -1) over sqrt 2) two factors whose weights multiply to
// 0.5 / 2 - 1.5 / 2 = -0.5, each row's squares adding to 1.
TEST(CopulaOf, GivesLoadingRowsThatReproduceTheMatrix) {
  CorrelationMatrix m = Equicorrelated(6, 0);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      if (i != j) m[i][j] = 0.64;
  m[4][5] = m[5][4] = -0.5;
  const Dependence copula = CopulaOf(m);
  EXPECT_EQ(copula.model, DependenceModel::GaussianCopula);
  ASSERT_EQ(copula.loadings.size(), 6u);
  EXPECT_EQ(copula.factorCount, 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(copula.loadings[i].size(), 1u);
    EXPECT_EQ(copula.loadings[i][0].factor, 0u);
    EXPECT_NEAR(copula.loadings[i][0].weight, 0.8, 1e-15);
  }
  EXPECT_TRUE(copula.loadings[3].empty());
  EXPECT_NEAR(Shared(copula.loadings[4], copula.loadings[5]), -0.5, 1e-12);
  EXPECT_NEAR(Shared(copula.loadings[4], copula.loadings[4]), 1, 1e-12);
  EXPECT_NEAR(Shared(copula.loadings[5], copula.loadings[5]), 1, 1e-12);
  EXPECT_EQ(Shared(copula.loadings[0], copula.loadings[4]), 0);
}

}  // namespace
