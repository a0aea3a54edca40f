// Where the moving parts of the artwork point: the knob sweep and the selectors' dial circles.
// The generator draws with these and the tests measure against them; nothing here knows JUCE.
#pragma once

#include "panel/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace osk::artwork
{
struct Point
{
    double x = 0.0, y = 0.0;
};

struct Circle
{
    Point centre;
    double radius = 0.0;
};

inline constexpr double pi = 3.14159265358979323846;

// A continuous knob turns 270 degrees: value 0 at seven-thirty, 1 at four-thirty. Angles are
// clockwise from twelve o'clock, in radians, the way a scale is read.
inline constexpr double knobSweepStart = -0.75 * pi;
inline constexpr double knobSweepEnd = 0.75 * pi;

inline double knobAngle (double value) noexcept
{
    return knobSweepStart + (knobSweepEnd - knobSweepStart) * value;
}

// The value a knob frame shows: frame f is chosen for values up to f / (frames - 1).
inline double knobFrameValue (int frame, int frames) noexcept
{
    return static_cast<double> (frame) / static_cast<double> (frames - 1);
}

// The point at a distance along an angle measured clockwise from twelve o'clock.
inline Point polar (Point centre, double radius, double angle) noexcept
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

inline double angleTowards (Point from, Point to) noexcept
{
    return std::atan2 (to.x - from.x, from.y - to.y);
}

inline Point centreOf (const panel::Rect& r) noexcept
{
    return { r.x + r.width * 0.5, r.y + r.height * 0.5 };
}

inline int stepCount (const panel::Control& selector) noexcept
{
    return selector.widget == panel::Widget::selector ? selector.frames : 0;
}

// The circle through the printed step legends of a selector (least squares), in component
// pixels. The legends lie on an arc round the dial, so its centre is where the dial turns and
// a pointer from there passes through each legend's centre.
inline Circle legendCircle (const panel::Control& selector) noexcept
{
    // Minimises the algebraic distance: a x + b y + c = x^2 + y^2, solved by Cramer's rule.
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, n = 0, sxr = 0, syr = 0, sr = 0;
    for (int k = 0; k < stepCount (selector); ++k)
    {
        const auto p = centreOf (selector.stepAreas[static_cast<std::size_t> (k)]);
        const double r = p.x * p.x + p.y * p.y;
        sxx += p.x * p.x; sxy += p.x * p.y; syy += p.y * p.y;
        sx += p.x; sy += p.y; n += 1.0;
        sxr += p.x * r; syr += p.y * r; sr += r;
    }

    const auto det3 = [] (double a, double b, double c, double d, double e, double f, double g, double h, double i)
    { return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g); };

    const double det = det3 (sxx, sxy, sx, sxy, syy, sy, sx, sy, n);
    if (std::abs (det) < 1e-9)
        return {};

    const double a = det3 (sxr, sxy, sx, syr, syy, sy, sr, sy, n) / det;
    const double b = det3 (sxx, sxr, sx, sxy, syr, sy, sx, sr, n) / det;
    const double c = det3 (sxx, sxy, sxr, sxy, syy, syr, sx, sy, sr) / det;
    const Point centre { a * 0.5, b * 0.5 };
    return { centre, std::sqrt (c + centre.x * centre.x + centre.y * centre.y) };
}

// The angle at which a selector's pointer stands for a step: straight at that step's legend.
inline double selectorStepAngle (const panel::Control& selector, int step) noexcept
{
    return angleTowards (legendCircle (selector).centre, centreOf (selector.stepAreas[static_cast<std::size_t> (step)]));
}

// The dial's centre inside a selector's filmstrip frame (the frame is drawn 1:1 into the draw area).
inline Point selectorDialCentreInFrame (const panel::Control& selector) noexcept
{
    const auto c = legendCircle (selector).centre;
    return { c.x - selector.drawArea.x, c.y - selector.drawArea.y };
}

// The free radius round a selector's dial: the distance to the nearest printed legend.
inline double selectorClearRadius (const panel::Control& selector) noexcept
{
    const auto c = legendCircle (selector).centre;
    double nearest = 1e9;
    for (int k = 0; k < stepCount (selector); ++k)
    {
        const auto& r = selector.stepAreas[static_cast<std::size_t> (k)];
        const double dx = std::max ({ r.x - c.x, 0.0, c.x - r.right() });
        const double dy = std::max ({ r.y - c.y, 0.0, c.y - r.bottom() });
        nearest = std::min (nearest, std::hypot (dx, dy));
    }
    return nearest;
}
} // namespace osk::artwork
