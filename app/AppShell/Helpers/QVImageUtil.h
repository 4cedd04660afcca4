#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The server keeps every picture in four widths, named by a suffix before the extension
// ("a.jpg" -> "a_small.jpg"). This picks the width that suits a view.
class QVImageUtil {
public:
    // The address of the size nearest to `size` twelfths of 800 pixels (0 or above 12: 800) in
    // the widths of the ratio kind; a tie keeps the smaller, and a kind without widths "_tiny".
    static QString getActImageUrl(const QString& url, qint32 size, qint32 ratio);
    // The address with the suffix of size index 0..3 put before the extension of its file
    // name. An address whose file name has no extension, or an index outside 0..3, is
    // returned unchanged.
    static QString convertUrl(const QString& url, int sizeStyle);
    // Pixel widths of the four sizes for ratio kinds 1 to 4; nothing for other kinds.
    static std::optional<std::array<int, 4>> getActSizes(qint32 ratio);
    // "_tiny", "_small", "_medium", "_large".
    static QStringList getStringSuffix();
};
