#!/usr/bin/python3
# The correlation and spectral analyses that bench/analysis_bench.cpp times
# (BM_Analysis), written as a numpy/scipy user writes them: covariances by a
# zero-padded real FFT, lag-window sums by a DCT/DST, every loop that numpy
# can take vectorised. numpy and scipy are measuring tools only; the program
# never needs them.
#
#   apt-get install -y python3-numpy python3-scipy   # Debian; for measuring only
#   /usr/bin/python3 bench/numpy_reference.py
#
# Each line: kind, N, the median milliseconds of one analysis (five timings
# of as many calls as make at least 0.1 s), the same parameters as the
# benchmark: M = 20 % of N (950 above 1,000), F = 4 M, the periodogram at
# every Fourier frequency.
import sys
import time

import numpy as np
import scipy.fft as sf
import scipy.stats as st


def lag_m(n):
    m = int(0.2 * n)
    return 950 if m > 1000 else m


def values(n):
    rng = np.random.default_rng(42)
    g1, g2 = rng.standard_normal(n), rng.standard_normal(n)
    e = np.zeros(n)
    acc = 0.0
    for i in range(n):
        acc = 0.5 * acc + g1[i]
        e[i] = acc
    return 10.0 + e, 8.0 + 0.6 * e + 0.5 * g2


def covariances(u, v, m, pop=1.0):
    # a[k] = sum u_t v_(t+k), b[k] = sum v_t u_(t+k), k = 0..m, each / (n - k - pop)
    n = len(u)
    size = sf.next_fast_len(n + m, real=True)
    fu = sf.rfft(u, size)
    fv = fu if v is u else sf.rfft(v, size)
    c = sf.irfft(np.conj(fu) * fv, size)
    d = n - np.arange(m + 1) - pop
    a = c[: m + 1] / d
    if v is u:
        return a, a
    b = np.concatenate(([c[0]], c[: -m - 1 : -1])) / d
    return a, b


def anderson(n, m):
    k = np.arange(m + 1)
    d, e = n - k - 1.0, np.maximum(n - k - 2.0, 0.0)
    return (-1 - 1.645 * np.sqrt(e)) / d, (-1 + 1.645 * np.sqrt(e)) / d


def autocorrelation(x, m):
    u = x - x.mean()
    c, _ = covariances(u, u, m)
    r = c / (u @ u / (len(u) - 1.0))
    lo, hi = anderson(len(u), m)
    return r, lo, hi


def partial(x, m):
    r, lo, hi = autocorrelation(x, m)
    p = np.zeros(m + 1)
    phi = np.zeros(m + 1)
    phi[1] = p[1] = r[1]
    for j in range(1, m):
        u = phi[1 : j + 1] @ r[j:0:-1]
        w = phi[1 : j + 1] @ r[1 : j + 1]
        pj = (r[j + 1] - u) / (1.0 - w)
        p[j + 1] = pj
        phi[1 : j + 1] = phi[1 : j + 1] - pj * phi[j:0:-1]
        phi[j + 1] = pj
    return p, lo, hi


def periodogram(x):
    n = len(x)
    power = np.abs(sf.rfft(x)) ** 2
    half = n // 2
    return np.arange(1, half + 1) / (2.0 * half), 2.0 / (n * n) * power[1 : half + 1]


def cosine_sums(c):
    # sum_i w_i c_i cos(pi k i / M), w_0 = w_M = 1/2: half a DCT-I
    return 0.5 * sf.dct(c, type=1)


def sine_sums(c):
    s = np.zeros(len(c))
    s[1:-1] = 0.5 * sf.dst(c[1:-1], type=1)
    return s


def hamming(s):
    out = 0.54 * s
    out[1:-1] += 0.23 * (s[:-2] + s[2:])
    out[0] += 0.46 * s[1]
    out[-1] += 0.46 * s[-2]
    return out


def hanning(s):
    out = np.empty_like(s)
    out[1:-1] = (s[:-2] + 2 * s[1:-1] + s[2:]) / 4
    out[0] = (s[0] + s[1]) / 2
    out[-1] = (s[-2] + s[-1]) / 2
    return out


def lag_window(x, m, tukey):
    n = len(x)
    u = x - x.mean()
    c, _ = covariances(u, u, m)
    raw = cosine_sums(c)
    if tukey:
        raw *= 2.0 / m
        raw[0] /= 2
        raw[-1] /= 2
        s = hanning(raw)
    else:
        s = hamming(raw * 2.0 / np.pi)
    a = (s[0] / 2 + s[-1] / 2 + s[1:-1].sum()) / m
    r1 = c[1] / c[0]
    nu = (2.0 * n - m / 2.0) / m
    df = round(nu)
    red = (1 - r1 * r1) * a / (1 + r1 * r1 - 2 * r1 * np.cos(np.pi * np.arange(m + 1) / m))
    return s, red, red * st.chi2.ppf(0.05, df) / nu, red * st.chi2.ppf(0.95, df) / nu


