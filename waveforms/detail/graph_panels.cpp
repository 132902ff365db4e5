/*
 * Measures each curve's largest magnitude in every window and groups the curves into panels by
 * those sizes. Within a kind, curves are taken from the largest down, and each joins the first
 * panel where it is comparable with all members in all windows, or opens a new one. The last
 * window counts as the whole course, so at least one window is needed.
 */
#include "waveforms/detail/graph_panels.h"

#include <algorithm>
#include <cmath>

namespace toe {
namespace {

// Both edges are read because a band below zero has its greatest magnitude in its low values; with
// nothing from `from` on, the result is 0.
double largestOf(const Trace& trace, std::size_t from) {
  double most = 0;
  for (const auto* values : {&trace.low, &trace.high}) {
    for (std::size_t k = from; k < values->size(); ++k)
      most = std::max(most, std::fabs((*values)[k]));
  }
  return most;
}

// Products instead of a quotient let two curves of size 0 share a panel, while 0 beside 3 fails on
// 0 >= 0.3.
bool comparable(double a, double b) {
  return a >= SHARED_PANEL_RATIO * b && b >= SHARED_PANEL_RATIO * a;
}

}  // namespace

double sizeOf(const CurveTraces& curve, std::size_t from) {
  return std::max(largestOf(curve.total, from), largestOf(curve.forced, from));
}

std::size_t firstAfterStart(const std::vector<WindowSamples>& windows) {
  if (windows.size() < 2) return 0;
  const WindowSamples& whole = windows.back();
  const double start = windows.front().span;
  if (!whole.reach.empty()) {
    // A band shows its reach, which may begin before its column.
    std::size_t k = 0;
    while (k + 1 < whole.reach.size() && whole.reach[k].from < start) ++k;
    return k;
  }
  // With 1201 samples over 1 s and a start of 0.04 s, 0.04 * 1201 = 48.04 gives index 49, just
  // past the start; counting the 1200 intervals would give 48, the start's own end.
  const double n = static_cast<double>(whole.time.size());
  const double first = std::ceil(start * n / whole.span);
  return std::min(whole.time.size() - 1, static_cast<std::size_t>(first));
}

std::vector<std::vector<Quantity>> panelQuantities(const std::vector<WindowSamples>& windows) {
  // Each curve's size in each window, found once: the sorting and the fitting below ask for
  // them again and again, and each is a pass over all of the curve's values.
  std::vector<PerQuantity<double>> sizes;
  for (const WindowSamples& window : windows) {
    const std::size_t from = &window == &windows.back() ? firstAfterStart(windows) : 0;
    PerQuantity<double>& size = sizes.emplace_back();
    for (const Quantity q : QUANTITIES) size[q] = sizeOf(window.curves[q], from);
  }
  const PerQuantity<double>& whole = sizes.back();
  std::vector<std::vector<Quantity>> panels;
  for (const bool currents : {true, false}) {
    std::vector<Quantity> kind;
    for (const Quantity q : QUANTITIES) {
      if (isCurrent(q) == currents) kind.push_back(q);
    }
    std::stable_sort(kind.begin(), kind.end(),
                     [&](Quantity a, Quantity b) { return whole[a] > whole[b]; });
    // Keeps voltages out of the currents' panels; an index, since push_back may invalidate
    // iterators.
    const std::size_t firstOfKind = panels.size();
    for (const Quantity q : kind) {
      const auto fits = [&](const std::vector<Quantity>& panel) {
        // With sizes 100, 30 and 5, the 30 joins the 100, but 5 fits only the 30 and so opens
        // another panel.
        return std::all_of(panel.begin(), panel.end(), [&](Quantity other) {
          return std::all_of(sizes.begin(), sizes.end(), [&](const PerQuantity<double>& size) {
            return comparable(size[q], size[other]);
          });
        });
      };
      const auto home = std::find_if(panels.begin() + static_cast<std::ptrdiff_t>(firstOfKind),
                                     panels.end(), fits);
      if (home != panels.end()) {
        home->push_back(q);
      } else {
        panels.push_back({q});
      }
    }
    const auto place = [](const std::vector<Quantity>& panel) {
      return indexOf(*std::min_element(panel.begin(), panel.end(), [](Quantity a, Quantity b) {
        return indexOf(a) < indexOf(b);
      }));
    };
    std::stable_sort(panels.begin() + static_cast<std::ptrdiff_t>(firstOfKind), panels.end(),
                     [&](const auto& a, const auto& b) { return place(a) < place(b); });
  }
  // Within a panel the curves are drawn in the quantities' order, which is also their styles'.
  for (auto& panel : panels) {
    std::sort(panel.begin(), panel.end(),
              [](Quantity a, Quantity b) { return indexOf(a) < indexOf(b); });
  }
  return panels;
}

}  // namespace toe
