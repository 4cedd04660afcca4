#pragma once

#include <QColor>
#include <QFont>

#include <cmath>

namespace kit {

// The system font (Noto Sans CJK) in points; one point is one logical pixel of the window.
struct Font {
    static QFont system(double size);
    static QFont boldSystem(double size);
    static QString familyName();
    // Loads fontconfig's configuration and font lists on a thread of their own (call first thing in
    // main); the first font asked for waits for them rather than loading them a second time.
    static void prepare();
};

// Colours as the screens give them: 0..255 components, or 0..1 components.
inline QColor rgb(int r, int g, int b, double alpha = 1.0)
{
    return QColor(r, g, b, static_cast<int>(std::lround(alpha * 255.0)));
}
inline QColor rgbF(double r, double g, double b, double alpha = 1.0)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                            static_cast<float>(alpha));
}

}  // namespace kit
