#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace quvan::server {

// The command line: --port N (0: any free port), --data DIR (created when missing), --host
// ADDRESS (default 127.0.0.1), --seed N (the sample data's seed), --test-hooks.
struct ServerOptions {
    quint16 port = 8080;
    QString dataDirectory = QStringLiteral("quvan-data");
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    std::uint64_t seed = 0;  // 0: the default seed
    bool testHooks = false;
    // --chat HOST:PORT: the prosody whose accounts the server keeps and where its consultants
    // answer; --chat-ca FILE: the CA that signed its certificate. Empty: no chat.
    QString chatHost;
    quint16 chatPort = 5222;
    QString chatCaFile;
    // --head-timeout S, --body-timeout S: how long a request's head, then its body, may take to
    // arrive; --max-connections-per-address N (0: no limit).
    double headTimeoutSeconds = 10.0;
    double bodyTimeoutSeconds = 30.0;
    int maxConnectionsPerAddress = 128;
    // --analyst-delay S: how long the housekeeper's analyst takes over each stage of a delegation.
    double analystDelaySeconds = 30;
    // --tiles DIR: where drawn map tiles are kept, shared by servers of the same build and cities
    // (empty: "tiles" in the data folder); --draw-tiles: draw the tiles the data's map screens
    // show into it, then stop.
    QString tileFolder;
    bool drawTiles = false;
    // --make-template: seed the data folder's database anew (an older one is removed), without
    // pictures, then stop: a template for --from-template. --from-template DIR: a data folder
    // without a database starts from a copy of DIR's, moved to the present, instead of seeding.
    bool makeTemplate = false;
    QString templateDirectory;
    // --test-password-hashing: passwords are stored with libsodium's least limits
    // (PasswordHash::Strength::Least), so that a test server seeds its accounts in milliseconds.
    // Never for a server whose accounts people use.
    bool testPasswordHashing = false;
    bool helpRequested = false;

    // False with a message for the user in `error`.
    static bool parse(const QStringList& arguments, ServerOptions* options, QString* error);
    static QString usage();
};

}  // namespace quvan::server
