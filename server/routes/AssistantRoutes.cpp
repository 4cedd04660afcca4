/*
 * Runs the buyer's conversation with the assistant and suggests projects. A question is stored
 * together with its ready-made answer, which is dated a little ahead; thread leaves out messages
 * whose time has not come, so the answer appears on a later read without any further write. Both
 * live in assistant_messages, where the thread number separates questions and answers from the
 * assistant's other messages. Stored rows pass through messageRow and then withKindFields, which
 * adds the fields each message type needs. Choosing an analyst changes adviser_choices, which
 * thread consults for its `myadviser` list. Recommendations turn the tags of the newest delegation
 * into a score computed in SQL.
 */
#include "AssistantRoutes.h"

#include "HousekeeperRoutes.h"
#include "server/Analyst.h"
#include "server/data/ProjectSeed.h"

#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <map>

namespace quvan::server {

using kit::Value;

namespace {

// Passed to thread to read the whole conversation. sendMessage writes nothing under this number;
// questions and answers go under kQuestionThread.
constexpr int kAssistantThread = 0;
// The SQL in thread spells this value out as a literal 1, so the two must change together.
constexpr int kQuestionThread = 1;
constexpr int kQuestionType = 8;
constexpr int kAnswerType = 9;
// An upper limit on the recommendations; the list is shorter when fewer projects qualify or one
// yields no entry.
constexpr int kRecommended = 6;

// The analyst's answer to a question: the first topic the question touches, or a promise to call.
QString answerTo(const QString& question)
{
    // The words are plain substrings to look for in the question; one hit is enough to select the
    // answer.
    struct Topic {
        QStringList words;
        const char* answer;
    };
    static const Topic topics[] = {
        {{QStringLiteral("贷款"), QStringLiteral("月供"), QStringLiteral("首付"), QStringLiteral("公积金")},
         "首套房首付一般为总价的三成，商业贷款与公积金贷款可以组合使用，具体额度以银行审批为准。"},
        {{QStringLiteral("学区"), QStringLiteral("学校"), QStringLiteral("上学")},
         "学位以教育局当年公布的划片为准，建议在认购前向楼盘和教育部门再次确认。"},
        {{QStringLiteral("开盘"), QStringLiteral("认筹"), QStringLiteral("摇号")},
         "开盘前需要先登记认筹，届时请携带身份证与银行卡，我们会在开盘前提醒您。"},
        {{QStringLiteral("价格"), QStringLiteral("均价"), QStringLiteral("优惠")},
         "该板块近期均价基本平稳，部分楼盘有团购与特价房优惠，可以在楼盘页查看最新活动。"},
    };
    // Topics are tried in table order, so the earlier one wins when a question touches several. A
    // question with both 学校 and 价格 gets the school answer, because that topic stands before the
    // price topic.
    for (const Topic& topic : topics) {
        for (const QString& word : topic.words) {
            if (question.contains(word))
                return QString::fromUtf8(topic.answer);
        }
    }
    return QStringLiteral("您的问题已收到，分析师会尽快整理资料并与您电话联系。");
}

// The analysts a buyer may choose from, while the buyer has chosen none; nothing once chosen.
Value advisersToChoose(SQLite::Database& db, qint64 userid)
{
    Value list = Value::array();
    // The subquery does not depend on the adviser row, so it is true or false for the whole table:
    // the user sees every analyst or none.
    SQLite::Statement find(db,
                           "SELECT id, name, avatar FROM advisers WHERE NOT EXISTS (SELECT 1 FROM adviser_choices "
                           "WHERE userid = ?) ORDER BY id");
    find.bind(1, static_cast<int64_t>(userid));
    while (find.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("id"), Sql::value(find.getColumn(0))},
                                       {QStringLiteral("name"), Sql::value(find.getColumn(1))},
                                       {QStringLiteral("avatar"), Sql::value(find.getColumn(2))}}));
    }
    return list;
}

// Expects the columns id, type, content, created_at, name, avatar in exactly this order. Both
// SELECTs that feed it, in thread and in sendMessage, must keep to it.
Value messageRow(SQLite::Statement& row)
{
    return Value::dictionary({{QStringLiteral("id"), Sql::value(row.getColumn(0))},
                              {QStringLiteral("type"), Sql::value(row.getColumn(1))},
                              {QStringLiteral("message"), Sql::value(row.getColumn(2))},
                              {QStringLiteral("datetime"), ServerTime::format(row.getColumn(3).getInt64())},
                              {QStringLiteral("name"), Sql::value(row.getColumn(4))},
                              {QStringLiteral("avatar"), Sql::value(row.getColumn(5))}});
}

