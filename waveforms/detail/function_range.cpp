#include "waveforms/detail/function_range.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "numbers/double_functions.h"

namespace toe {
namespace {

constexpr double TURN = 2 * std::numbers::pi;
constexpr double QUARTER_TURN = std::numbers::pi / 2;
constexpr double INFINITE = std::numeric_limits<double>::infinity();

// How closely the extremes are found, as a part of the function's magnitude in the stretch;
// and, below that, a part of its largest term, where the magnitude is lost in the rounding of
// its terms.
constexpr double RELATIVE_TOLERANCE = 1e-4;
constexpr double ROUNDING_TOLERANCE = 1e-12;
// A sinusoid with more crests and troughs than this in a stretch is taken as sweeping its
// envelope there.
constexpr double MOST_CRESTS = 256;
// The halvings that an extreme may take: so many for each value taken first, and so many
// more. Three or four find a crest's top; the rest is spent only on a function beyond the
// doubles, which has no top to find.
constexpr int HALVINGS_PER_VALUE = 4, MORE_HALVINGS = 64;

struct Range {
  double low, high;

  void include(double x) {
    low = std::min(low, x);
    high = std::max(high, x);
  }
};

// A value of f, with its forced part and its free part's terms: the two exponentials' terms,
// or the damped oscillation's envelope |M|*e^(-b*t) and its sine signed as M is.
struct Point {
  double t, value, forced;
  double free[2];
};

// A time function, evaluated at points and bounded between two of them. Between two points
// next to each other every sinusoid of f is monotonic, its crests and troughs being points:
// then each of its terms lies between its values at the two, and the sum of the terms' bounds
// bounds f as well, which is close where the terms change little. Where they change more the
// parabola of f's curvature is the closer bound; the lower of the two holds.
class CurvedFunction {
 public:
  explicit CurvedFunction(const TimeFunction& f)
      : f_(f),
        damped_(std::holds_alternative<DampedOscillation>(f.free)),
        forcedCurvature_(std::fabs(f.forced.Xm) * SOURCE_OMEGA * SOURCE_OMEGA) {
    if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
      rateSquared_[0] = a->P1 * a->P1;
      rateSquared_[1] = a->P2 * a->P2;
    } else {
      const auto& d = std::get<DampedOscillation>(f.free);
      rateSquared_[0] = d.b * d.b + d.wfree * d.wfree;
    }
  }

  // The same value as f.at(t), to the bit.
  Point at(double t) const {
    Point p{t, 0, f_.forced.at(SOURCE_OMEGA * t), {0, 0}};
    double free;
    if (!damped_) {
      const auto& a = std::get<AperiodicResponse>(f_.free);
      const double e1 = exponential(a.P1 * t), e2 = exponential(a.P2 * t);
      free = a.at(e1, e2);
      p.free[0] = a.A1 * e1;
      p.free[1] = a.A2 * e2;
    } else {
      const auto& d = std::get<DampedOscillation>(f_.free);
      const double decay = exponential(-d.b * t);
      const double sine = toe::sine(d.wfree * t + d.theta);
      free = d.M * decay * sine;  // as d.at(t, decay) has it
      p.free[0] = std::fabs(d.M) * decay;
      p.free[1] = d.M < 0 ? -sine : sine;
    }
    p.value = f_.startsAtZero && t == 0 ? 0 : free + p.forced;
    return p;
  }

  // The highest that `sign`*f can be between u and v.
  double highestBetween(const Point& u, const Point& v, double sign) const {
    const double top = std::min(parabolaTop(u, v, sign), termsTop(u, v, sign));
    // Rather halved once too often than a piece of values beyond the doubles left untried.
    return std::isnan(top) ? INFINITE : top;
  }

 private:
  // The top of the chord plus K*(t - u)*(v - t)/2 over [u, v], K bounding |f''| there: the
  // forced part's w^2*|Xm|, P^2 times each exponential term, or (b^2 + wfree^2) times the
  // damped oscillation's envelope, each term at its larger end.
  double parabolaTop(const Point& u, const Point& v, double sign) const {
    double curvature = forcedCurvature_;
    if (damped_) {
      curvature += rateSquared_[0] * std::max(u.free[0], v.free[0]);
    } else {
      for (int i = 0; i < 2; ++i) {
        curvature += rateSquared_[i] * std::max(std::fabs(u.free[i]), std::fabs(v.free[i]));
      }
    }
    const double fu = sign * u.value, fv = sign * v.value;
    const double h = v.t - u.t;
    const double bulge = curvature * h * h / 2;  // of the parabola s*(1 - s), s = (t - u)/h
    const double rise = fv - fu;
    if (bulge > 0) {
      const double s = 0.5 + rise / (2 * bulge);
      if (s > 0 && s < 1) return fu + rise * s + bulge * s * (1 - s);
    }
    return std::max(fu, fv);
  }

