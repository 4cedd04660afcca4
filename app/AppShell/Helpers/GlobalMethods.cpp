/*
 * Turns loosely typed picture paths into full addresses on the API server, with null-like values
 * treated as an empty path.
 */
#include "GlobalMethods.h"

#include "AppShell/Shell/ApiConfig.h"
#include "CellText.h"

kit::Value GlobalMethods::changgeStr(const kit::Value& value)
{
    return CellText::valueOr(value, QStringLiteral(""), CellText::EmptyRule::NothingOrEmptyText);
}

QString GlobalMethods::imageUrlString(const kit::Value& path)
{
    const kit::Value safe = changgeStr(path);
    const QString text = safe.isString() ? safe.toString() : safe.description();
    QString root = ApiServerRoot();
    if (text.startsWith(u'/')) {
        // Both sides have a slash here, so the root gives up its own.
        if (root.endsWith(u'/'))
            root.chop(1);
        return root + text;
    }
    if (!root.endsWith(u'/'))
        root += u'/';
    return root + text;
}