// The newest articles, for notes and evaluations: [{id, title, imgurl}].
Value articles(SQLite::Database& db, int count, qint64 skip)
{
    // The id breaks ties between articles published at the same moment, so a given `skip` lands on
    // the same article as long as the table is unchanged. A skip past the last article gives an
    // empty list.
    SQLite::Statement rows(db,
                           "SELECT id, title, imgurl FROM news ORDER BY publishtime DESC, id DESC LIMIT ? OFFSET ?");
    rows.bind(1, count);
    rows.bind(2, static_cast<int64_t>(skip));
    Value list = Value::array();
    while (rows.executeStep()) {
        // The id goes out as text under `nid`, from where withKindFields copies it into a
        // message's `newid`.
        list.append(Value::dictionary({{QStringLiteral("title"), Sql::text(rows.getColumn(1))},
                                       {QStringLiteral("pic"), Sql::text(rows.getColumn(2))},
                                       {QStringLiteral("ntype"), 1},
                                       {QStringLiteral("nid"), QString::number(rows.getColumn(0).getInt64())}}));
    }
    return list;
}

ApiOutcome thread(ApiCall& call, int thread, Paging paging)
{
    const qint64 user = call.caller();
    // The assistant's thread holds every message, the questions and answers among them; the
    // question thread only those. An answer on its way is not in a thread before its time.
    const qint64 now = ServerTime::now();
    // With thread 0 the condition reads IN (0, 1) and takes in both threads; with thread 1 it
    // reads IN (1, 1) and takes in questions and answers alone. The count uses the same conditions
    // and the same `now` as the page query, so an answer falling due between the two cannot make
    // them disagree.
    SQLite::Statement total(call.db,
                            "SELECT count(*) FROM assistant_messages WHERE userid = ? AND thread IN (?, 1) AND "
                            "created_at <= ?");
    total.bind(1, static_cast<int64_t>(user));
    total.bind(2, thread);
    total.bind(3, static_cast<int64_t>(now));
    // A count yields one row even when nothing matches. The statement stays on that row until the
    // total is read for the paging below.
    total.executeStep();
    // The inner query cuts the page from the newest end, the outer one puts it back into reading
    // order. With ids 1 to 25, size 10 and offset 0, the inner query takes 25 down to 16 and the
    // reply lists 16 up to 25; offset 10 gives 6 to 15.
    SQLite::Statement rows(call.db,
                           "SELECT * FROM (SELECT id, type, content, created_at, name, avatar FROM assistant_messages "
                           "WHERE userid = ? AND thread IN (?, 1) AND created_at <= ? ORDER BY id DESC LIMIT ? "
                           "OFFSET ?) "
                           "ORDER BY id");
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(2, thread);
    rows.bind(3, static_cast<int64_t>(now));
    rows.bind(4, paging.size);
    rows.bind(5, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep())
        list.append(AssistantRoutes::withKindFields(call.db, messageRow(rows), user));
    Value data = paging.wrap(list, total.getColumn(0).getInt64());
    // Sent with every page, so the app can offer the choice until selectAdviser has stored one;
    // from then on the list is empty.
    data.set(QStringLiteral("myadviser"), advisersToChoose(call.db, user));
    return ApiOutcome::ok(data);
}