def burg(u, m):
    f, b = u[1:].copy(), u[:-1].copy()
    a = np.zeros(m + 1)
    a[0] = 1.0
    power = u @ u / len(u)
    for k in range(1, m):
        den = f @ f + b @ b
        g = 2.0 * (f @ b) / den
        a[1 : k + 1] = a[1 : k + 1] - g * a[k - 1 :: -1][:k]
        power *= 1 - g * g
        f, b = f[1:] - g * b[1:], b[:-1] - g * f[:-1]
    return a, power


def mesa(x, m, freqs):
    u = x - x.mean()
    a, power = burg(u, m)
    # the model polynomial at i / (2 F), i = 0..F: one FFT of length 2 F
    return power / np.abs(sf.fft(a, 2 * freqs)[: freqs + 1]) ** 2


def cross_correlation(x, y, m):
    u, v = x - x.mean(), y - y.mean()
    n = len(u)
    a, b = covariances(u, v, m, pop=0.0)
    length = n - np.arange(m + 1)
    a, b = a * length, b * length
    pu, pv = np.concatenate(([0], np.cumsum(u))), np.concatenate(([0], np.cumsum(v)))
    puu, pvv = np.concatenate(([0], np.cumsum(u * u))), np.concatenate(([0], np.cumsum(v * v)))
    k = np.arange(m + 1)

    def corr(p, pp, q, qq, raw):
        ma, mb = p[n - k] / length, (q[n] - q[k]) / length
        ssa = pp[n - k] - length * ma * ma
        ssb = qq[n] - qq[k] - length * mb * mb
        return (raw - length * ma * mb) / np.sqrt(ssa * ssb)

    r_plus = corr(pu, puu, pv, pvv, a)
    r_minus = corr(pv, pvv, pu, puu, b)
    lo, hi = anderson(n, m)
    return np.concatenate((r_minus[:0:-1], r_plus)), lo, hi


def bt_smoothed(u, m):
    c, _ = covariances(u, u, m)
    return hamming(cosine_sums(c) * 2.0 / np.pi)


def both_bt(x, y, m):
    sx, sy = bt_smoothed(x - x.mean(), m), bt_smoothed(y - y.mean(), m)
    return sx / sx.sum() * 100, sy / sy.sum() * 100


def both_mesa(x, y, m, freqs):
    sx, sy = mesa(x, m, freqs), mesa(y, m, freqs)
    return sx / sx.sum() * 100, sy / sy.sum() * 100


def cross_spectrum(x, y, m, kind):
    u, v = x - x.mean(), y - y.mean()
    a, b = covariances(u, v, m)
    co = hamming(cosine_sums(a + b) / np.pi)
    quad = hamming(sine_sums(a - b) / np.pi)
    if kind == 16:
        px, py = bt_smoothed(u, m), bt_smoothed(v, m)
        coh = np.clip((co * co + quad * quad) / (px * py), 0.0, 1.0)
        return coh
    phase = np.arctan(np.divide(quad, co, out=np.zeros_like(co), where=co != 0))
    amplitude = np.hypot(co, quad)
    if kind == 11:
        return co
    if kind == 12:
        return quad
    if kind == 14:
        return co, quad
    if kind == 111:
        return amplitude
    if kind == 112:
        return phase
    return amplitude * np.cos(phase), amplitude * np.sin(phase)


def analysis(kind, x, y):
    n = len(x)
    m = lag_m(n)
    f = min(max(4 * m, 50), 20000)
    if kind == 0:
        return autocorrelation(x, m)
    if kind == 6:
        return partial(x, m)
    if kind == 5:
        return periodogram(x)
    if kind in (1, 2):
        return lag_window(x, m, kind == 1)
    if kind == 3:
        return mesa(x, m, f)
    if kind == 10:
        return cross_correlation(x, y, m)
    if kind == 9:
        return both_bt(x, y, m)
    if kind == 99:
        return both_mesa(x, y, m, f)
    return cross_spectrum(x, y, m, kind)


def best_ms(g):
    reps = 1
    while True:
        t0 = time.perf_counter()
        for _ in range(reps):
            g()
        if time.perf_counter() - t0 >= 0.1:
            break
        reps *= 2
    times = []
    for _ in range(5):
        t0 = time.perf_counter()
        for _ in range(reps):
            g()
        times.append((time.perf_counter() - t0) / reps)
    return 1000.0 * sorted(times)[2]


KINDS = [0, 6, 5, 1, 2, 3, 10, 9, 99, 11, 12, 14, 16, 111, 112, 114]

if __name__ == "__main__":
    wanted = {int(a) for a in sys.argv[1:]} or set(KINDS)
    for n in (1200, 20000):
        x, y = values(n)
        for kind in KINDS:
            if kind in wanted:
                print(f"{kind:4d} {n:6d} {best_ms(lambda: analysis(kind, x, y)):10.4f} ms", flush=True)