  // The sum of each term's higher end: each is monotonic between the two points, and the
  // damped oscillation is a decreasing envelope times a monotonic sine.
  double termsTop(const Point& u, const Point& v, double sign) const {
    double top = std::max(sign * u.forced, sign * v.forced);
    if (damped_) {
      const double sine = std::max(sign * u.free[1], sign * v.free[1]);
      top += sine * (sine >= 0 ? std::max(u.free[0], v.free[0]) : std::min(u.free[0], v.free[0]));
    } else {
      for (int i = 0; i < 2; ++i) top += std::max(sign * u.free[i], sign * v.free[i]);
    }
    return top;
  }

  const TimeFunction& f_;
  bool damped_;
  double forcedCurvature_;
  double rateSquared_[2] = {0, 0};
};

// The greatest value of `sign`*f over the stretch of `points` (in order of time), to within
// `tolerance`, times `sign`. The pieces are tried in the order of their parabolas' tops, so
// that the best value found rises early and rules out the most; each is halved, depth first,
// while its parabola rises above the best by more than the tolerance.
TimedValue extreme(const CurvedFunction& f, const std::vector<Point>& points, double sign,
                   double tolerance) {
  struct Piece {
    Point u, v;
    double highest;
  };
  const auto pieceOf = [&](const Point& u, const Point& v) {
    return Piece{u, v, f.highestBetween(u, v, sign)};
  };
  double best = -INFINITE, bestTime = points.front().t;
  const auto consider = [&](const Point& p) {
    if (sign * p.value > best) best = sign * p.value, bestTime = p.t;
  };
  for (const Point& p : points) consider(p);
  // Most pieces are ruled out by the values alone; the rest, by their tops.
  std::vector<std::pair<double, std::size_t>> open;  // a top, and the piece's second point
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double highest = f.highestBetween(points[i - 1], points[i], sign);
    if (!(highest <= best + tolerance)) open.emplace_back(highest, i);
  }
  std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });
  std::size_t halvings = HALVINGS_PER_VALUE * points.size() + MORE_HALVINGS;
  // A halving takes a piece off and puts two on: never more on it than halvings left, and a
  // piece is at most halved to the depth of a double's digits.
  constexpr std::size_t DEEPEST = 64;
  Piece stack[DEEPEST + 1];
  for (const auto& [highest, i] : open) {
    std::size_t depth = 0;
    stack[depth++] = {points[i - 1], points[i], highest};
    while (depth > 0) {
      const Piece piece = stack[--depth];
      if (piece.highest <= best + tolerance || halvings == 0) continue;
      --halvings;
      const Point middle = f.at(piece.u.t / 2 + piece.v.t / 2);
      consider(middle);
      if (depth + 2 > DEEPEST) continue;
      Piece left = pieceOf(piece.u, middle), right = pieceOf(middle, piece.v);
      // The higher half last, to be halved first.
      if (left.highest > right.highest) std::swap(left, right);
      stack[depth++] = left;
      stack[depth++] = right;
    }
  }
  return {sign * best, bestTime};
}

// The times within (a, b) at which sin(rate*t + phase) is 1 or -1, added to `times`; false,
// adding none, when there are more than MOST_CRESTS of them.
bool addCrests(std::vector<double>& times, double rate, double phase, double a, double b) {
  if (rate == 0 || !std::isfinite(phase)) return true;
  const double speed = std::fabs(rate);
  if (!((b - a) * speed <= MOST_CRESTS * std::numbers::pi)) return false;
  // With the phase running forwards, |rate|*t + start, the same crests and troughs; the whole
  // turns taken off it exactly, so that they are placed to the digits of a column.
  const double start = remainderOf(rate > 0 ? phase : -phase, TURN);
  const double first = wholeAtOrAbove((speed * a + start - QUARTER_TURN) / std::numbers::pi);
  for (int k = 0; k <= static_cast<int>(MOST_CRESTS) + 1; ++k) {
    const double t = (QUARTER_TURN + (first + k) * std::numbers::pi - start) / speed;
    if (!(t < b)) break;
    if (t > a) times.push_back(t);
  }
  return true;
}

// The largest term of f: below a part of it in 10^12, a value is the rounding of its terms.
double largestTerm(const TimeFunction& f) {
  double largest = std::fabs(f.forced.Xm);
  if (const auto* a = std::get_if<AperiodicResponse>(&f.free)) {
    return std::max({largest, std::fabs(a->A1), std::fabs(a->A2)});
  }
  return std::max(largest, std::fabs(std::get<DampedOscillation>(f.free).M));
}