ApiOutcome sendMessage(ApiCall& call)
{
    const qint64 user = call.caller();
    const QString content =
        call.storedText(QStringLiteral("content"), QStringLiteral("内容"), kit::TypedText::Lines::Many);
    if (content.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请输入内容"));
    // The size counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // uses up two of the allowed length.
    if (content.size() > AssistantRoutes::kMaxMessageLength)
        return ApiOutcome::refuse(QStringLiteral("内容不能超过%1字").arg(AssistantRoutes::kMaxMessageLength));
    // Name and picture are copied from the user's row into the message, so later profile changes
    // do not alter messages already sent. The username stands in only for a null nickname. The
    // placeholders are numbered by their place in the text, which is why the user id comes last.
    SQLite::Statement insert(call.db,
                             "INSERT INTO assistant_messages (userid, thread, type, content, name, avatar, created_at) "
                             "SELECT userid, ?, ?, ?, ifnull(nickname, username), ifnull(headimg, ''), ? FROM users "
                             "WHERE userid = ?");
    insert.bind(1, kQuestionThread);
    insert.bind(2, kQuestionType);
    Sql::bind(insert, 3, content);
    insert.bind(4, static_cast<int64_t>(ServerTime::now()));
    insert.bind(5, static_cast<int64_t>(user));
    insert.exec();
    // The question is read back here, before the answer is inserted, because that insert would
    // move the last row id on to the answer.
    SQLite::Statement row(call.db,
                          "SELECT id, type, content, created_at, name, avatar FROM assistant_messages WHERE id = ?");
    row.bind(1, static_cast<int64_t>(call.db.getLastInsertRowid()));
    if (!row.executeStep())
        return ApiOutcome::refuse(QStringLiteral("发送失败"));
    const Value question = messageRow(row);

    // The user's analyst answers a moment later, the one who also writes the user's hunt reports,
    // or, for a user who has none yet, the house assistant, who has no name or picture of its own
    // (empty texts: the app shows its default). The housekeeper counts the answer.
    SQLite::Statement analyst(call.db, "SELECT name, avatar FROM advisers WHERE id = ?");
    // Stays false both when the user has no analyst and when the analyst's id has no row in
    // advisers; either way the answer is stored with empty name and picture.
    bool chosen = false;
    if (const std::optional<qint64> analystId = HousekeeperRoutes::analystOf(call.db, user)) {
        analyst.bind(1, static_cast<int64_t>(*analystId));
        chosen = analyst.executeStep();
    }
    SQLite::Statement answer(call.db,
                             "INSERT INTO assistant_messages (userid, thread, type, content, name, avatar, created_at) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
    answer.bind(1, static_cast<int64_t>(user));
    answer.bind(2, kQuestionThread);
    answer.bind(3, kAnswerType);
    Sql::bind(answer, 4, answerTo(content));
    Sql::bind(answer, 5, chosen ? Sql::text(analyst.getColumn(0)) : QString());
    Sql::bind(answer, 6, chosen ? Sql::text(analyst.getColumn(1)) : QString());
    // The time ahead of now is what keeps the answer out of thread until it is due. Its row is
    // inserted after the question's, and thread sorts by id, so it is shown below the question.
    answer.bind(7, static_cast<int64_t>(ServerTime::now() + AssistantRoutes::kAnswerDelaySeconds));
    answer.exec();
    // The analyst statement must still stand on its row here; resetting it after the insert above
    // would lose the name.
    const QString title = chosen ? QStringLiteral("分析师%1回复了您的问题").arg(Sql::text(analyst.getColumn(0)))
                                 : QStringLiteral("分析师回复了您的问题");
    // With an analyst object, the notice is handed over with the same delay as the stored answer.
    // Without one it is written at once, ahead of the moment the answer shows in the thread.
    // answerTo depends on the text alone, so the notice and the stored message carry the same
    // words.
    if (call.analyst)
        call.analyst->answerLater(user, AssistantRoutes::kAnswerDelaySeconds, title, answerTo(content));
    else
        HousekeeperRoutes::notify(call.db, user, 1, title, answerTo(content));
    // Only the question is returned; the app gets the answer by reading a thread again once the
    // delay has passed.
    return ApiOutcome::ok(question, QStringLiteral("发送成功"));
}

ApiOutcome selectAdviser(ApiCall& call)
{
    const qint64 user = call.caller();
    const auto adviser = call.request.integer(QStringLiteral("id"));
    SQLite::Statement find(call.db, "SELECT id, name, avatar FROM advisers WHERE id = ?");
    find.bind(1, static_cast<int64_t>(adviser.value_or(0)));
    // The 0 bound above is only a filler for a missing or unreadable id: the first test refuses
    // before the query is stepped.
    if (!adviser || !find.executeStep())
        return ApiOutcome::refuse(QStringLiteral("顾问不存在"));
    // One row per user: a second choice overwrites the analyst and the time instead of failing or
    // adding a row.
    SQLite::Statement choose(call.db,
                             "INSERT INTO adviser_choices (userid, adviserid, chosen_at) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(userid) DO UPDATE SET adviserid = ?2, chosen_at = ?3");
    choose.bind(1, static_cast<int64_t>(user));
    choose.bind(2, static_cast<int64_t>(*adviser));
    choose.bind(3, ServerTime::nowPrecise());
    choose.exec();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), Sql::value(find.getColumn(0))},
                                             {QStringLiteral("name"), Sql::value(find.getColumn(1))},
                                             {QStringLiteral("avatar"), Sql::value(find.getColumn(2))}}),
                          QStringLiteral("选择成功"));
}

