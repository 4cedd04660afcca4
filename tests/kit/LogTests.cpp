/*
 * Checks which log lines reach the console and which reach the sinks, where the console's level
 * comes from, and that Qt's own messages take the same path. A scoped helper listens at both ends,
 * so a test logs and then compares two lists. Level, writer and sinks are global to the process,
 * so each change is undone before the next test.
 */
#include "kit/foundation/Log.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using namespace kit;

namespace {

// The console's lines and every sink's lines while it lives, at the level it is given.
class Console {
public:
    explicit Console(std::optional<LogLevel> level)
    {
        setConsoleLogLevel(level);
        previous_ = setConsoleWriter([this](const QByteArray& line) { shown << QString::fromUtf8(line); });
        sink_ = addLogSink([this](const QString& line) { seen << line; });
    }
    ~Console()
    {
        removeLogSink(sink_);
        setConsoleWriter(previous_);
        // Dropping the set level hands the choice back to QUVAN_LOG, which the next test counts
        // on.
        setConsoleLogLevel(std::nullopt);
    }
    QStringList shown;
    QStringList seen;

private:
    ConsoleWriter previous_;
    int sink_ = 0;
};

void logOneOfEach()
{
    log(QStringLiteral("trace"));
    logInfo(QStringLiteral("note"));
    logWarning(QStringLiteral("odd"));
    logError(QStringLiteral("broken"));
}

}  // namespace

TEST(Log, TheConsoleShowsLinesUpToItsLevelAndSinksSeeThemAll)
{
    const QStringList all = {QStringLiteral("trace"), QStringLiteral("note"), QStringLiteral("odd"),
                             QStringLiteral("broken")};
    const struct {
        LogLevel level;
        QStringList shown;
    } rows[] = {
        {LogLevel::Error, {QStringLiteral("error: broken")}},
        {LogLevel::Warning, {QStringLiteral("warning: odd"), QStringLiteral("error: broken")}},
        {LogLevel::Info, {QStringLiteral("note"), QStringLiteral("warning: odd"), QStringLiteral("error: broken")}},
        {LogLevel::Debug,
         {QStringLiteral("trace"), QStringLiteral("note"), QStringLiteral("warning: odd"),
          QStringLiteral("error: broken")}},
    };
    for (const auto& row : rows) {
        // Built anew for each row, so both lists start empty.
        Console console(row.level);
        logOneOfEach();
        EXPECT_EQ(console.shown, row.shown) << static_cast<int>(row.level);
        EXPECT_EQ(console.seen, all);  // tests read traces whatever the console shows
    }
}

TEST(Log, TheLevelComesFromQuvanLogAndDefaultsToWarnings)
{
    const QByteArray old = qgetenv("QUVAN_LOG");
    // qgetenv gives an empty array for an unset variable and for an empty one alike; this flag
    // tells them apart when the setting is put back.
    const bool had = qEnvironmentVariableIsSet("QUVAN_LOG");
    const struct {
        const char* setting;
        LogLevel level;
    } rows[] = {
        {"", LogLevel::Warning},       {"debug", LogLevel::Debug}, {"INFO", LogLevel::Info},
        {" warn ", LogLevel::Warning}, {"error", LogLevel::Error}, {"loud", LogLevel::Warning},
    };
    for (const auto& row : rows) {
        qputenv("QUVAN_LOG", row.setting);
        // Asks for the level to be worked out again from the variable just written.
        setConsoleLogLevel(std::nullopt);
        EXPECT_EQ(consoleLogLevel(), row.level) << row.setting;
    }
    if (had)
        qputenv("QUVAN_LOG", old);
    else
        qunsetenv("QUVAN_LOG");
    setConsoleLogLevel(std::nullopt);
}

TEST(Log, QtsOwnMessagesKeepTheLevel)
{
    Console console(LogLevel::Warning);
    const QtMessageHandler previous = installQtMessageHandler();
    qDebug("a settings dump");
    qWarning("something odd");
    qInstallMessageHandler(previous);
    EXPECT_EQ(console.shown, QStringList{QStringLiteral("warning: something odd")});
    // The sink gets both messages, though the console held back the debug one.
    EXPECT_EQ(console.seen.size(), 2);
}
