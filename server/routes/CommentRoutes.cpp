/*
 * Lists and stores comments on projects and unit types, which share one table: a NULL `unittypeid`
 * marks a comment on the project itself. The two add handlers take the caller, work out which
 * project the comment belongs to and hand over to addComment, which checks the text and writes the
 * row. The author's name and picture are copied into that row, and the list reads them from there
 * without going back to `users`. Only the two adding paths are wrapped in a write limit.
 */
#include "CommentRoutes.h"

#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QTextBoundaryFinder>

namespace quvan::server {

using kit::Value;

namespace {

// The id under either key: the app names a project `hid` or `id` depending on the path it posts to.
std::optional<qint64> eitherId(const ApiCall& call, const char* first, const char* second)
{
    // The second key is read only when the first has no text. A first key that is present but
    // unusable does not fall back to the second.
    const QString a = QString::fromLatin1(first);
    return call.request.hasText(a) ? call.id(a) : call.id(QString::fromLatin1(second));
}

ApiOutcome list(ApiCall& call)
{
    const auto hid = eitherId(call, "hid", "id");
    if (!hid || !ProjectRows::kindOf(call.db, *hid))
        return ApiOutcome::refuse(QStringLiteral("楼盘不存在"));
    const Paging paging = Paging::from(call.request);
    // This condition must stay the same as that of the row query below, or the total would not fit
    // the pages. `unittypeid IS NULL` leaves out the comments on the project's unit types.
    SQLite::Statement count(call.db, "SELECT count(*) FROM project_comments WHERE hid = ? AND unittypeid IS NULL");
    count.bind(1, static_cast<int64_t>(*hid));
    // An aggregate without GROUP BY yields exactly one row even when nothing matches. The
    // statement stays on that row until the total is read at the end.
    count.executeStep();
    // The id settles the order of comments with the same `publishtime`; without it, one of them
    // could show up on two pages or on none.
    SQLite::Statement rows(call.db,
                           "SELECT headimg, username, content, publishtime FROM project_comments WHERE hid = ? AND "
                           "unittypeid IS NULL ORDER BY publishtime DESC, id DESC LIMIT ? OFFSET ?");
    rows.bind(1, static_cast<int64_t>(*hid));
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep()) {
        const QString picture = Sql::text(rows.getColumn(0));
        list.append(
            Value::dictionary({{QStringLiteral("userphoto"), picture},
                               {QStringLiteral("headimg"), picture},
                               {QStringLiteral("username"), Sql::text(rows.getColumn(1))},
                               {QStringLiteral("content"), Sql::text(rows.getColumn(2))},
                               {QStringLiteral("publishtime"), ProjectRows::timeText(rows.getColumn(3).getInt64())}}));
    }
    return ApiOutcome::ok(paging.wrap(list, count.getColumn(0).getInt64()));
}

// Expects `hid` and `unitTypeId` to have been checked by the handler that calls it; neither is
// looked up again here.
ApiOutcome addComment(ApiCall& call, qint64 hid, std::optional<qint64> unitTypeId, qint64 user)
{
    const QString content =
        call.storedText(QStringLiteral("content"), QStringLiteral("评论内容"), kit::TypedText::Lines::Many);
    if (content.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请输入评论内容"));
    // Counted as a reader counts characters, so an emoji or an accented letter is one of them;
    // the cap on code units keeps a few "characters" of endless combining marks out as well.
    if (CommentRoutes::characterCount(content) > CommentRoutes::kMaxLength ||
        content.size() > CommentRoutes::kMaxCodeUnits)
        return ApiOutcome::refuse(QStringLiteral("评论内容不能超过%1字").arg(CommentRoutes::kMaxLength));
    // nullif makes an empty nickname NULL, and ifnull then falls back to the username: nickname ''
    // with username 'lin' is stored as 'lin'.
    SQLite::Statement author(
        call.db, "SELECT ifnull(nullif(nickname, ''), username), ifnull(headimg, '') FROM users WHERE userid = ?");
    author.bind(1, static_cast<int64_t>(user));
    if (!author.executeStep())
        return ApiOutcome::refuse(QStringLiteral("请先登录"));
    SQLite::Statement insert(call.db,
                             "INSERT INTO project_comments (hid, unittypeid, userid, username, headimg, content, "
                             "equipment, publishtime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(hid));
    // A bind with no value stores NULL, the mark by which the list tells project comments from
    // those on unit types.
    if (unitTypeId)
        insert.bind(2, static_cast<int64_t>(*unitTypeId));
    else
        insert.bind(2);
    insert.bind(3, static_cast<int64_t>(user));
    Sql::bind(insert, 4, Sql::text(author.getColumn(0)));
    Sql::bind(insert, 5, Sql::text(author.getColumn(1)));
    Sql::bind(insert, 6, content);
    // An overlong device text is cut to 64 code units; it does not cause a refusal as an overlong
    // comment does.
    Sql::bind(insert, 7, call.storedText(QStringLiteral("equipment"), QStringLiteral("设备信息")).left(64));
    insert.bind(8, static_cast<int64_t>(ServerTime::now()));
    insert.exec();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(call.db.getLastInsertRowid())}}),
                          QStringLiteral("评论成功"));
}

ApiOutcome addProjectComment(ApiCall& call)
{
    const qint64 user = call.caller();
    const auto hid = eitherId(call, "hid", "id");
    if (!hid || !ProjectRows::kindOf(call.db, *hid))
        return ApiOutcome::refuse(QStringLiteral("楼盘不存在"));
    return addComment(call, *hid, std::nullopt, user);
}

ApiOutcome addOnUnitType(ApiCall& call)
{
    const qint64 user = call.caller();
    const auto id = eitherId(call, "tid", "id");
    SQLite::Statement type(call.db, "SELECT hid FROM unit_types WHERE id = ?");
    // The 0 only gives the statement something to bind. With no id, the `!id` test below refuses
    // before the query is run.
    type.bind(1, static_cast<int64_t>(id.value_or(0)));
    if (!id || !type.executeStep())
        return ApiOutcome::refuse(QStringLiteral("户型不存在"));
    // The project comes from the unit type's own row and not from the request, so the two ids
    // stored with the comment belong together.
    return addComment(call, type.getColumn(0).getInt64(), id, user);
}

}  // namespace

int CommentRoutes::characterCount(const QString& text)
{
    // The finder starts at 0 and each step returns the end of the next cluster, or -1 when there
    // is none left. An "e" followed by a combining accent and then "a" has boundaries at 2 and 3,
    // which makes two characters from three code units; an empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

void CommentRoutes::install(Router& router)
{
    // A buyer comments on the projects and unit types they visit, a few a day at most: twenty
    // comments of either kind in a day is a flood, not a buyer.
    const WriteLimit comments{.kind = QStringLiteral("comment"),
                              .perDay = 20,
                              .refusal = QStringLiteral("今天的评论次数已达上限，请明天再试")};
    router.add(QStringLiteral("newhouse/comment/list"), list);
    router.add(QStringLiteral("newhouse/comment/add"), WriteLimits::guard(comments, addProjectComment));
    router.add(QStringLiteral("newhouse/housetype/add"), WriteLimits::guard(comments, addOnUnitType));
}

}  // namespace quvan::server
