#include "AssistantRoutes.h"

#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

constexpr int kAssistantThread = 0;
constexpr int kQuestionThread = 1;
constexpr int kQuestionType = 8;

Value adviserOf(SQLite::Database& db, qint64 userid)
{
    Value list = Value::array();
    SQLite::Statement find(db,
                           "SELECT a.id, a.name, a.avatar FROM adviser_choices c JOIN advisers a ON a.id = c.adviserid "
                           "WHERE c.userid = ?");
    find.bind(1, static_cast<int64_t>(userid));
    if (find.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("id"), Sql::value(find.getColumn(0))},
                                       {QStringLiteral("name"), Sql::value(find.getColumn(1))},
                                       {QStringLiteral("avatar"), Sql::value(find.getColumn(2))}}));
    }
    return list;
}

Value messageRow(SQLite::Statement& row)
{
    return Value::dictionary({{QStringLiteral("id"), Sql::value(row.getColumn(0))},
                              {QStringLiteral("type"), Sql::value(row.getColumn(1))},
                              {QStringLiteral("message"), Sql::value(row.getColumn(2))},
                              {QStringLiteral("datetime"), ServerTime::format(row.getColumn(3).getInt64())},
                              {QStringLiteral("name"), Sql::value(row.getColumn(4))},
                              {QStringLiteral("avatar"), Sql::value(row.getColumn(5))}});
}

ApiOutcome thread(ApiCall& call, int thread, Paging paging)
{
    ApiOutcome refusal;
    const auto user = call.user(ApiCall::UserSource::Parameter, &refusal);
    if (!user)
        return refusal;
    SQLite::Statement total(call.db, "SELECT count(*) FROM assistant_messages WHERE userid = ? AND thread = ?");
    total.bind(1, static_cast<int64_t>(*user));
    total.bind(2, thread);
    total.executeStep();
    SQLite::Statement rows(call.db,
                           "SELECT * FROM (SELECT id, type, content, created_at, name, avatar FROM assistant_messages "
                           "WHERE userid = ? AND thread = ? ORDER BY id DESC LIMIT ? OFFSET ?) ORDER BY id");
    rows.bind(1, static_cast<int64_t>(*user));
    rows.bind(2, thread);
    rows.bind(3, paging.size);
    rows.bind(4, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep())
        list.append(messageRow(rows));
    Value data = paging.wrap(list, total.getColumn(0).getInt64());
    data.set(QStringLiteral("myadviser"), adviserOf(call.db, *user));
    return ApiOutcome::ok(data);
}

ApiOutcome sendMessage(ApiCall& call)
{
    ApiOutcome refusal;
    const auto user = call.user(ApiCall::UserSource::Parameter, &refusal);
    if (!user)
        return refusal;
    const QString content = call.request.text(QStringLiteral("content"));
    if (content.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请输入内容"));
    if (content.size() > AssistantRoutes::kMaxMessageLength)
        return ApiOutcome::refuse(QStringLiteral("内容不能超过%1字").arg(AssistantRoutes::kMaxMessageLength));
    SQLite::Statement insert(call.db,
                             "INSERT INTO assistant_messages (userid, thread, type, content, name, avatar, created_at) "
                             "SELECT userid, ?, ?, ?, ifnull(nickname, username), ifnull(headimg, ''), ? FROM users "
                             "WHERE userid = ?");
    insert.bind(1, kQuestionThread);
    insert.bind(2, kQuestionType);
    Sql::bind(insert, 3, content);
    insert.bind(4, static_cast<int64_t>(ServerTime::now()));
    insert.bind(5, static_cast<int64_t>(*user));
    insert.exec();
    SQLite::Statement row(call.db,
                          "SELECT id, type, content, created_at, name, avatar FROM assistant_messages WHERE id = ?");
    row.bind(1, static_cast<int64_t>(call.db.getLastInsertRowid()));
    if (!row.executeStep())
        return ApiOutcome::refuse(QStringLiteral("发送失败"));
    return ApiOutcome::ok(messageRow(row), QStringLiteral("发送成功"));
}

ApiOutcome selectAdviser(ApiCall& call)
{
    ApiOutcome refusal;
    const auto user = call.user(ApiCall::UserSource::ParameterOrSession, &refusal);
    if (!user)
        return refusal;
    const auto adviser = call.request.integer(QStringLiteral("id"));
    SQLite::Statement find(call.db, "SELECT id, name, avatar FROM advisers WHERE id = ?");
    find.bind(1, static_cast<int64_t>(adviser.value_or(0)));
    if (!adviser || !find.executeStep())
        return ApiOutcome::refuse(QStringLiteral("顾问不存在"));
    SQLite::Statement choose(call.db,
                             "INSERT INTO adviser_choices (userid, adviserid, chosen_at) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(userid) DO UPDATE SET adviserid = ?2, chosen_at = ?3");
    choose.bind(1, static_cast<int64_t>(*user));
    choose.bind(2, static_cast<int64_t>(*adviser));
    choose.bind(3, ServerTime::nowPrecise());
    choose.exec();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), Sql::value(find.getColumn(0))},
                                             {QStringLiteral("name"), Sql::value(find.getColumn(1))},
                                             {QStringLiteral("avatar"), Sql::value(find.getColumn(2))}}),
                          QStringLiteral("选择成功"));
}

ApiOutcome recommendedProjects(ApiCall&)
{
    // Projects are not part of the sample data yet: a well-formed empty list.
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("list"), Value::array()}, {QStringLiteral("count"), 0}}));
}

}  // namespace

void AssistantRoutes::install(Router& router)
{
    router.add(QStringLiteral("buyingassistant/messagelist"),
               [](ApiCall& call) { return thread(call, kAssistantThread, Paging::from(call.request)); });
    router.add(QStringLiteral("buyingassistant/sendmessagelist"),
               [](ApiCall& call) { return thread(call, kQuestionThread, Paging::from(call.request)); });
    router.add(QStringLiteral("buyingassistant/messagelistfirst"),
               [](ApiCall& call) { return thread(call, kAssistantThread, Paging{}); });
    router.add(QStringLiteral("buyingassistant/sendmessage"), sendMessage);
    router.add(QStringLiteral("buyingassistant/select"), selectAdviser);
    router.add(QStringLiteral("buyingassistant/recommendnewhouse"), recommendedProjects);
}

}  // namespace quvan::server
