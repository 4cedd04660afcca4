#pragma once

#include <QRect>
#include <QSizeF>

#include <optional>

// How large the phone window is drawn: twice its points where that fits the screen it opens on,
// else the largest smaller scale at which the whole window, its frame and title bar included, does.
namespace kit::WindowScale {

// The scale the window is drawn at unless the screen is too small for it.
constexpr double kPreferred = 2.0;
// Scales go down in eighths (each a whole number of pixels for every eight points), to no less
// than kSmallest.
constexpr double kStep = 0.125;
constexpr double kSmallest = 0.5;
// What a window manager adds around a window, in the screen's pixels: its title bar and the
// borders above and below, and the borders on both sides.
constexpr int kFrameHeight = 48;
constexpr int kFrameWidth = 16;

// The scale for a window of `points` on a screen whose free area (what panels and docks leave) is
// `available` pixels.
double fitting(QSize available, QSizeF points);

// The free area of the X server's primary monitor, in pixels, when $DISPLAY names a server that
// answers: the monitor less what the window manager's work area leaves out of it. Asked before Qt
// starts (it reads the scale as it starts); nothing when there is no such server.
std::optional<QSize> primaryMonitorArea();

}  // namespace kit::WindowScale
