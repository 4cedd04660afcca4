// quvan-server: the sample operator server the app talks to.
#include "server/ApiServer.h"
#include "server/ServerDatabase.h"
#include "server/ServerKeys.h"
#include "server/ServerOptions.h"
#include "server/SessionStore.h"
#include "server/PasswordHash.h"
#include "server/SignalWatcher.h"
#include "server/chat/ChatService.h"
#include "server/data/Seeder.h"
#include "server/map/MapTiles.h"

#include "kit/foundation/Log.h"

#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace quvan::server;

// Sets up in a fixed order: options, data folder, database, then either a one-off job (a template
// or map tiles) or the server itself. Status 2 means bad arguments and 1 a failed step; help and
// finished jobs return 0.
int main(int argc, char** argv)
{
    // The pictures are drawn with text, which needs the GUI application; a server never shows
    // a window, so it needs no display either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quvan-server"));
    // The log shows what a person running the server needs (the codes it texts) as well as what
    // is wrong, unless $QUVAN_LOG says otherwise.
    if (qEnvironmentVariable("QUVAN_LOG").trimmed().isEmpty())
        kit::setConsoleLogLevel(kit::LogLevel::Info);

    ServerOptions options;
    QString error;
    if (!ServerOptions::parse(QCoreApplication::arguments(), &options, &error)) {
        std::fprintf(stderr, "quvan-server: %s\n%s", qPrintable(error), qPrintable(ServerOptions::usage()));
        return 2;
    }
    // Requested help goes to stdout with status 0, while a parse error prints the same text to
    // stderr.
    if (options.helpRequested) {
        std::fputs(qPrintable(ServerOptions::usage()), stdout);
        return 0;
    }
    // mkpath creates missing parent folders too and succeeds when the folder already exists.
    if (!QDir().mkpath(options.dataDirectory)) {
        std::fprintf(stderr, "quvan-server: cannot create the data folder %s\n", qPrintable(options.dataDirectory));
        return 1;
    }

    // Has to come before the database is made or opened, because seeding the users already hashes
    // their passwords.
    if (options.testPasswordHashing)
        PasswordHash::setStrength(PasswordHash::Strength::Least);
    // Zero stands for "not given", so it cannot be chosen as a seed.
    const std::uint64_t seed = options.seed ? options.seed : Seeder::kDefaultSeed;
    if (options.makeTemplate) {
        if (!ServerDatabase::makeTemplate(options.dataDirectory, seed, &error)) {
            std::fprintf(stderr, "quvan-server: %s\n", qPrintable(error));
            return 1;
        }
        kit::log(QStringLiteral("seeded the template %1").arg(options.dataDirectory));
        return 0;
    }
    // Declared before the server and the chat service, which both use it: locals are destroyed in
    // reverse order, so the database goes last.
    const std::unique_ptr<ServerDatabase> database =
        ServerDatabase::open(options.dataDirectory, seed, &error, options.templateDirectory);
    if (!database) {
        std::fprintf(stderr, "quvan-server: %s\n", qPrintable(error));
        return 1;
    }
    // The next four checks report what open() did to the data; an empty text or a zero count means
    // that step did not happen and logs nothing.
    if (!database->setAside().isEmpty())
        kit::logWarning(QStringLiteral("the data in %1 was seeded for another version of the tables; kept as %2")
                            .arg(database->path(), database->setAside()));
    if (!database->copiedFrom().isEmpty())
        kit::log(QStringLiteral("copied %1 from the template %2, moved %3 s on")
                     .arg(database->path(), database->copiedFrom())
                     .arg(database->shiftedBy()));
    if (!database->seededNow().isEmpty())
        kit::log(
            QStringLiteral("seeded %1: %2").arg(database->path(), database->seededNow().join(QStringLiteral(", "))));
    if (database->upgradedPasswords() > 0)
        kit::log(QStringLiteral("stored the passwords of %1 accounts hashed").arg(database->upgradedPasswords()));
    // The drawing job and the server share this folder, so tiles drawn beforehand are where a
    // server started with the same options looks.
    const QString tileFolder = options.tileFolder.isEmpty()
        ? QDir(options.dataDirectory).filePath(QStringLiteral("tiles"))
        : options.tileFolder;
    if (options.drawTiles) {
        try {
            // A negative result means the folder cannot be used, while zero is a success with
            // nothing drawn.
            const int drawn = MapTiles(database->sql(), tileFolder).drawNeeded(QThread::idealThreadCount());
            if (drawn < 0) {
                std::fprintf(stderr, "quvan-server: cannot keep map tiles in %s\n", qPrintable(tileFolder));
                return 1;
            }
            kit::log(QStringLiteral("map tiles: %1 drawn into %2").arg(drawn).arg(tileFolder));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quvan-server: cannot draw the map tiles: %s\n", e.what());
            return 1;
        }
    }
    // Failing to prune is only logged and the start goes on, unlike the signing keys below,
    // without which the program ends.
    try {
        SessionStore(database->sql()).prune();
    } catch (const std::exception& e) {
        kit::logError(QStringLiteral("cannot prune old sessions: %1").arg(QString::fromUtf8(e.what())));
    }
    // Done before the server listens, so the keys exist by the time the first request can arrive.
    try {
        ServerKeys::makeAll(database->sql());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quvan-server: cannot keep its signing keys: %s\n", e.what());
        return 1;
    }

    ApiServer::Options serverOptions;
    serverOptions.testHooks = options.testHooks;
    // The options hold seconds with fractions: 2.5 becomes 2500, and anything below a millisecond
    // is cut off.
    serverOptions.connections.headTimeoutMs = static_cast<int>(options.headTimeoutSeconds * 1000.0);
    serverOptions.connections.bodyTimeoutMs = static_cast<int>(options.bodyTimeoutSeconds * 1000.0);
    serverOptions.connections.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    serverOptions.analystDelaySeconds = options.analystDelaySeconds;
    serverOptions.tileFolder = tileFolder;
    ApiServer server(*database, serverOptions);
    // Returns the port in use, or 0 on failure with the reason in error. The line printed at the
    // end shows this port, not the requested one.
    const quint16 port = server.start(options.host, options.port, &error);
    if (port == 0) {
        std::fprintf(stderr, "quvan-server: cannot listen on %s:%u: %s\n", qPrintable(options.host.toString()),
                     unsigned(options.port), qPrintable(error));
        return 1;
    }
    // An IPv6 address needs brackets in a URL, or its colons would run into the port: ::1 becomes
    // [::1].
    const QString host = options.host.protocol() == QAbstractSocket::IPv6Protocol
        ? u'[' + options.host.toString() + u']'
        : options.host.toString();
    // The chat comes after the API is up and never holds it back: it works in the background.
    std::unique_ptr<ChatService> chat;
    // Without a chat host the pointer stays null and the server runs without chat.
    if (!options.chatHost.isEmpty()) {
        ChatService::Options chatOptions;
        chatOptions.host = options.chatHost;
        chatOptions.port = options.chatPort;
        chatOptions.caFile = options.chatCaFile;
        chatOptions.stateDirectory = options.dataDirectory;
        chat = std::make_unique<ChatService>(database->sql(), chatOptions);
        chat->start();
    }
    std::printf("quvan-server listening on http://%s:%u/\n", qPrintable(host), unsigned(port));
    // Output to a pipe or file is buffered in blocks, so a program waiting for this line would not
    // see it without the flush.
    std::fflush(stdout);

    SignalWatcher signalWatcher({SIGTERM, SIGINT});
    // Quitting ends the event loop, so main returns normally and the watcher, chat, server and
    // database are destroyed in that order.
    QObject::connect(&signalWatcher, &SignalWatcher::received, &app, [](int number) {
        kit::log(QStringLiteral("signal %1: stopping").arg(number));
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
