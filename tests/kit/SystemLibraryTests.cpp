#include "kit/foundation/Log.h"
#include "kit/foundation/SystemLibrary.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>

using namespace kit;

namespace {

class Warnings {
public:
    Warnings() : sink_(addLogSink([this](const QString& line) { lines << line; })) {}
    ~Warnings() { removeLogSink(sink_); }
    QStringList lines;

private:
    int sink_;
};

}  // namespace

TEST(SystemLibrary, FindsWhatALoadedLibraryHasAndSaysWhatIsMissing)
{
    Warnings warnings;
    const SystemLibrary c("libc.so.6", QStringLiteral("Test"));
    ASSERT_TRUE(c.loaded());
    std::size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(c.find("strlen", length));
    EXPECT_EQ(length("four"), 4U);
    EXPECT_TRUE(warnings.lines.isEmpty());

    void (*missing)() = nullptr;
    EXPECT_FALSE(c.find("no_such_function_here", missing));
    EXPECT_EQ(missing, nullptr);
    ASSERT_EQ(warnings.lines.size(), 1);
    EXPECT_TRUE(warnings.lines.front().contains(QStringLiteral("Test: the library has no no_such_function_here")))
        << warnings.lines.front().toStdString();
}

TEST(SystemLibrary, ALibraryThatIsNotThereIsSaidOnceAndFindsNothing)
{
    Warnings warnings;
    const SystemLibrary absent("libquvan-absent.so.1", QStringLiteral("Test"));
    EXPECT_FALSE(absent.loaded());
    void (*entry)() = nullptr;
    EXPECT_FALSE(absent.find("anything", entry));
    EXPECT_EQ(entry, nullptr);
    ASSERT_EQ(warnings.lines.size(), 1);
    EXPECT_TRUE(warnings.lines.front().contains(QStringLiteral("Test: cannot load libquvan-absent.so.1")))
        << warnings.lines.front().toStdString();
}
