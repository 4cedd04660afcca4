/*
 * Turns the command line into a ServerOptions, one argument at a time from left to right. parse()
 * picks the branch with is(), and the take helpers fetch the value, moving the shared index when
 * it stands in the next argument. Values are checked for form and range here, while whether a
 * folder or file exists is not looked at. The first bad argument ends the parse with a message for
 * the user.
 */
#include "ServerOptions.h"

namespace quvan::server {

namespace {

// Accepts both "--port=80" and "--port 80". Only the second form moves *index, onto the value, so
// that the loop's own ++i then steps past it. "--port=" gives an empty value and succeeds, which
// leaves refusing it to the caller. In the second form the next argument is taken as it stands,
// even if it begins with dashes.
bool takeValue(const QStringList& arguments, qsizetype* index, const QString& name, QString* value, QString* error)
{
    const QString& argument = arguments[*index];
    const QString prefix = name + u'=';
    if (argument.startsWith(prefix)) {
        *value = argument.mid(prefix.size());
        return true;
    }
    if (*index + 1 >= arguments.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    *value = arguments[++*index];
    return true;
}

// Like takeValue(), but an empty name is refused. *folder is written only on success, so a failed
// call leaves the default in place.
bool takeFolder(const QStringList& arguments, qsizetype* index, const QString& name, QString* folder, QString* error)
{
    QString value;
    if (!takeValue(arguments, index, name, &value, error))
        return false;
    if (value.isEmpty()) {
        *error = QStringLiteral("%1: empty folder name").arg(name);
        return false;
    }
    *folder = value;
    return true;
}

bool takeSeconds(const QStringList& arguments, qsizetype* index, const QString& name, double* seconds, QString* error)
{
    QString value;
    if (!takeValue(arguments, index, name, &value, error))
        return false;
    bool ok = false;
    const double parsed = value.toDouble(&ok);
    // A timer takes whole milliseconds as an int: a day is plenty.
    if (!ok || !(parsed > 0.0) || parsed > 86400.0) {
        *error = QStringLiteral("%1: not a number of seconds (0..86400): %2").arg(name, value);
        return false;
    }
    *seconds = parsed;
    return true;
}

// The "=" in the prefix keeps options apart when one name begins with another: "--chat-ca=x" does
// not start with "--chat=", so the order of the branches in parse() does not matter.
bool is(const QString& argument, const QString& name)
{
    return argument == name || argument.startsWith(name + u'=');
}

}  // namespace

// The defaults named in this text are written out by hand. Changing a field's initial value in
// ServerOptions means changing it here too.
QString ServerOptions::usage()
{
    return QStringLiteral(
        "usage: quvan-server [--port N] [--data DIR] [--host ADDRESS] [--seed N] [--test-hooks]\n"
        "  --port N        port to listen on (0: any free port; default 8080)\n"
        "  --data DIR      folder of the database (created when missing; default ./quvan-data)\n"
        "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
        "  --seed N        seed of the sample data made on first start\n"
        "  --test-hooks    serve the __test__/ control paths (fault injection, request log)\n"
        "  --chat HOST:PORT  keep the users' accounts on this XMPP server; consultants answer\n"
        "  --chat-ca FILE  CA certificate of the XMPP server (beside the system's)\n"
        "  --head-timeout S  seconds a request's head may take to arrive (default 10)\n"
        "  --body-timeout S  seconds a request's body may take after its head (default 30)\n"
        "  --analyst-delay S  seconds the analyst takes over each stage of a delegation (default 30)\n"
        "  --max-connections-per-address N  open connections one address may hold "
        "(default 128; 0: no limit)\n"
        "  --tiles DIR     folder the drawn map tiles are kept in (default DIR/tiles of --data)\n"
        "  --draw-tiles    draw the tiles the data's map screens show into it, then stop\n"
        "  --make-template  seed the database of --data anew, without pictures, then stop\n"
        "  --from-template DIR  start a data folder without a database from a copy of DIR's, "
        "moved to the present\n"
        "  --test-password-hashing  store passwords with the least hashing limits (test servers "
        "only)\n");
}

// Writes into *options as it goes, so after a failure the options before the bad argument are
// already set and the caller should not use the result. When an option is repeated, the later
// value replaces the earlier one.
bool ServerOptions::parse(const QStringList& arguments, ServerOptions* options, QString* error)
{
    // Starts at 1 because the first entry is the program's own name. The take helpers may advance
    // i inside the body.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString value;
        // Asking for help does not end the loop, so a bad argument after it still makes parse()
        // fail. Switches without a value are compared whole: "--draw-tiles=1" matches no branch
        // and is reported as unknown.
        if (argument == u"--help" || argument == u"-h") {
            options->helpRequested = true;
        } else if (argument == u"--test-hooks") {
            options->testHooks = true;
        } else if (argument == u"--test-password-hashing") {
            options->testPasswordHashing = true;
        } else if (argument == u"--draw-tiles") {
            options->drawTiles = true;
        } else if (argument == u"--make-template") {
            options->makeTemplate = true;
        } else if (is(argument, QStringLiteral("--from-template"))) {
            if (!takeFolder(arguments, &i, QStringLiteral("--from-template"), &options->templateDirectory, error))
                return false;
        } else if (is(argument, QStringLiteral("--tiles"))) {
            if (!takeFolder(arguments, &i, QStringLiteral("--tiles"), &options->tileFolder, error))
                return false;
        } else if (is(argument, QStringLiteral("--chat"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--chat"), &value, error))
                return false;
            // The last colon splits host from port, so a host that contains colons keeps them:
            // "::1:5222" gives "::1" and 5222. A missing colon (-1) and an empty host (0) both
            // fail the test for colon > 0.
            const qsizetype colon = value.lastIndexOf(u':');
            bool ok = colon > 0;
            const uint port = ok ? value.mid(colon + 1).toUInt(&ok) : 0;
            // Port 0 is refused here, unlike for --port, because this is a port to connect to and
            // there is no "any free port" to ask for.
            if (!ok || port == 0 || port > 65535) {
                *error = QStringLiteral("--chat: not HOST:PORT: %1").arg(value);
                return false;
            }
            // Host and port are stored together, only after both have passed.
            options->chatHost = value.left(colon);
            options->chatPort = static_cast<quint16>(port);
        } else if (is(argument, QStringLiteral("--chat-ca"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--chat-ca"), &value, error))
                return false;
            options->chatCaFile = value;
        } else if (is(argument, QStringLiteral("--head-timeout"))) {
            if (!takeSeconds(arguments, &i, QStringLiteral("--head-timeout"), &options->headTimeoutSeconds, error))
                return false;
        } else if (is(argument, QStringLiteral("--analyst-delay"))) {
            if (!takeSeconds(arguments, &i, QStringLiteral("--analyst-delay"), &options->analystDelaySeconds, error))
                return false;
        } else if (is(argument, QStringLiteral("--body-timeout"))) {
            if (!takeSeconds(arguments, &i, QStringLiteral("--body-timeout"), &options->bodyTimeoutSeconds, error))
                return false;
        } else if (is(argument, QStringLiteral("--max-connections-per-address"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--max-connections-per-address"), &value, error))
                return false;
            bool ok = false;
            const int count = value.toInt(&ok);
            // toInt() accepts a minus sign, so negative counts need their own test. 0 passes and
            // means no limit.
            if (!ok || count < 0) {
                *error = QStringLiteral("--max-connections-per-address: not a count: %1").arg(value);
                return false;
            }
            options->maxConnectionsPerAddress = count;
        } else if (is(argument, QStringLiteral("--port"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--port"), &value, error))
                return false;
            bool ok = false;
            const uint port = value.toUInt(&ok);
            // toUInt() already refuses negatives, which leaves the upper bound. Without it the
            // cast below would wrap, turning 70000 into 4464.
            if (!ok || port > 65535) {
                *error = QStringLiteral("--port: not a port number: %1").arg(value);
                return false;
            }
            options->port = static_cast<quint16>(port);
        } else if (is(argument, QStringLiteral("--data"))) {
            if (!takeFolder(arguments, &i, QStringLiteral("--data"), &options->dataDirectory, error))
                return false;
        } else if (is(argument, QStringLiteral("--host"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--host"), &value, error))
                return false;
            // QHostAddress parses numeric addresses and looks up no names, so "localhost" is
            // translated by hand. Any other name gives a null address and is refused below.
            const QHostAddress host =
                value == u"localhost" ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(value);
            if (host.isNull()) {
                *error = QStringLiteral("--host: not an address: %1").arg(value);
                return false;
            }
            options->host = host;
        } else if (is(argument, QStringLiteral("--seed"))) {
            if (!takeValue(arguments, &i, QStringLiteral("--seed"), &value, error))
                return false;
            bool ok = false;
            // Read as 64 bits to cover the whole range of the seed. A failed conversion stores 0,
            // but parse() then returns false.
            options->seed = value.toULongLong(&ok);
            if (!ok) {
                *error = QStringLiteral("--seed: not a number: %1").arg(value);
                return false;
            }
        } else {
            *error = QStringLiteral("unknown argument: %1").arg(argument);
            return false;
        }
    }
    return true;
}

}  // namespace quvan::server
