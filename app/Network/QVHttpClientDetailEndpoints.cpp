/*
 * Posts the detail pages, market news tabs and search terms, for which the caller supplies little
 * more than an id, a page or a word. Credentials and the session code come from what the app has
 * stored, and row() adds them to each endpoint except the coupon, which spells out its own. A
 * method passes its values to sendRow in the order its row counts them, and the answer comes back
 * through the delegate. Sharing and flash-sale details first check for a missing id and user, and
 * may report through reportUnbuilt without sending.
 */
#include "QVHttpClientDetailEndpoints.h"

#include "AppBaseInfo.h"
#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;

using QVRow::key;
using QVSource::number;

// The stored session code is the cookie. With none stored the cookie carries an empty code, as
// everywhere else in the client, not the text "(null)".
QVEndpoint row(const char* operation, const char* path, Callback callback, const std::vector<QVEndpoint::Key>& own,
               QVEndpoint::Source site = S::literal(QStringLiteral("")))
{
    // The S::arg numbers in `own` count the values of the call, not the keys, so the common keys
    // put in front do not shift them.
    QVRow::Keys keys = QVRow::joined({{key("apptype"), S::literal(QStringLiteral("2"))}}, QVRow::storedCredentials());
    keys.push_back({key("websitecode"), std::move(site)});
    return QVRow::row(operation, path, callback, S::storedCode(), QVEndpoint::MessageOnException,
                      QVRow::joined(std::move(keys), own));
}

const QVEndpoint& shareImmediatelyRow()
{
    static const QVEndpoint r = row("postShareImmediately:", "user/websiteshare/share", Callback::getShareImmediately,
                                    {{key("id"), S::arg(0)}});
    return r;
}

const QVEndpoint& seckillDetailsRow()
{
    static const QVEndpoint r =
        row("postSeckillDetails:", "seckill/show", Callback::getSeckillDetails, {{key("id"), S::arg(0)}});
    return r;
}

const QVEndpoint& grouppurchaseDetailsRow()
{
    static const QVEndpoint r = row("postGrouppurchaseDetails:", "grouppurchase/show",
                                    Callback::getGrouppurchaseDetails, {{key("id"), S::arg(0)}});
    return r;
}

// Built directly as a QVEndpoint because row() would add the standard credentials. The braces must
// therefore follow the order name, path, callback, cookie, variant flags, keys.
const QVEndpoint& couponDetailsRow()
{
    // Not the standard credentials: the session code goes as `usercode`, and nothing is sent for
    // a signed-out user.
    static const QVEndpoint r{QStringLiteral("postCouponDetails:"),
                              QStringLiteral("coupon/show"),
                              Callback::getCouponDetails,
                              S::storedOrEmpty(UserDefaultKey::usercod),
                              QVEndpoint::MessageOnException,
                              {{key("apptype"), S::literal(QStringLiteral("2"))},
                               {key("username"), S::requiredWhileLoggedIn(UserDefaultKey::username)},
                               {key("usercode"), S::requiredWhileLoggedIn(UserDefaultKey::usercod)},
                               {key("password"), S::requiredWhileLoggedIn(UserDefaultKey::password)},
                               {key("websitecode"), S::literal(QStringLiteral(""))},
                               {key("id"), S::arg(0)}}};
    return r;
}

// The market news tabs read the chosen city's news.
const QVEndpoint& readTheDailyRow()
{
    // The size comes first and the page second, so a call with 10 and 2 posts pageSize=10 and
    // currentPage=2.
    static const QVEndpoint r =
        row("postReadTheDaily:pageindex:", "new/list", Callback::getReadTheDaily,
            {{key("pageSize"), number(0)}, {key("currentPage"), number(1)}}, S::chosenSiteCode());
    return r;
}

const QVEndpoint& shoppersRow()
{
    static const QVEndpoint r =
        row("postShoppers:pageindex:", "new/guide", Callback::getShoppers,
            {{key("pageSize"), number(0)}, {key("currentPage"), number(1)}}, S::chosenSiteCode());
    return r;
}

const QVEndpoint& evaluationRow()
{
    static const QVEndpoint r =
        row("postevaluation:pageindex:", "new/comment", Callback::getEvaluation,
            {{key("pageSize"), number(0)}, {key("currentPage"), number(1)}}, S::chosenSiteCode());
    return r;
}

const QVEndpoint& informationRow()
{
    // The keys are all lower case here, unlike pageSize and currentPage in the three tabs above,
    // so the four rows cannot share one key list unchanged.
    static const QVEndpoint r =
        row("postInformation:pageindex:", "new/info", Callback::getInformation,
            {{key("pagesize"), number(0)}, {key("currentpage"), number(1)}}, S::chosenSiteCode());
    return r;
}

