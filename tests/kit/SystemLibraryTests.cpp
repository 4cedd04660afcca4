/*
 * Looks functions up in the C library and in a library that does not exist, and checks both the
 * result and the log. A load or lookup that fails leaves the caller's pointer null and logs one
 * line with the label given to the constructor. A table filled through a callback is kept and
 * handed out again.
 */
#include "kit/foundation/Log.h"
#include "kit/foundation/SystemLibrary.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>

using namespace kit;

namespace {

// Keeps each log line as it comes, without a lock, so it suits only lines logged on the test's own
// thread.
class Warnings {
public:
    Warnings() : sink_(addLogSink([this](const QString& line) { lines << line; })) {}
    ~Warnings() { removeLogSink(sink_); }
    // Must stay above sink_, whose initialiser registers a sink that appends here.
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
    // The lookup goes by name, so this type has to match strlen's real signature.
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
    // The one line comes from the failed load; the lookup after it adds none.
    ASSERT_EQ(warnings.lines.size(), 1);
    EXPECT_TRUE(warnings.lines.front().contains(QStringLiteral("Test: cannot load libquvan-absent.so.1")))
        << warnings.lines.front().toStdString();
}

namespace {

struct LibcTable {
    std::size_t (*length)(const char*) = nullptr;
};
struct LackingTable {
    void (*missing)() = nullptr;
};

}  // namespace

TEST(SystemLibrary, ATableIsFilledOnceAndIsNullWhenTheLibraryLacksAFunction)
{
    int fills = 0;
    const auto libc = [&fills] {
        return SystemLibrary::table<LibcTable>("libc.so.6", QStringLiteral("Test"),
                                               [&fills](const SystemLibrary& file, LibcTable& table) {
                                                   ++fills;
                                                   return file.find("strlen", table.length);
                                               });
    };
    const LibcTable* first = libc();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->length("seven!!"), 7U);
    // The second call returns the same address and fills stays at 1, so the callback ran for the
    // first call only.
    EXPECT_EQ(libc(), first);
    EXPECT_EQ(fills, 1);

    Warnings warnings;
    const LackingTable* lacking = SystemLibrary::table<LackingTable>(
        "libc.so.6", QStringLiteral("Test"), [](const SystemLibrary& file, LackingTable& table) {
            // A false from the callback makes the whole result null, so a caller never holds a
            // table with an empty entry.
            return file.find("no_such_function_here", table.missing);
        });
    EXPECT_EQ(lacking, nullptr);
    EXPECT_EQ(warnings.lines.size(), 1);
}
