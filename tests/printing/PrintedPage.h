#pragma once
// Reading back what a section printed on the recording device: its texts,
// the texts of one line, the rules across the frame and the vertical lines,
// and the size of a printed text in its own font.
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/RecordingPrintDevice.h"

namespace printed {

inline std::vector<const PrintCall*> Texts(const RecordingPrintDevice& dev) {
  std::vector<const PrintCall*> out;
  for (const PrintCall& c : dev.Calls())
    if (c.kind == PrintCall::Kind::Text) out.push_back(&c);
  return out;
}

// The first text printed exactly so, or nullptr.
inline const PrintCall* Text(const RecordingPrintDevice& dev, const QString& t) {
  for (const PrintCall* c : Texts(dev))
    if (c->text == t) return c;
  return nullptr;
}

// The baseline of a printed text: its top and the ascent of its font.
inline double Baseline(const PrintCall* c) {
  RecordingPrintDevice m;
  m.SetFont(c->font);
  return c->y + m.TextAscent();
}

// The texts printed on the same baseline as the call (a text made smaller to
// fit its column stays on its line), left to right.
inline std::vector<const PrintCall*> SameLine(const RecordingPrintDevice& dev, const PrintCall* at, double tol) {
  std::vector<const PrintCall*> out;
  const double base = Baseline(at);
  for (const PrintCall* c : Texts(dev))
    if (std::fabs(Baseline(c) - base) < tol) out.push_back(c);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->x < b->x; });
  return out;
}

// A rule across the frame (x 20 to 190) at y.
inline bool HasRule(const RecordingPrintDevice& dev, double y, double tol) {
  for (const PrintCall& c : dev.Calls())
    if (c.kind == PrintCall::Kind::Line && std::fabs(c.y - y) < tol && std::fabs(c.y2 - y) < tol &&
        std::fabs(std::min(c.x, c.x2) - 20) < tol && std::fabs(std::max(c.x, c.x2) - 190) < tol)
      return true;
  return false;
}

// A vertical line at x: its top and bottom, or none.
inline std::optional<std::pair<double, double>> VerticalAt(const RecordingPrintDevice& dev, double x, double tol) {
  for (const PrintCall& c : dev.Calls())
    if (c.kind == PrintCall::Kind::Line && std::fabs(c.x - x) < tol && std::fabs(c.x2 - x) < tol)
      return std::make_pair(std::min(c.y, c.y2), std::max(c.y, c.y2));
  return std::nullopt;
}

// Width and line height of a printed text in the font it was printed in.
inline double Width(const PrintCall* c) {
  RecordingPrintDevice m;
  m.SetFont(c->font);
  return m.TextWidth(c->text);
}
inline double Height(const PrintCall* c) {
  RecordingPrintDevice m;
  m.SetFont(c->font);
  return m.TextHeight(c->text);
}

}  // namespace printed
