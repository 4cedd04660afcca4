// The session code stored after every reply: 2,000 archived settings writes from the main
// thread (what the app's UserDefaults::writeUserDefaultObjectValue does: an archived write to the
// standard domain), timed on the main thread per write, beside a bare QSaveFile write (write,
// fsync, rename) of the same bytes the settings file holds, which is what each write cost when it
// saved the file itself. Prints both and the ratio.
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kWrites = 2000;

void write(const kit::Value& value, const QString& key)
{
    kit::SettingsFile::standard().setArchivedObject(value, key);
}

// The settings of a signed-in buyer, so the file is the size it has on a device.
void signIn()
{
    using kit::Value;
    write(Value("buyer0427"), QStringLiteral("username"));
    write(Value("0f2b6a5e8c1d4e7fa9b3c2d1e0f9a8b7"), QStringLiteral("password"));
    write(Value(true), QStringLiteral("islogin"));
    write(Value::dictionary({{"userid", "100427"},
                             {"nickname", QString::fromUtf8("王先生")},
                             {"mobile", "13800000000"},
                             {"headimg", "images/thumbnail/upload/head/100427.jpg"},
                             {"realname", QString::fromUtf8("王")},
                             {"sex", 1},
                             {"idcard", ""},
                             {"email", ""}}),
          QStringLiteral("loginData"));
    write(Value("510100"), QStringLiteral("region_id"));
    write(Value(QString::fromUtf8("成都")), QStringLiteral("region"));
}

QString code(int n)
{
    return QStringLiteral("%1").arg(4096 + n * 7919 % 900000, 8, 16, QLatin1Char('0'));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    kit::SettingsFile::resetStandard();
    signIn();
    kit::SettingsFile::standard().synchronize();

    std::vector<kit::Value> codes;
    codes.reserve(kWrites);
    for (int n = 0; n < kWrites; ++n)
        codes.emplace_back(code(n));
    const QString key = QStringLiteral("usercod");
    QElapsedTimer clock;
    qint64 mainNs = 0;
    for (const kit::Value& value : codes) {
        clock.start();
        write(value, key);
        mainNs += clock.nsecsElapsed();
    }
    clock.start();
    const bool saved = kit::SettingsFile::standard().synchronize();
    const qint64 flushNs = clock.nsecsElapsed();

    const QString path = kit::SettingsFile::standard().filePath();
    QFile file(path);
    if (!saved || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "settings_write: the settings were not saved\n");
        return 1;
    }
    const QByteArray bytes = file.readAll();
    if (kit::SettingsFile::standard().archivedObjectForKey(QStringLiteral("usercod")).toString() != code(kWrites - 1) ||
        !bytes.contains(code(kWrites - 1).toUtf8())) {
        std::fprintf(stderr, "settings_write: the last code is not on disk\n");
        return 1;
    }

    const QString peerPath = home.filePath(QStringLiteral("peer.json"));
    qint64 peerNs = 0;
    for (int n = 0; n < kWrites; ++n) {
        clock.start();
        QSaveFile peer(peerPath);
        if (!peer.open(QIODevice::WriteOnly) || peer.write(bytes) != bytes.size() || !peer.commit()) {
            std::fprintf(stderr, "settings_write: QSaveFile failed: %s\n", qPrintable(peer.errorString()));
            return 1;
        }
        peerNs += clock.nsecsElapsed();
    }

    const double ours = mainNs / 1000.0 / kWrites;
    const double peer = peerNs / 1000.0 / kWrites;
    std::printf("settings_write: %d archived writes of the session code (file of %lld bytes)\n", kWrites,
                static_cast<long long>(bytes.size()));
    std::printf("  UserDefaults, main thread:  %9.2f us per write (then %.2f ms until all on disk)\n", ours,
                flushNs / 1e6);
    std::printf("  QSaveFile of the same bytes: %9.2f us per write\n", peer);
    std::printf("  ratio: %.6fx (goal: at most 0.1x)\n", ours / peer);
    return 0;
}
