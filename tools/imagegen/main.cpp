// quvan-imagegen <manifest> <output folder>: draws every picture the manifest lists and writes
// it as <name>@2x.png under the output folder. A mistake in the manifest stops it before any
// picture is written, with the line and exit code 1.
#include "Manifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "quvan-imagegen: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Headless: nothing is shown, everything is drawn into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quvan-imagegen <manifest> <output folder>\n");
        return 2;
    }
    const QString& manifestPath = args[1];
    const QDir out(args[2]);

    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(manifestPath));
    const imagegen::Manifest manifest = imagegen::parseManifest(QString::fromUtf8(file.readAll()));
    if (!manifest.ok())
        return fail(QStringLiteral("%1:%2: %3").arg(manifestPath).arg(manifest.errorLine).arg(manifest.error));

    QString error;
    if (!imagegen::loadFonts(&error))
        return fail(error);

    for (const imagegen::Entry& entry : manifest.entries) {
        const QString path = out.filePath(imagegen::outputFileName(entry.name));
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(QStringLiteral("cannot make the folder of %1").arg(path));
        // Written whole or not at all, so a reader never sees half a picture.
        QSaveFile target(path);
        if (!target.open(QIODevice::WriteOnly) || !imagegen::render(entry).save(&target, "PNG") || !target.commit())
            return fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
