#pragma once

// Two saved frames compared pixel by pixel: the share of pixels where a channel differs by more
// than antialiasing does (a glyph's edge, a scaled picture's rounding).

#include <QImage>
#include <QString>

#include <cstdlib>

inline constexpr double kMostDifferentPixels = 0.02;
inline constexpr int kChannelTolerance = 24;

struct FrameDifference {
    double fraction = 1;  // of the pixels
    QString error;  // when there is nothing to compare
};

inline FrameDifference compareFrames(const QString& a, const QString& b)
{
    const QImage first = QImage(a).convertToFormat(QImage::Format_ARGB32);
    const QImage second = QImage(b).convertToFormat(QImage::Format_ARGB32);
    if (first.isNull() || second.isNull())
        return {1, QStringLiteral("no first frame saved at %1").arg(first.isNull() ? a : b)};
    if (first.size() != second.size())
        return {1,
                QStringLiteral("the frames differ in size: %1x%2 and %3x%4")
                    .arg(first.width())
                    .arg(first.height())
                    .arg(second.width())
                    .arg(second.height())};
    const auto apart = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) > kChannelTolerance || std::abs(qGreen(p) - qGreen(q)) > kChannelTolerance ||
            std::abs(qBlue(p) - qBlue(q)) > kChannelTolerance || std::abs(qAlpha(p) - qAlpha(q)) > kChannelTolerance;
    };
    qint64 differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            differing += apart(p[x], q[x]) ? 1 : 0;
    }
    return {static_cast<double>(differing) / (static_cast<double>(first.width()) * first.height()), {}};
}