// Projects for the user: those carrying the tags of the user's newest delegation first, then the
// city's best-ranked residential projects on sale.
ApiOutcome recommendedProjects(ApiCall& call)
{
    // The user is optional here. Without one the tags stay empty, and the ranking alone decides
    // the order.
    const std::optional<qint64> user = call.callerIfNamed();
    QStringList tags;
    if (user) {
        SQLite::Statement newest(call.db,
                                 "SELECT tags FROM hunt_delegations WHERE userid = ? ORDER BY created_at DESC, "
                                 "id DESC LIMIT 1");
        newest.bind(1, static_cast<int64_t>(*user));
        // Only the newest delegation counts, even when its tags are empty and an older one has
        // some. Empty pieces are dropped, so "a,,b" gives two tags.
        if (newest.executeStep())
            tags = Sql::text(newest.getColumn(0)).split(u',', Qt::SkipEmptyParts);
    }
    Value list = Value::array();
    for (const qint64 hid : AssistantRoutes::projectsForTags(call.db, tags, kRecommended)) {
        // A project for which no entry can be built is skipped without a replacement, so `count`
        // is taken from the finished list and not from kRecommended.
        if (auto project = HousekeeperRoutes::recommendedProject(call.db, hid, user))
            list.append(*project);
    }
    return ApiOutcome::ok(Value::dictionary(
        {{QStringLiteral("list"), list}, {QStringLiteral("count"), static_cast<long long>(list.count())}}));
}

}  // namespace

// Scores each project by the needs it meets and returns at most `count` ids, best first. A project
// that meets none is still eligible and fills the remaining places by ranking, so unusual tags do
// not empty the result.
std::vector<qint64> AssistantRoutes::projectsForTags(SQLite::Database& db, const QStringList& tags, int count)
{
    // What each need of the delegation form asks of a project (`p`): the feature tags that say
    // so, or the unit types and facts that are it. Fixed texts only; a need the form does not
    // offer is matched by a feature tag of that very name, bound below.
    static const std::map<QString, const char*> meanings = {
        {QStringLiteral("地铁沿线"), "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag = '地铁房')"},
        {QStringLiteral("学区房"), "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag = '学区房')"},
        {QStringLiteral("小户型"),
         "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag = '小户型') OR EXISTS (SELECT 1 FROM "
         "unit_types u WHERE u.hid = p.hid AND u.rooms = 1)"},
        {QStringLiteral("三居室"), "EXISTS (SELECT 1 FROM unit_types u WHERE u.hid = p.hid AND u.rooms = 3)"},
        {QStringLiteral("精装修"),
         "EXISTS (SELECT 1 FROM project_facts f WHERE f.hid = p.hid AND f.decorationstate = '精装修')"},
        {QStringLiteral("低总价"),
         "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag IN ('低首付', '刚需房'))"},
        {QStringLiteral("现房"), "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag = '拎包入住')"},
        {QStringLiteral("品牌开发商"),
         "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag = '品牌开发商')"},
        {QStringLiteral("公园旁"),
         "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag IN ('宜居生态', '花园洋房'))"},
        {QStringLiteral("改善型"),
         "EXISTS (SELECT 1 FROM unit_types u WHERE u.hid = p.hid AND u.rooms >= 4) OR EXISTS (SELECT 1 FROM "
         "project_tags t WHERE t.hid = p.hid AND t.tag = '花园洋房')"},
        {QStringLiteral("投资"),
         "EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag IN ('酒店式公寓', '旅游地产', 'LOFT'))"},
        {QStringLiteral("近商圈"), "p.circleid IS NOT NULL"},
    };
    QStringList matched;
    QStringList others;
    for (const QString& tag : tags) {
        // Each known need adds one term worth 1 or 0, however many of its alternatives hold. A
        // known tag given twice adds its term twice and so weighs double. The tag itself serves
        // only to look up the fixed text and never enters the SQL.
        if (const auto meaning = meanings.find(tag); meaning != meanings.end())
            matched << QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(QString::fromUtf8(meaning->second));
        else
            others << tag;
    }
    // The commas around both sides force whole-tag matches: with "LOFT,江景房" given, the tag 江景 is
    // not found, but 江景房 is. Each matching project tag adds 1. For example, 地铁沿线, 三居室 and 江景房
    // score 1 + 0 + 1 = 2 for a project tagged 地铁房 and 江景房 that has no three-room unit.
    matched << QStringLiteral("(SELECT count(*) FROM project_tags t WHERE t.hid = p.hid AND instr(',' || ?1 || ',', "
                              "',' || t.tag || ',') > 0)");
    // The numbered parameters keep their positions however many terms are joined in, so the
    // bindings below hold for any tag list. Equal scores fall back to ranking and then to the id,
    // which makes the order repeatable.
    SQLite::Statement pick(
        db,
        QStringLiteral("SELECT p.hid, %1 AS matched FROM projects p WHERE p.htype = 1 AND p.state = 1 "
                       "ORDER BY matched DESC, p.ranking, p.hid LIMIT ?2")
            .arg(matched.join(QStringLiteral(" + ")))
            .toStdString());
    Sql::bind(pick, 1, others.join(u','));
    pick.bind(2, count);
    std::vector<qint64> hids;
    while (pick.executeStep())
        hids.push_back(pick.getColumn(0).getInt64());
    return hids;
}

