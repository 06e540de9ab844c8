// The least of a function that falls and then rises once on an interval.
#pragma once

// The least of f on [lo, hi], where f falls and then rises once, found by
// golden section until the bracket is narrower than width: the bracket's
// middle. A greatest is the least of -f.
template <typename F>
double GoldenSectionLeast(F&& f, double lo, double hi, double width) {
  constexpr double g = 0.6180339887498949;  // (sqrt 5 - 1) / 2
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  while (hi - lo > width) {
    if (f1 < f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = f(x2);
    }
  }
  return 0.5 * (lo + hi);
}
