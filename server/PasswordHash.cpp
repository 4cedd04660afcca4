#include "PasswordHash.h"

#include <QCryptographicHash>

namespace quvan::server {

QString PasswordHash::md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString PasswordHash::of(const QString& password)
{
    return md5Hex(md5Hex(md5Hex(password)));
}

bool PasswordHash::matches(const QString& sent, const QString& stored)
{
    return !stored.isEmpty() && sent.size() == 32 && sent.compare(stored, Qt::CaseInsensitive) == 0;
}

}  // namespace quvan::server