// The free part's range over [a, b] when it sweeps a band there: its envelope's greatest swing
// on either side.
ValueRange sweptFreeRange(const TimeFunction& f, double a, double b) {
  const auto& d = std::get<DampedOscillation>(f.free);
  const double envelope = std::fabs(d.M) * exponential(-d.b * (d.b >= 0 ? a : b));
  return {-envelope, envelope};
}

// The ends of [a, b] and every crest and trough of f's sinusoids within, in order; false when
// one of them has more than MOST_CRESTS there.
bool crestsAndEnds(std::vector<double>& times, const TimeFunction& f, double a, double b) {
  times = {a};
  const auto* d = std::get_if<DampedOscillation>(&f.free);
  if (f.forced.Xm != 0 && !addCrests(times, SOURCE_OMEGA, f.forced.psi, a, b)) return false;
  if (d != nullptr && d->M != 0 && !addCrests(times, d->wfree, d->theta, a, b)) return false;
  times.push_back(b);
  std::sort(times.begin(), times.end());
  return true;
}

// f at `times`, with the tolerance of its extremes when none is given.
std::vector<Point> pointsAt(const CurvedFunction& curve, const TimeFunction& f,
                            const std::vector<double>& times, double& tolerance) {
  std::vector<Point> points;
  points.reserve(times.size());
  double magnitude = 0;
  for (const double t : times) {
    points.push_back(curve.at(t));
    magnitude = std::max(magnitude, std::fabs(points.back().value));
  }
  if (!(tolerance > 0)) {
    tolerance = std::max(RELATIVE_TOLERANCE * magnitude, ROUNDING_TOLERANCE * largestTerm(f));
  }
  return points;
}

}  // namespace

ValueRange forcedRangeOf(const ForcedSinusoid& f, double a, double b) {
  const double amplitude = std::fabs(f.Xm);
  if ((b - a) * SOURCE_OMEGA >= TURN) return {-amplitude, amplitude};
  const auto phase = [&](double t) { return SOURCE_OMEGA * t + f.psi; };
  Range range{f.Xm * sine(phase(a)), f.Xm * sine(phase(a))};
  range.include(f.Xm * sine(phase(b)));
  // The extremes lie at the phases pi/2 + n*pi, at most two of them within less than a turn.
  const double first = wholeAtOrAbove((phase(a) - QUARTER_TURN) / std::numbers::pi);
  for (int k = 0; k < 2; ++k) {
    const double n = first + k;
    if (!(QUARTER_TURN + n * std::numbers::pi <= phase(b))) break;
    const bool crest = remainderOf(n, 2) == 0;
    range.include(crest ? f.Xm : -f.Xm);
  }
  return {range.low, range.high};
}

ValueRange rangeOf(const TimeFunction& f, double a, double b, double tolerance) {
  std::vector<double> times;
  if (!crestsAndEnds(times, f, a, b)) {
    // A stretch far wider than a column: each term over it alone, and their ranges added.
    const auto* d = std::get_if<DampedOscillation>(&f.free);
    std::vector<double> crests;
    const bool freeCrests =
        d == nullptr || d->M == 0 || addCrests(crests, d->wfree, d->theta, a, b);
    const ValueRange forced = forcedRangeOf(f.forced, a, b);
    const ValueRange free =
        freeCrests ? rangeOf({f.free, ForcedSinusoid{}}, a, b, tolerance) : sweptFreeRange(f, a, b);
    return {forced.low + free.low, forced.high + free.high};
  }
  const CurvedFunction curve(f);
  const std::vector<Point> points = pointsAt(curve, f, times, tolerance);
  return {extreme(curve, points, -1, tolerance).value, extreme(curve, points, 1, tolerance).value};
}

ValueRange rangeOf(const TimeFunction& f, double a, double b) { return rangeOf(f, a, b, 0); }

std::optional<TimedValue> greatestMagnitudeOf(const TimeFunction& f, double a, double b,
                                              double tolerance) {
  std::vector<double> times;
  if (!crestsAndEnds(times, f, a, b)) return std::nullopt;
  const CurvedFunction curve(f);
  const std::vector<Point> points = pointsAt(curve, f, times, tolerance);
  const TimedValue low = extreme(curve, points, -1, tolerance);
  const TimedValue high = extreme(curve, points, 1, tolerance);
  return std::fabs(low.value) > std::fabs(high.value) ? low : high;
}

}  // namespace toe
