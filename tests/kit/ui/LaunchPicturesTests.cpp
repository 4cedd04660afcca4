/*
 * Checks the list of picture names that a launch leaves in the caches folder for the next one. A
 * delegate asks for pictures while the application finishes launching, and the first shown frame
 * closes the list, which then reaches the disk some time later. The tests either read that file
 * back or plant one before launching, to see it used for early decoding or replaced. The file, the
 * image cache and the shared application outlive a single test, so the fixture resets them around
 * each one.
 */
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Application.h"
#include "kit/ui/Image.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

QString listPath()
{
    return Paths::caches() + QStringLiteral("/launch-pictures");
}

// A missing file and an empty one both give an empty array, so a test can poll this until the list
// has been written.
QByteArray kept()
{
    QFile file(listPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A launch whose screens ask for pictures by name.
class Asking : public ApplicationDelegate {
public:
    explicit Asking(QStringList names) : names_(std::move(names)) {}
    bool applicationDidFinishLaunchingWithOptions(Application&, const Value&) override
    {
        for (const QString& name : names_)
            Image::named(name);
        return true;
    }

private:
    QStringList names_;
};

class LaunchPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(listPath());
        Image::clearCache();
    }
    void TearDown() override
    {
        // Workers finish before the list is removed, so that a job still running cannot touch the
        // file after the cleanup.
        EXPECT_TRUE(kt::settleWorkers());
        Application::shared().releaseDelegate();
        QFile::remove(listPath());
        Image::clearCache();
    }
};

}  // namespace

TEST_F(LaunchPictures, TheFirstFramesPicturesAreKeptOnceInOrderForTheNextLaunch)
{
    // Five requests give three names: "my_normal.png" is kept as "my_normal", the repeats of
    // "home_normal" and "my_normal" add nothing, and "no_such_picture" stays although it names no
    // picture.
    Application::shared().launch(std::make_shared<Asking>(
        QStringList{"home_normal", "my_normal.png", "home_normal", "no_such_picture", "my_normal"}));
    Image::named(QStringLiteral("home_press"));  // before the frame too
    Application::shared().firstFrameShown();
    ASSERT_TRUE(kt::pumpUntil([] { return !kept().isEmpty(); }));
    EXPECT_EQ(kept(), QByteArray("home_normal\nmy_normal\nno_such_picture\nhome_press"));

    // What the screens ask for after the first frame is not the first frame's.
    Image::named(QStringLiteral("home_business"));
    // Lets pending work run out first; otherwise a late rewrite of the list could come after the
    // comparison and go unnoticed.
    EXPECT_TRUE(kt::settle());
    EXPECT_EQ(kept(), QByteArray("home_normal\nmy_normal\nno_such_picture\nhome_press"));
}

TEST_F(LaunchPictures, TheKeptPicturesAreDecodedAheadAndAskingMeanwhileGetsThemWhole)
{
    const QStringList names{
        "home_normal",       "home_press",          "home_new_house",       "home_last_house", "home_business",
        "home_preferential", "home_grid_subscribe", "home_grid_delegation", "home_grid_bus",   "home_grid_calculator",
        "home_grid_news",    "home_grid_map",       "home_adviser",         "my_normal"};
    {
        // The inner scope closes the file, which flushes the names to disk before the launch reads
        // them.
        QFile file(listPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(names.join(u'\n').toUtf8());
    }
    // The screens ask while the pool is at the same pictures: each comes whole, as a
    // decoding of its own file gives it.
    Application::shared().launch(std::make_shared<Asking>(names));
    for (const QString& name : names) {
        const Image image = Image::named(name);
        // QImage equality also compares formats, so the reference is converted before its pixels
        // are compared.
        QImage file = QImage(Paths::resources() + "/images/" + name + "@2x.png")
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        file.setDevicePixelRatio(2.0);
        ASSERT_FALSE(file.isNull()) << name.toStdString();
        EXPECT_EQ(image.name(), name);
        EXPECT_EQ(image.scale(), 2.0) << name.toStdString();
        EXPECT_TRUE(image.pixels() == file) << name.toStdString();
    }
    // Decoding ahead is no asking: the next launch's list is what the screens asked for.
    EXPECT_EQ(Image::namedSoFar(), names);
}

TEST_F(LaunchPictures, AListThatIsNotAFirstFramesIsReplaced)
{
    QStringList many;
    for (int i = 0; i < 500; ++i)
        many << QStringLiteral("picture_%1").arg(i);
    const struct {
        const char* what;
        QByteArray list;
    } cases[] = {
        {"too long for a first frame", many.join(u'\n').toUtf8()},
        {"a path out of the pictures' folder", QByteArray("home_normal\n../../../etc/secret\nmy_normal")},
        {"an absolute path", QByteArray("/etc/secret")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(listPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.list);
        }
        Image::clearCache();
        Application::shared().launch(std::make_shared<Asking>(QStringList{"home_normal"}));
        Application::shared().firstFrameShown();
        // The planted list is already non-empty, so the wait is for the exact new content.
        ASSERT_TRUE(kt::pumpUntil([] { return kept() == QByteArray("home_normal"); }));
        EXPECT_EQ(Image::namedSoFar(), QStringList{"home_normal"});
        // Each case reuses the same path, so its workers must be done before the next list is
        // planted.
        EXPECT_TRUE(kt::settleWorkers());
    }
}