const QVEndpoint& searchTermRow()
{
    static const QVEndpoint r =
        // The hot terms are the chosen city's, so that each of them finds something there.
        row("postSearchTerm:", "search/list", Callback::getSearchTerm, {{key("number"), S::arg(0)}},
            S::chosenSiteCode());
    return r;
}

const QVEndpoint& addSearchTermRow()
{
    // The address and the model are looked up by the operation and handed over as arguments.
    static const QVEndpoint r =
        row("postAddSearchTerm:", "search/add", Callback::getAddSearchTerm,
            {{key("keyword"), S::arg(0)}, {key("ip"), S::arg(1)}, {key("equipment"), S::arg(2)}});
    return r;
}

// Reads the store on every call, so a sign-in between two calls is noticed by the second.
bool storedUserNameMissing()
{
    return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username).isNothing();
}

}  // namespace

// Reports a failure without building a request: the callback runs inside the call, before the
// calling method returns. With no live delegate, or one that does not implement the callback,
// nothing is reported.
void QVHttpClientDetailEndpoints::reportUnbuilt(QVHttpClientDlegate::Callback callback, const QString& message)
{
    // This class does not derive from QVHttpClientCore; the two meet only in QVHttpClientWith, so
    // the sideways step needs dynamic_cast and gives null for an object without the core.
    // delegate() returns a shared pointer, which keeps the delegate alive until dispatch returns.
    auto* client = dynamic_cast<QVHttpClientCore*>(this);
    const auto delegate = client ? client->delegate() : nullptr;
    if (delegate && delegate->implements(callback))
        delegate->dispatch(callback, false, kit::Value::dictionary({{QStringLiteral("message"), message}}));
}

void QVHttpClientDetailEndpoints::postShareImmediately(const kit::Value& id)
{
    // Without an id and without a stored user the likelier cause is a user who never signed in.
    if (id.isAbsent() && storedUserNameMissing()) {
        // The text asks the user to sign in. If only one of the two is missing, this branch is
        // skipped and the request goes on to sendRow.
        reportUnbuilt(Callback::getShareImmediately, QStringLiteral("请登录..."));
        return;
    }
    sendRow(shareImmediatelyRow(), {id});
}

void QVHttpClientDetailEndpoints::postSeckillDetails(const kit::Value& id)
{
    // The same pair of conditions as for sharing, reported to the callback of this operation, so
    // the waiting screen hears it where it expects its answer.
    if (id.isAbsent() && storedUserNameMissing()) {
        reportUnbuilt(Callback::getSeckillDetails, QStringLiteral("请登录..."));
        return;
    }
    sendRow(seckillDetailsRow(), {id});
}

void QVHttpClientDetailEndpoints::postGrouppurchaseDetails(const kit::Value& id)
{
    // There is no sign-in check here, so an absent id goes on to sendRow whether or not a user is
    // stored.
    sendRow(grouppurchaseDetailsRow(), {id});
}

void QVHttpClientDetailEndpoints::postCouponDetails(const kit::Value& id)
{
    sendRow(couponDetailsRow(), {id});
}

void QVHttpClientDetailEndpoints::postReadTheDaily(const kit::Value& pageSize, const kit::Value& pageindex)
{
    sendRow(readTheDailyRow(), {pageSize, pageindex});
}

void QVHttpClientDetailEndpoints::postShoppers(const kit::Value& pageSize, const kit::Value& pageindex)
{
    sendRow(shoppersRow(), {pageSize, pageindex});
}

void QVHttpClientDetailEndpoints::postevaluation(const kit::Value& pageSize, const kit::Value& pageindex)
{
    sendRow(evaluationRow(), {pageSize, pageindex});
}

void QVHttpClientDetailEndpoints::postInformation(const kit::Value& pageSize, const kit::Value& pageindex)
{
    sendRow(informationRow(), {pageSize, pageindex});
}

void QVHttpClientDetailEndpoints::postSearchTerm(const kit::Value& number)
{
    // This parameter hides the QVSource::number helper inside the method; the row itself reads it
    // through S::arg(0).
    sendRow(searchTermRow(), {number});
}

void QVHttpClientDetailEndpoints::postAddSearchTerm(const kit::Value& keyword)
{
    // The address lookup belongs to the core, hence the cast. Without a core the text "error"
    // takes its place, so argument 1 is filled either way.
    auto* client = dynamic_cast<QVHttpClientCore*>(this);
    const QString ip = client ? client->localIPAddress() : QStringLiteral("error");
    // Address and model are read anew for each call and passed as arguments, because the row is
    // static and values placed in it would stay as they were on first use.
    sendRow(addSearchTermRow(), {keyword, ip, AppBaseInfo::model()});
}
