#include "QVEndpoint.h"

#include "AppShell/UserDefaults.h"

namespace QVSource {

QVEndpoint::Source arg(int index)
{
    return [index](const QVEndpoint::Args& args) {
        return index >= 0 && static_cast<size_t>(index) < args.size() ? args[static_cast<size_t>(index)]
                                                                        : kit::Value();
    };
}

QVEndpoint::Source literal(const kit::Value& value)
{
    return [value](const QVEndpoint::Args&) { return value; };
}

QVEndpoint::Source stored(const QString& key)
{
    return [key](const QVEndpoint::Args&) { return UserDefaults::readUserDefaultObjectValueForKey(key); };
}

QVEndpoint::Source storedOrEmpty(const QString& key)
{
    return [key](const QVEndpoint::Args&) {
        const kit::Value v = UserDefaults::readUserDefaultObjectValueForKey(key);
        return v.isNothing() ? kit::Value(QStringLiteral("")) : v;
    };
}

QVEndpoint::Source storedWhileLoggedIn(const QString& key)
{
    return [key](const QVEndpoint::Args&) {
        if (!isLoggedIn())
            return kit::Value(QStringLiteral(""));
        const kit::Value v = UserDefaults::readUserDefaultObjectValueForKey(key);
        return v.isNothing() ? kit::Value(QStringLiteral("")) : v;
    };
}

QVEndpoint::Source loginUserId()
{
    return [](const QVEndpoint::Args&) {
        return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")];
    };
}

QVEndpoint::Source loginUserIdOrEmpty()
{
    return [](const QVEndpoint::Args&) {
        const kit::Value id =
            UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")];
        const QString text = id.isString() ? id.toString() : QString();
        if (id.isNothing() || (id.isString() && (text.isEmpty() || text == u"<nil>" || text == u"nil")))
            return kit::Value(QStringLiteral(""));
        return id;
    };
}

bool isLoggedIn()
{
    return UserDefaults::readBool(UserDefaultKey::islogin);
}

}  // namespace QVSource
