/*
 * Serves a user's commission wallet from two tables: bill_items holds what was earned, withdrawals
 * what was asked for. No balance is stored; it is summed on demand from the items whose
 * withdrawalid is NULL. applyWithdrawal is the one handler that writes: it adds a withdrawal and
 * sets its id on the chosen items, which takes them out of the balance and out of reach of a
 * second application. The other handlers read the same rows as lists or totals. Amounts stay in
 * whole cents in the database and become kit::Money on the way out.
 */
#include "WalletRoutes.h"

#include "OrderRows.h"
#include "server/AccountAccess.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QSet>

namespace quvan::server {

using kit::Value;

namespace {

// An item counts until it is linked to a withdrawal, whatever state that withdrawal is in. Of
// items of 500 and 300 cents, with the second linked, 500 remain. With no items left sum() is
// NULL, which ifnull turns into 0.
kit::Money balanceOf(SQLite::Database& db, qint64 user)
{
    SQLite::Statement s(
        db, "SELECT ifnull(sum(incomemoney_cents), 0) FROM bill_items WHERE userid = ? AND withdrawalid IS NULL");
    s.bind(1, static_cast<int64_t>(user));
    s.executeStep();
    return Sql::money(s.getColumn(0));
}

// The commission items, a page at a time like every other list: the page in `detial` (the key
// the app reads), beside the balance of the whole account and the list's paging figures. With
// `cashtype` 1 only the items still in the balance, which a withdrawal may take.
ApiOutcome billList(ApiCall& call)
{
    const qint64 user = call.caller();
    // An absent cashtype is an empty optional and not equal to 1, so it lists all the items, as
    // any other value does.
    const bool withdrawable = call.request.integer(QStringLiteral("cashtype")) == 1;
    const Paging paging = Paging::from(call.request);
    // The count and the page are both built on this text, so the total follows the same filter as
    // the rows. Both variants are fixed literals with one placeholder for the user; nothing from
    // the request enters the SQL text.
    const char* const which =
        withdrawable ? "FROM bill_items WHERE userid = ? AND withdrawalid IS NULL" : "FROM bill_items WHERE userid = ?";
    SQLite::Statement count(call.db, QStringLiteral("SELECT count(*) %1").arg(QLatin1String(which)).toStdString());
    count.bind(1, static_cast<int64_t>(user));
    count.executeStep();
    SQLite::Statement s(call.db,
                        QStringLiteral("SELECT id, ctype, customer, business, incometime, incometype, "
                                       "incomemoney_cents %1 ORDER BY incometime DESC, id DESC LIMIT ? OFFSET ?")
                            .arg(QLatin1String(which))
                            .toStdString());
    // The user's placeholder sits in the FROM part, ahead of LIMIT and OFFSET, which fixes the
    // order of these three binds.
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, paging.size);
    s.bind(3, static_cast<int64_t>(paging.offset()));
    Value items = Value::array();
    while (s.executeStep())
        items.append(Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                                        {QStringLiteral("ctype"), s.getColumn(1).getInt()},
                                        {QStringLiteral("username"), Sql::text(s.getColumn(2))},
                                        {QStringLiteral("business"), Sql::text(s.getColumn(3))},
                                        {QStringLiteral("incometime"), ServerTime::format(s.getColumn(4).getInt64())},
                                        {QStringLiteral("incometype"), s.getColumn(5).getInt()},
                                        {QStringLiteral("incomemoney"), Sql::money(s.getColumn(6)).toValue()}}));
    Value data = paging.wrap(items, count.getColumn(0).getInt64(), QStringLiteral("detial"));
    // Summed afresh, so it does not depend on the page or on cashtype.
    data.set(QStringLiteral("balance"), balanceOf(call.db, user).toValue());
    return ApiOutcome::ok(data);
}