// Works on its own copy of the message and returns it completed; the original `message` text stays
// beside the added keys. Types without a branch here, among them questions (8) and answers (9),
// come back unchanged. The project details are looked up for the given viewer, who may be absent.
Value AssistantRoutes::withKindFields(SQLite::Database& db, Value message, std::optional<qint64> viewer)
{
    const int type = message[QStringLiteral("type")].intValue();
    const qint64 id = message[QStringLiteral("id")].integerValue();
    const Value text = message[QStringLiteral("message")];
    // For these types the text is repeated under a key of its own, and a project is attached. The
    // types 6 and 7 carry articles instead.
    static const std::map<int, QString> textKeys = {{2, QStringLiteral("dynamic")},
                                                    {3, QStringLiteral("favourable")},
                                                    {4, QStringLiteral("assessment")},
                                                    {5, QStringLiteral("lastopening")},
                                                    {10, QStringLiteral("title")}};
    if (const auto key = textKeys.find(type); key != textKeys.end()) {
        // The message's project: one of 成都's residential projects, fixed by the message.
        const qint64 hid = ProjectSeed::kFirstHid + (id * 7) % ProjectSeed::kChengduResidential;
        // If the project cannot be found, its six fields are left out and the message is still
        // delivered with its text.
        if (const auto project = HousekeeperRoutes::recommendedProject(db, hid, viewer)) {
            for (const char* field : {"houseid", "htype", "housename", "area", "pic", "price"})
                message.set(QString::fromLatin1(field), (*project)[QString::fromLatin1(field)]);
        }
        message.set(key->second, text);
        if (type == 4 || type == 10) {
            // The last digit of the message id picks the article: message 23 skips three and takes
            // the fourth newest. When there are too few articles, `newid` becomes an empty text,
            // so the key is still present. A newly published article shifts the choice.
            const Value article = articles(db, 1, id % 10);
            message.set(QStringLiteral("newid"),
                        article.count() ? article.at(0)[QStringLiteral("nid")] : Value(QString()));
        }
    } else if (type == 6 || type == 7) {
        message.set(QStringLiteral("leaveamessagecontent"), text);
        // Type 6 gets up to three articles in a row and type 7 one, starting at the same kind of
        // offset.
        message.set(QStringLiteral("chainmessagelist"), articles(db, type == 6 ? 3 : 1, id % 10));
    }
    return message;
}

void AssistantRoutes::install(Router& router)
{
    router.add(QStringLiteral("buyingassistant/messagelist"),
               [](ApiCall& call) { return thread(call, kAssistantThread, Paging::from(call.request)); });
    router.add(QStringLiteral("buyingassistant/sendmessagelist"),
               [](ApiCall& call) { return thread(call, kQuestionThread, Paging::from(call.request)); });
    // Ignores any paging in the request and uses the default Paging values.
    router.add(QStringLiteral("buyingassistant/messagelistfirst"),
               [](ApiCall& call) { return thread(call, kAssistantThread, Paging{}); });
    // A conversation with the analyst runs to some dozens of questions on a busy day; each is
    // answered, so the count stops at a hundred. A question asked twice is asked twice.
    router.add(QStringLiteral("buyingassistant/sendmessage"),
               WriteLimits::guard({.kind = QStringLiteral("question"),
                                   .perDay = 100,
                                   .refusal = QStringLiteral("今天的提问已达上限，请明天再试"),
                                   .repeats = WriteLimit::Repeats::Kept},
                                  sendMessage));
    // These two are registered without a write limit: a repeated choice only overwrites the user's
    // single row, and the recommendations write nothing in the code here.
    router.add(QStringLiteral("buyingassistant/select"), selectAdviser);
    router.add(QStringLiteral("buyingassistant/recommendnewhouse"), recommendedProjects);
}

}  // namespace quvan::server
