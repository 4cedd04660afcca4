#include "kit/foundation/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kit;

// The folders under home are made where the home is now: a home set anew moves them, and the
// one set before finds its own again.
TEST(Paths, TheFoldersUnderHomeFollowTheHome)
{
    const QString kept = Paths::home();
    QTemporaryDir first;
    QTemporaryDir second;
    for (const QTemporaryDir* home : {&first, &second, &first}) {
        Paths::setHome(home->path());
        for (const QString& folder : {Paths::documents(), Paths::caches(), Paths::documents()}) {
            EXPECT_TRUE(folder.startsWith(home->path() + u'/')) << folder.toStdString();
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        }
        EXPECT_EQ(Paths::documents(), QDir(home->path()).filePath(QStringLiteral("Documents")));
    }
    Paths::setHome(kept);
}
