#include "IMChat/ChatScreen/ChatFaces.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"

#include <QHash>

namespace ChatFaces {

QString faceKey(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

namespace {

kit::Value readFaceTable()
{
    // A small resource of the app, read once like its pictures.
    const QString name = QStringLiteral("emojis.json");
    const std::optional<QByteArray> contents = kit::Paths::readResource(name);
    kit::Value table = kit::Value::dictionary();
    if (!contents) {
        kit::logWarning(QStringLiteral("ChatFaces: no face table %1").arg(name));
        return table;
    }
    const kit::Value read = kit::Value::fromJson(*contents);
    if (!read.isDictionary()) {
        kit::logWarning(QStringLiteral("ChatFaces: %1 is not a dictionary").arg(name));
        return table;
    }
    // Only texts are codes: anything else in the file draws nothing.
    for (const QString& key : read.keys())
        if (read[key].isString())
            table.set(key, read[key]);
    return table;
}

}  // namespace

kit::Value loadFaceTable()
{
    static const kit::Value table = readFaceTable();
    return table.copy();
}

void publishFaceMap(const kit::Value& table)
{
    kit::SettingsFile::standard().setObject(table, kFaceMapKey);
}

kit::Value publishedFaceMap()
{
    const kit::Value map = kit::SettingsFile::standard().objectForKey(kFaceMapKey);
    return map.isDictionary() ? map : kit::Value::dictionary();
}

bool hasFacePicture(const QString& key)
{
    // Asked for every face of every bubble measured: each key is looked for once a run.
    static QHash<QString, bool> known;
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    // The app's pictures are drawn at build time at 2x (kit::Image::named reads the same file).
    const bool present = kit::Paths::resourceExists(QStringLiteral("images/") + key + QStringLiteral("@2x.png"));
    known.insert(key, present);
    return present;
}

QString faceKeyForCode(const kit::Value& table, const QString& segment)
{
    if (!segment.startsWith(QLatin1Char('[')) || !table.isDictionary())
        return QString();
    // Asked for every "[" of every bubble: the table's codes are turned round once while it stays
    // the same.
    static kit::Value known;
    static QHash<QString, QString> keys;
    if (known != table) {
        known = table.copy();
        keys.clear();
        for (const QString& key : table.keys())
            if (table[key].isString() && !keys.contains(table[key].toString()))
                keys.insert(table[key].toString(), key);
    }
    const QString key = keys.value(segment);
    return !key.isEmpty() && hasFacePicture(key) ? key : QString();
}

QString appendingFace(const QString& text, const kit::Value& table, int number)
{
    const kit::Value code = table[faceKey(number)];
    return code.isString() ? text + code.toString() : text;
}

QString deletingBackward(const QString& text)
{
    if (text.isEmpty())
        return text;
    if (text.size() >= kCodeLength && text.at(text.size() - kCodeLength) == QLatin1Char('['))
        return text.left(text.lastIndexOf(QLatin1Char('[')));
    // The last character whole: a face picture of the system keyboard is two code units.
    const qsizetype cut =
        text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate() ? 2
                                                                                                                    : 1;
    return text.left(text.size() - cut);
}

}  // namespace ChatFaces
