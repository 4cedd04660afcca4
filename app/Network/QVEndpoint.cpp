/*
 * Builds the parts that describe an endpoint as data: sources, which are small functions giving
 * one value each, and rows, which pair keys with sources. A source captures just an index, a key
 * or a fixed value and looks up arguments, user defaults and the sign-in flag when it is run. A
 * row made once therefore follows later sign-ins and city changes. The row helpers build on one
 * another and all end in the first `row`.
 */
#include "QVEndpoint.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/ChosenCity.h"
#include "AppShell/Stores/UserDefaults.h"

namespace QVSource {

// An index outside the arguments gives nothing instead of reading past the end: arg(4) with three
// arguments is nothing. The sign is tested before the cast, which would turn -1 into a huge index.
QVEndpoint::Source arg(int index)
{
    return [index](const QVEndpoint::Args& args) {
        return index >= 0 && static_cast<size_t>(index) < args.size() ? args[static_cast<size_t>(index)] : kit::Value();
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

// Only texts are compared with the placeholders; an id stored as a number is returned unchanged.
QVEndpoint::Source loginUserIdOrEmpty()
{
    return [](const QVEndpoint::Args&) {
        kit::Value id =
            UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")];
        const QString text = id.isString() ? id.toString() : QString();
        if (id.isNothing() || (id.isString() && (text.isEmpty() || text == u"<nil>" || text == u"nil")))
            return kit::Value(QStringLiteral(""));
        return id;
    };
}

// An absent argument is passed on as absent and not turned into a number, so it still stops the
// request.
QVEndpoint::Source number(int index)
{
    return [index](const QVEndpoint::Args& args) {
        const kit::Value v = arg(index)(args);
        return v.isAbsent() ? v : kit::Value(v.integerValue());
    };
}

QVEndpoint::Source argOrEmpty(int index)
{
    return [index](const QVEndpoint::Args& args) {
        const kit::Value v = arg(index)(args);
        return v.isAbsent() ? kit::Value(QStringLiteral("")) : v;
    };
}

QVEndpoint::Source storedCode()
{
    return storedOrEmpty(UserDefaultKey::usercod);
}

// stored(key) makes a source that is run at once, and only while signed in, so a signed-out user's
// missing value can't stop the request.
QVEndpoint::Source requiredWhileLoggedIn(const QString& key)
{
    return [key](const QVEndpoint::Args& args) {
        return isLoggedIn() ? stored(key)(args) : kit::Value(QStringLiteral(""));
    };
}

QVEndpoint::Source loginUserIdWhileLoggedIn()
{
    return [](const QVEndpoint::Args& args) {
        return isLoggedIn() ? loginUserId()(args) : kit::Value(QStringLiteral(""));
    };
}

QVEndpoint::Source loginUserIdOrEmptyWhileLoggedIn()
{
    return [](const QVEndpoint::Args& args) {
        return isLoggedIn() ? loginUserIdOrEmpty()(args) : kit::Value(QStringLiteral(""));
    };
}

QVEndpoint::Source chosenSiteCode()
{
    return [](const QVEndpoint::Args&) { return kit::Value(ChosenCity::siteCode()); };
}

// A text of spaces counts as empty, since it is trimmed for the test. A code that is given goes
// out untrimmed, and a value that is not a text is returned as it came.
QVEndpoint::Source siteCodeOrChosen(int index)
{
    return [index](const QVEndpoint::Args& args) {
        kit::Value given = arg(index)(args);
        // A missing argument still stops the request; only an empty code means "the chosen city".
        if (!given.isString() || !given.toString().trimmed().isEmpty())
            return given;
        return kit::Value(ChosenCity::siteCode());
    };
}

bool isLoggedIn()
{
    return UserDefaults::readBool(UserDefaultKey::islogin);
}

}  // namespace QVSource

namespace QVRow {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Sets only the first six fields. Merging, caching, paging and the reply limit keep their defaults
// until the caller changes them on the returned row, as mergingRow does.
QVEndpoint row(const QString& operation, const QString& path, QVHttpClientDlegate::Callback callback,
               std::optional<QVEndpoint::Source> cookie, unsigned variants, Keys keys)
{
    return QVEndpoint{operation, path, callback, std::move(cookie), variants, std::move(keys)};
}

QVEndpoint row(const char* operation, const char* path, QVHttpClientDlegate::Callback callback,
               std::optional<QVEndpoint::Source> cookie, unsigned variants, Keys keys)
{
    return row(QString::fromLatin1(operation), QString::fromLatin1(path), callback, std::move(cookie), variants,
               std::move(keys));
}

QVEndpoint row(const char* operation, const char* path, QVHttpClientDlegate::Callback callback, int cookieArg,
               Keys keys)
{
    return row(operation, path, callback, QVSource::arg(cookieArg), QVEndpoint::Usual, std::move(keys));
}

// Expects the arguments in this order: user name, password, id, site code, session code. The last
// one becomes the cookie and is not among the keys.
QVEndpoint callerIdRow(const char* operation, const char* path, QVHttpClientDlegate::Callback callback)
{
    return row(operation, path, callback, QVSource::arg(4), QVEndpoint::Usual,
               {{key("username"), QVSource::arg(0)},
                {key("password"), QVSource::arg(1)},
                {key("id"), QVSource::arg(2)},
                {key("websitecode"), QVSource::arg(3)}});
}

// Puts the lists one after the other without looking for duplicates: a name in both appears twice,
// the one from `then` later. `first` is taken by value, so the caller's list stays as it was
// unless it was moved in.
Keys joined(Keys first, const Keys& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

Keys storedCredentials()
{
    return {{key("username"), QVSource::storedOrEmpty(UserDefaultKey::username)},
            {key("usercod"), QVSource::storedOrEmpty(UserDefaultKey::usercod)},
            {key("password"), QVSource::storedOrEmpty(UserDefaultKey::password)}};
}

// The keys come out as `apptype`, `username`, `usercod`, `password`, `websitecode` and then the
// operation's own. The cookie uses `stored`, which gives nothing for a missing code, while the
// `usercod` key gives the empty text.
QVEndpoint standardRow(const char* operation, const char* path, QVHttpClientDlegate::Callback callback, const Keys& own,
                       unsigned variants)
{
    Keys keys = joined({{key("apptype"), QVSource::literal(QStringLiteral("2"))}}, storedCredentials());
    keys.push_back({key("websitecode"), QVSource::literal(QStringLiteral(""))});
    return row(operation, path, callback, QVSource::stored(UserDefaultKey::usercod), variants,
               joined(std::move(keys), own));
}

QVEndpoint mergingRow(const char* operation, const char* path, QVHttpClientDlegate::Callback callback,
                      unsigned variants)
{
    QVEndpoint r = standardRow(operation, path, callback, {}, variants);
    // Index 0 is the caller's dictionary, the operation's first argument.
    r.mergeArgument = 0;
    return r;
}

kit::Value withoutSiteCode(const kit::Value& dictionary)
{
    if (!dictionary.isDictionary())
        return dictionary;
    // Works on a copy, so that the caller's dictionary keeps its `websitecode`.
    kit::Value copy = dictionary.copy();
    copy.remove(QStringLiteral("websitecode"));
    return copy;
}

}  // namespace QVRow
