/*
 * Runs a clock that can be moved ahead of the host's, together with the work waiting on it, and
 * converts date texts to and from seconds since 1970. after() puts each piece of work both in a
 * shared pending list and behind a real timer. advance() moves the clock and runs what has become
 * due, and run() makes sure the two paths do not repeat the work. The state has no lock, so these
 * calls belong on one thread.
 */
#include "ServerTime.h"

#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quvan::server {

namespace {

struct Scheduled {
    double due = 0;
    QPointer<QObject> context;
    std::function<void()> work;
    bool done = false;
};

struct ClockState {
    qint64 aheadMs = 0;
    std::vector<std::shared_ptr<Scheduled>> pending;
};

ClockState& state()
{
    static ClockState s;
    return s;
}

// Runs a scheduled piece of work once, whichever of its timer and advance() comes first.
void run(const std::shared_ptr<Scheduled>& item)
{
    if (item->done)
        return;
    // Marked and unlisted before the work runs, because the work may itself call after() or
    // advance().
    item->done = true;
    auto& pending = state().pending;
    pending.erase(std::remove(pending.begin(), pending.end(), item), pending.end());
    if (item->context)
        item->work();
}

}  // namespace

qint64 ServerTime::now()
{
    return static_cast<qint64>(std::floor(nowPrecise()));
}

double ServerTime::nowPrecise()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch() + state().aheadMs) / 1000.0;
}

void ServerTime::after(double seconds, QObject* context, std::function<void()> work)
{
    auto item = std::make_shared<Scheduled>();
    item->due = nowPrecise() + std::max(0.0, seconds);
    item->context = context;
    item->work = std::move(work);
    auto& pending = state().pending;
    // Qt drops the timer of a destroyed context, so run() would not remove such entries; they are
    // cleared out here.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [](const auto& p) { return !p->context; }),
                  pending.end());
    pending.push_back(item);
    const int ms = static_cast<int>(std::lround(std::clamp(seconds, 0.0, 86'400.0) * 1000.0));
    QTimer::singleShot(ms, context, [item] { run(item); });
}

void ServerTime::advance(double seconds)
{
    // The negated test also catches NaN.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    state().aheadMs += std::llround(seconds * 1000.0);
    const double now = nowPrecise();
    // Collected in a copy because run() erases from the pending list and the work may add to it.
    // Work added meanwhile waits for its timer or a later advance().
    std::vector<std::shared_ptr<Scheduled>> due;
    for (const auto& item : state().pending) {
        if (item->due <= now)
            due.push_back(item);
    }
    // Stable, so work due at the same moment runs in the order it was scheduled. All of it sees
    // the clock already at its final time.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
    for (const auto& item : due)
        run(item);
}

std::optional<qint64> ServerTime::parse(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:\s*(?:(Z)|([+-])(\d{2}):?(\d{2})))?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only the digits' places, so 30 February or hour 25 is caught here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = kBeijingOffsetSeconds;
    if (!m.captured(7).isEmpty()) {
        offset = 0;
    } else if (!m.captured(8).isEmpty()) {
        const int hours = m.captured(9).toInt();
        const int minutes = m.captured(10).toInt();
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (m.captured(8) == u"-" ? -1 : 1);
    }
    // The digits are read as if UTC, then the offset is taken off: 08:00:00 without an offset
    // loses 28800 seconds and becomes midnight UTC. A negative offset adds time.
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - offset;
}

QString ServerTime::format(qint64 secondsSince1970)
{
    // Shifting first and formatting as UTC keeps the host's zone out: 0 gives 08:00:00.
    return QDateTime::fromSecsSinceEpoch(secondsSince1970 + kBeijingOffsetSeconds, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace quvan::server