// Pages the user's withdrawals in every state, newest first, with the higher id first within the
// same moment. The account shown is the text saved with the withdrawal, so changing the cash
// account later leaves old records as they were.
ApiOutcome records(ApiCall& call)
{
    const qint64 user = call.caller();
    const Paging paging = Paging::from(call.request, 20);
    SQLite::Statement count(call.db, "SELECT count(*) FROM withdrawals WHERE userid = ?");
    count.bind(1, static_cast<int64_t>(user));
    count.executeStep();
    SQLite::Statement s(
        call.db,
        "SELECT id, amount_cents, state, created_at, account FROM withdrawals WHERE userid = ? ORDER BY "
        "created_at DESC, id DESC LIMIT ? OFFSET ?");
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, paging.size);
    s.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (s.executeStep())
        list.append(Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                                       {QStringLiteral("incomemoney"), Sql::money(s.getColumn(1)).toValue()},
                                       {QStringLiteral("state"), s.getColumn(2).getInt()},
                                       {QStringLiteral("incometime"), OrderRows::isoTime(s.getColumn(3).getInt64())},
                                       {QStringLiteral("account"), Sql::text(s.getColumn(4))}}));
    return ApiOutcome::ok(paging.wrap(list, count.getColumn(0).getInt64()));
}

// Turns a list of item ids into one withdrawal. The order matters: the ids are parsed, the cash
// account and the pay password checked, then every item verified and summed, and only after that
// is anything written. A refusal at any of these checks therefore leaves both tables untouched.
ApiOutcome applyWithdrawal(ApiCall& call)
{
    const qint64 user = call.caller();
    const QString ids = call.request.text(QStringLiteral("id"));
    // Stray commas are forgiven: "3,,5," gives 3 and 5. A list of commas alone gives no parts and
    // is refused below.
    const QStringList parts = ids.split(u',', Qt::SkipEmptyParts);
    // The limit counts the parts as sent, before repeats are dropped, so 201 copies of one id are
    // refused too.
    if (parts.isEmpty() || parts.size() > 200)
        return ApiOutcome::refuse(QStringLiteral("请选择要提现的项目"));
    // A set, because a repeated id must count once. With "5,5" both copies would pass the check
    // below, as nothing is linked until later, and the item's money would be added twice.
    QSet<qint64> chosen;
    for (const QString& part : parts) {
        bool ok = false;
        // Blanks around a number are allowed, so "3, 5" works. Text, a part of blanks only and a
        // number too large for 64 bits all clear ok, and one bad part refuses the whole request.
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok || id <= 0)
            return ApiOutcome::refuse(QStringLiteral("提现项目不正确"));
        chosen.insert(id);
    }
    SQLite::Statement account(call.db, "SELECT ifnull(cashaccount, '') FROM users WHERE userid = ?");
    account.bind(1, static_cast<int64_t>(user));
    account.executeStep();
    // NULL, an empty text and blanks alone all end up empty here, so each counts as no account
    // set. The trimmed text is also what the withdrawal keeps.
    const QString cashAccount = Sql::text(account.getColumn(0)).trimmed();
    if (cashAccount.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请先设置提现账户"));
    // Asked for after the plain input checks and before any item is read, so an unusable list or a
    // missing account is answered without reaching the password.
    AccountAccess::requirePayPassword(call, user);

    // Every chosen item must be the user's and still in the balance: an item applied for once is
    // never applied for again.
    kit::Money amount;
    // The amount comes from the stored items, not from the request: 5000 and 1250 cents make 6250.
    // An unknown id, another user's item and one already taken out get the same answer, and a
    // single such item refuses them all.
    for (const qint64 id : chosen) {
        SQLite::Statement item(
            call.db, "SELECT incomemoney_cents FROM bill_items WHERE id = ? AND userid = ? AND withdrawalid IS NULL");
        item.bind(1, static_cast<int64_t>(id));
        item.bind(2, static_cast<int64_t>(user));
        if (!item.executeStep())
            return ApiOutcome::refuse(QStringLiteral("提现项目不存在或已提现"));
        amount += Sql::money(item.getColumn(0));
    }
    // The new row starts in state 2. The wallet's withdrawn total takes only state 4, so this
    // amount is not in it yet.
    SQLite::Statement insert(
        call.db, "INSERT INTO withdrawals (userid, amount_cents, state, account, created_at) VALUES (?, ?, 2, ?, ?)");
    insert.bind(1, static_cast<int64_t>(user));
    insert.bind(2, static_cast<int64_t>(amount.cents()));
    Sql::bind(insert, 3, cashAccount);
    insert.bind(4, static_cast<int64_t>(ServerTime::now()));
    insert.exec();
    // Must be read before another insert on this connection, which would replace the value.
    const qint64 withdrawal = call.db.getLastInsertRowid();
    // This link is what lowers the balance and makes the IS NULL check above fail for the item
    // next time. The WHERE needs only the id, since the loop above has already matched each item
    // to the user.
    for (const qint64 id : chosen) {
        SQLite::Statement link(call.db, "UPDATE bill_items SET withdrawalid = ? WHERE id = ?");
        link.bind(1, static_cast<int64_t>(withdrawal));
        link.bind(2, static_cast<int64_t>(id));
        link.exec();
    }
    // The balance is read after the links are set, so it no longer holds the items just applied
    // for.
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(withdrawal)},
                                             {QStringLiteral("incomemoney"), amount.toValue()},
                                             {QStringLiteral("balance"), balanceOf(call.db, user).toValue()}}),
                          QStringLiteral("提现申请已提交"));
}

