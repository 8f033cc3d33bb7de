# The plain R script that bench/automation_batch.sh sets beside the batch
# mode: it reads every station file of a list (a year and a value a row),
# computes the statistic of one automation item over the whole series and
# writes one line a file. R is a measuring tool only: the program never
# needs it (apt-get install -y r-base-core to measure).
#
#   Rscript bench/automation_batch.R LIST snht|pettitt OUTPUT
#
# Prints the files per second on standard output.

args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 3) stop("usage: automation_batch.R LIST snht|pettitt OUTPUT")
list_file <- args[1]
item <- args[2]
output <- args[3]

folder <- dirname(list_file)
names <- readLines(list_file)
names <- trimws(names[nzchar(trimws(names))])
names <- ifelse(grepl("/", names, fixed = TRUE) & startsWith(names, "/"), names, file.path(folder, names))

# SNHT of one series: the standardised series split at every position,
# T(k) = k z1^2 + (n - k) z2^2; the position after the maximum and T0.
snht <- function(x) {
  n <- length(x)
  z <- (x - mean(x)) / sd(x)
  k <- seq_len(n - 1)
  s <- cumsum(z)[k]
  t <- s^2 / k + (s[n - 1] + z[n] - s)^2 / (n - k)
  at <- which.max(t)
  c(at + 1, t[at])
}

# Mann-Whitney-Pettitt: U(k) from the ranks, K = max |U(k)| and its p.
pettitt <- function(x) {
  n <- length(x)
  r <- rank(x)
  k <- seq_len(n - 1)
  u <- 2 * cumsum(r)[k] - k * (n + 1)
  at <- which.max(abs(u))
  K <- abs(u[at])
  c(at, K, min(1, 2 * exp(-6 * K^2 / (n^3 + n^2))))
}

test <- if (item == "snht") snht else pettitt
out <- file(output, "w")
start <- proc.time()[["elapsed"]]
for (name in names) {
  values <- matrix(scan(name, quiet = TRUE), ncol = 2, byrow = TRUE)
  x <- values[, 2]
  x <- x[x != -999]
  r <- test(x)
  writeLines(paste0(basename(name), ": ", paste(format(r, nsmall = 3), collapse = ", ")), out)
}
close(out)
elapsed <- proc.time()[["elapsed"]] - start
cat(sprintf("%.1f\n", length(names) / elapsed))
