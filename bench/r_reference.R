# Base R timings of the statistics that bench/reference_bench.cpp times in
# this program, on the same generated data (the same generator, so the same
# numbers). R is a measuring tool only: the program never needs it.
#
#   apt-get install -y r-base-core      # Debian; for measuring only
#   Rscript bench/r_reference.R
#
# Every line gives the milliseconds of one pass over the whole set (the
# median of five timings of repeated passes), to be set beside the median of
# the benchmark of the same name (BM_Ref...) of vemtar_bench, which also
# covers the whole set:
#   build/vemtar_bench --benchmark_filter=Ref --benchmark_repetitions=5 \
#     --benchmark_report_aggregates_only=true

reference_values <- function(s, n) {
  seed <- (12345 + 7919 * s) %% 2147483647
  u <- numeric(3 * n)
  for (j in seq_len(3 * n)) {
    seed <- (16807 * seed) %% 2147483647
    u[j] <- seed / 2147483647
  }
  u <- u[seq(1, 3 * n, 3)] + u[seq(2, 3 * n, 3)] + u[seq(3, 3 * n, 3)]
  i <- seq_len(n)
  10 + 2 * (u - 1.5) + 0.002 * i + ifelse(i > 0.6 * n, 1, 0)
}

annual <- lapply(1:1000, reference_values, n = 100)
long <- lapply(1:200, reference_values, n = 20000)

moments <- function(x) c(mean(x), sd(x))
quartiles <- function(x) quantile(x, c(0.25, 0.5, 0.75), type = 5, names = FALSE)
trend <- function(x) {
  n <- length(x); t <- seq_len(n); tb <- (n + 1) / 2; m <- mean(x)
  b1 <- sum((t - tb) * (x - m)) / sum((t - tb)^2)
  e <- x - m - b1 * (t - tb)
  se <- sqrt(sum(e^2) / (n - 2) / sum((t - tb)^2))
  c(m - b1 * tb, b1, b1 / se)
}
lag_one <- function(x) {
  n <- length(x)
  c(cor(x[-n], x[-1]), n * sum(diff(x)^2) / ((n - 1) * sum((x - mean(x))^2)))
}
mann_kendall <- function(x) {
  n <- length(x)
  s <- sum(sign(outer(x, x, "-"))[lower.tri(diag(n))])
  tau <- 2 * s / (n * (n - 1))
  c(tau, 1.96 * sqrt((4 * n + 10) / (9 * n * (n - 1))))
}
snht_statistic <- function(x) {
  n <- length(x); z <- (x - mean(x)) / sd(x)
  k <- seq_len(n - 1); cs <- cumsum(z)[k]
  (k * (cs / k)^2 + (n - k) * ((sum(z) - cs) / (n - k))^2)
}
snht_shift <- function(x) {
  t <- snht_statistic(x); k0 <- which.max(t)
  c(t[k0], 1900 + k0 + 1)
}
# The characteristics report and an SNHT run with its detail lines, as text.
report_and_snht <- function(x) {
  n <- length(x); m <- mean(x); s <- sd(x); d <- x - m
  skew <- n * sum(d^3) / ((n - 1) * (n - 2) * s^3)
  kurt <- (n * (n + 1) * sum(d^4) - 3 * sum(d^2)^2 * (n - 1)) / ((n - 1) * (n - 2) * (n - 3) * s^4)
  q <- quartiles(x); iqr <- q[3] - q[1]
  out1 <- which(x < q[1] - 1.5 * iqr | x > q[3] + 1.5 * iqr)
  out2 <- which(x < q[1] - 3 * iqr | x > q[3] + 3 * iqr)
  ks <- suppressWarnings(ks.test(x, "pnorm", m, s))
  tr <- trend(x); lo <- lag_one(x)
  rs <- cor(x, seq_len(n), method = "spearman")
  mk <- mann_kendall(x)
  lines <- c(
    sprintf(" Length of the Series : %d", n),
    sprintf(" Arithmetic Mean : %.4f", m), sprintf(" Standard Deviation : %.4f", s),
    sprintf(" Variance : %.4f", s^2), sprintf(" Coefficient of Variance: %.2f%%", 100 * s / m),
    sprintf(" Coefficient of Skew : %.4f", skew), sprintf(" Coefficient of Kurtosis : %.4f", kurt),
    sprintf(" Maximal Value : %.1f (%s)", max(x), paste(1900 + which(x == max(x)), collapse = ",")),
    sprintf(" Minimal Value : %.1f (%s)", min(x), paste(1900 + which(x == min(x)), collapse = ",")),
    sprintf(" Quartiles : %.1f %.1f %.1f", q[1], q[2], q[3]),
    sprintf(" Outliers : %s", paste(1900 + out1, collapse = ", ")),
    sprintf(" Extremes : %s", paste(1900 + out2, collapse = ", ")),
    sprintf(" D= %.3f (p=%.3f)", ks$statistic, ks$p.value),
    sprintf(" y = %.4f+%.4f*x  T=%.3f", tr[1], tr[2], tr[3]),
    sprintf(" r1 = %.3f  V = %.3f", lo[1], lo[2]),
    sprintf(" rs = %.3f", rs), sprintf(" t = %.3f <? %.3f", mk[1], mk[2]),
    sprintf(" (%.3f , %.3f)", m - 1.96 * s / sqrt(n - 1), m + 1.96 * s / sqrt(n - 1)))
  t <- snht_statistic(x); k0 <- which.max(t)
  z <- (x - m) / s; k <- seq_along(t)
  detail <- sprintf("%d:  %10.3f ; %10.3f ; %10.1f", 1900 + k, t, z[k], x[k])
  list(lines, detail, t[k0], 1900 + k0 + 1)
}
all_but_mann_kendall <- function(x) {
  list(moments(x), quartiles(x), trend(x), lag_one(x), snht_shift(x))
}