// Income is the sum of all commissions ever, taken out or not, and withdrawn covers only
// withdrawals in state 4. The figures need not add up: with items of 8000 and 2000 cents and a
// fresh withdrawal of the second, income is 10000, balance 8000 and withdrawn 0.
ApiOutcome wallet(ApiCall& call)
{
    const qint64 user = call.caller();
    // Three scalar subqueries make exactly one row even for a user without items or withdrawals,
    // and the shared ?1 needs a single bind.
    SQLite::Statement s(call.db,
                        "SELECT (SELECT ifnull(sum(incomemoney_cents), 0) FROM bill_items WHERE userid = ?1), (SELECT "
                        "ifnull(sum(amount_cents), 0) FROM withdrawals WHERE userid = ?1 AND state = 4), (SELECT "
                        "cashaccount FROM users WHERE userid = ?1)");
    s.bind(1, static_cast<int64_t>(user));
    s.executeStep();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("balance"), balanceOf(call.db, user).toValue()},
                                             {QStringLiteral("income"), Sql::money(s.getColumn(0)).toValue()},
                                             {QStringLiteral("withdrawn"), Sql::money(s.getColumn(1)).toValue()},
                                             {QStringLiteral("cashaccount"), Sql::value(s.getColumn(2))}}));
}

// Merges commissions and withdrawals into one list by time. Withdrawals are negated, so an item of
// 800 cents and a withdrawal of 300 show as 800 and -300. Withdrawals in state 5 are left out of
// the rows and of the count.
ApiOutcome incomeAndExpense(ApiCall& call)
{
    const qint64 user = call.caller();
    // The first SELECT names the columns for both halves, so their order must stay the same in
    // each. kind tells them apart, 1 for a commission and 2 for a withdrawal, as ids from two
    // tables may coincide.
    const char* const lines =
        "SELECT 1 AS kind, business AS title, incomemoney_cents AS money, incometime AS at, id FROM "
        "bill_items WHERE userid = ?1 UNION ALL SELECT 2, '提现', -amount_cents, created_at, id FROM "
        "withdrawals WHERE userid = ?1 AND state <> 5";
    SQLite::Statement count(call.db,
                            QStringLiteral("SELECT count(*) FROM (%1)").arg(QString::fromLatin1(lines)).toStdString());
    count.bind(1, static_cast<int64_t>(user));
    count.executeStep();
    const Paging paging = Paging::from(call.request);
    // At equal times kind puts commissions before withdrawals, then the higher id goes first, so
    // rows do not move between pages.
    SQLite::Statement s(call.db,
                        QStringLiteral("SELECT kind, title, money, at FROM (%1) ORDER BY at DESC, kind, id DESC "
                                       "LIMIT ?2 OFFSET ?3")
                            .arg(QString::fromLatin1(lines))
                            .toStdString());
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, paging.size);
    s.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (s.executeStep())
        list.append(Value::dictionary({{QStringLiteral("type"), s.getColumn(0).getInt()},
                                       {QStringLiteral("title"), Sql::text(s.getColumn(1))},
                                       {QStringLiteral("money"), Sql::money(s.getColumn(2)).toValue()},
                                       {QStringLiteral("time"), ServerTime::format(s.getColumn(3).getInt64())}}));
    return ApiOutcome::ok(paging.wrap(list, count.getColumn(0).getInt64()));
}

}  // namespace

// These paths are the only way to the handlers, which are local to this file.
void WalletRoutes::install(Router& router)
{
    router.add(QStringLiteral("user/bill/list"), billList);
    router.add(QStringLiteral("user/bill/record"), records);
    router.add(QStringLiteral("user/bill/apply"), applyWithdrawal);
    router.add(QStringLiteral("user/mywallet"), wallet);
    router.add(QStringLiteral("user/inandout"), incomeAndExpense);
}

}  // namespace quvan::server
