/*
 * Holds the checks that routes are built from: most of them either answer a usable value or throw
 * ApiRefusal, which unwinds the route. The caller checks share AccountAccess::caller for the proof
 * and differ in what they do with its refusal: caller() throws it, callerIfNamed() first lets
 * anonymous requests through, and provenCaller() drops it.
 */
#include "ApiCall.h"

#include "AccountAccess.h"

#include <SQLiteCpp/Statement.h>

#include <QRegularExpression>

namespace quvan::server {

QString ApiCall::siteRoot() const
{
    // Takes a name or IPv4 address, or an IPv6 address in brackets, each with an optional port,
    // such as "[::1]:8080". A host with a slash or a space inside is replaced whole, port
    // included.
    static const QRegularExpression plainHost(
        QStringLiteral("^[A-Za-z0-9.\\-]{1,253}(:\\d{1,5})?$|^\\[[0-9A-Fa-f:.]+\\](:\\d{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("host")).trimmed();
    return QStringLiteral("http://") + (plainHost.match(host).hasMatch() ? host : QStringLiteral("127.0.0.1"));
}

void ApiCall::refuse(const QString& message)
{
    throw ApiRefusal{ApiOutcome::refuse(message)};
}

QString ApiCall::storedText(const QString& key, const QString& what, kit::TypedText::Lines lines) const
{
    QString text = request.text(key);
    if (kit::TypedText::hasControlCharacter(text, lines))
        refuse(what + QStringLiteral("含有无效字符"));
    return text;
}

void ApiCall::needPersonName(const QString& name)
{
    if (!kit::TypedText::isPersonName(name))
        refuse(kit::TypedText::notAPersonName());
}

std::optional<qint64> ApiCall::id(const QString& key) const
{
    const auto value = request.integer(key);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

qint64 ApiCall::load(SQLite::Statement& statement, const QString& key, const QString& missing) const
{
    const auto value = id(key);
    // The 0 only fills the place of a malformed id; `!value` then ends the route before the
    // statement is stepped.
    statement.bind(1, static_cast<int64_t>(value.value_or(0)));
    if (!value || !statement.executeStep())
        refuse(missing);
    return *value;
}

qint64 ApiCall::caller(const QString& otherUser)
{
    ApiOutcome refusal;
    const auto user = AccountAccess::caller(*this, &refusal);
    // Thrown directly, since refuse() would build a new outcome from a message alone.
    if (!user)
        throw ApiRefusal{refusal};
    // A `userid` that is not a number reads as nothing, which is unequal to the caller too, so
    // "abc" is refused like another user's id.
    if (request.hasText(QStringLiteral("userid")) && request.integer(QStringLiteral("userid")) != *user)
        refuse(otherUser);
    return *user;
}

std::optional<qint64> ApiCall::callerIfNamed()
{
    // A user name without its password names nobody: the app keeps the name after a sign-out (to
    // fill its sign-in screen) and sends it with an empty password.
    const bool named = (request.hasText(QStringLiteral("username")) && request.hasText(QStringLiteral("password"))) ||
        request.hasText(QStringLiteral("userid")) || session.userId;
    if (!named)
        return std::nullopt;
    // A request with only a `userid` ends here in the refusal to sign in, because the number
    // proves nothing by itself.
    return caller();
}

std::optional<qint64> ApiCall::provenCaller()
{
    ApiOutcome ignored;
    return AccountAccess::caller(*this, &ignored);
}

}  // namespace quvan::server
