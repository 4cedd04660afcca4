#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// Text measuring for layouts.
namespace Extension {

// The size the text takes in the font when wrapped within `maxSize` (lines measured from the
// top of the first line; a height beyond the limit is cut to it).
QSizeF sizeWithFont(const QString& text, const QFont& font, const QSizeF& maxSize);

}  // namespace Extension
