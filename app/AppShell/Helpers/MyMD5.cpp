/*
 * Hashes text the way a C string is read, so "ab\0cd" hashes like "ab".
 */
#include "MyMD5.h"

#include <QCryptographicHash>

QString MyMD5::md5(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
