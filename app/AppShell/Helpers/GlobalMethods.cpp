#include "GlobalMethods.h"

#include "AppShell/Shell/ApiConfig.h"

kit::Value GlobalMethods::changgeStr(const kit::Value& value)
{
    if (value.isNothing() || (value.isString() && value.toString().isEmpty()))
        return kit::Value(QStringLiteral(""));
    return value;
}

QString GlobalMethods::imageUrlString(const kit::Value& path)
{
    const kit::Value safe = changgeStr(path);
    const QString text = safe.isString() ? safe.toString() : safe.description();
    QString root = ApiServerRoot();
    if (text.startsWith(u'/')) {
        if (root.endsWith(u'/'))
            root.chop(1);
        return root + text;
    }
    if (!root.endsWith(u'/'))
        root += u'/';
    return root + text;
}