# The same statistics of both sets in R's matrix form (one column a series,
# whole-matrix arithmetic instead of a loop over series): the fastest plain
# R way for many series.
annual_matrix <- do.call(cbind, annual)
matrix_moments <- function(X) {
  n <- nrow(X); m <- colMeans(X)
  list(m, sqrt(colSums(sweep(X, 2, m)^2) / (n - 1)))
}
matrix_trend <- function(X) {
  n <- nrow(X); t <- seq_len(n) - (n + 1) / 2; m <- colMeans(X)
  b1 <- colSums(t * X) / sum(t^2)
  e <- sweep(X, 2, m) - outer(t, b1)
  list(m - b1 * (n + 1) / 2, b1, b1 / sqrt(colSums(e^2) / (n - 2) / sum(t^2)))
}
matrix_lag_one <- function(X) {
  n <- nrow(X); a <- X[-n, , drop = FALSE]; b <- X[-1, , drop = FALSE]
  a <- sweep(a, 2, colMeans(a)); b <- sweep(b, 2, colMeans(b))
  r1 <- colSums(a * b) / sqrt(colSums(a^2) * colSums(b^2))
  v <- n * colSums(diff(X)^2) / ((n - 1) * colSums(sweep(X, 2, colMeans(X))^2))
  list(r1, v)
}
matrix_snht_shift <- function(X) {
  n <- nrow(X); m <- colMeans(X)
  Z <- sweep(sweep(X, 2, m), 2, sqrt(colSums(sweep(X, 2, m)^2) / (n - 1)), "/")
  k <- seq_len(n - 1); C <- apply(Z, 2, cumsum)[k, , drop = FALSE]; tot <- colSums(Z)
  T <- k * (C / k)^2 + (n - k) * ((rep(tot, each = n - 1) - C) / (n - k))^2
  list(apply(T, 2, max), 1900 + apply(T, 2, which.max) + 1)
}

long_matrix <- do.call(cbind, long)
time_matrix <- function(name, f) {
  ms <- best_ms(function() f(annual_matrix))
  cat(sprintf("%-28s %-12s %10.3f ms\n", name, "1000 x 100 (matrix form)", ms))
  ms <- best_ms(function() f(long_matrix))
  cat(sprintf("%-28s %-12s %10.3f ms\n", name, "200 x 20000 (matrix form)", ms))
}

# Milliseconds of one call of g: the median of five timings, each of as
# many calls as make at least 0.1 s (the clock of R counts milliseconds).
best_ms <- function(g) {
  reps <- 1
  repeat {
    t0 <- proc.time()[["elapsed"]]
    for (r in seq_len(reps)) g()
    if (proc.time()[["elapsed"]] - t0 >= 0.1) break
    reps <- reps * 2
  }
  times <- numeric(5)
  for (k in 1:5) {
    t0 <- proc.time()[["elapsed"]]
    for (r in seq_len(reps)) g()
    times[k] <- (proc.time()[["elapsed"]] - t0) / reps
  }
  1000 * median(times)
}

time_pass <- function(name, set, f) {
  ms <- best_ms(function() for (x in set) f(x))
  cat(sprintf("%-28s %-12s %10.3f ms\n", name, if (length(set) == 1000) "1000 x 100" else "200 x 20000", ms))
}

time_pass("RefMoments", annual, moments)
time_pass("RefMoments", long, moments)
time_pass("RefQuartiles", annual, quartiles)
time_pass("RefQuartiles", long, quartiles)
time_pass("RefTrend", annual, trend)
time_pass("RefTrend", long, trend)
time_pass("RefLagOneCorrelation", annual, lag_one)
time_pass("RefLagOneCorrelation", long, lag_one)
time_pass("RefMannKendall", annual, mann_kendall)
time_pass("RefSnhtShift", annual, snht_shift)
time_pass("RefSnhtShift", long, snht_shift)
time_pass("RefReportAndSnhtRun", annual, report_and_snht)
time_pass("RefAllButMannKendall", long, all_but_mann_kendall)
time_matrix("RefMoments", matrix_moments)
time_matrix("RefTrend", matrix_trend)
time_matrix("RefLagOneCorrelation", matrix_lag_one)
time_matrix("RefSnhtShift", matrix_snht_shift)
