/*
 * Sorts a server reply into one verdict, then lets that verdict decide what the user is told and
 * whether a list gets its rows. judge does the sorting and has no side effects; take adds the
 * overlay and the failure text; takePage puts take between a test of the load's ticket and the
 * report to the pager. The payload is kept only in an accepted check, so callers test the check
 * before they read its data.
 */
#include "Network/QVReplyCheck.h"

using kit::Value;

namespace {

// A user id: a whole number above zero, or a text of at most 18 such digits (no sign, no blank).
bool isId(const Value& id)
{
    if (id.isInteger())
        return id.longLongValue() > 0;
    if (!id.isString())
        return false;
    const QString text = id.toString();
    // Eighteen digits reach at most 999999999999999999, which fits a 64-bit integer, so the
    // conversion below cannot overflow. A text such as "000" passes the digit loop and is turned
    // down at the end as zero.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return text.toLongLong() > 0;
}

}  // namespace

QVReplyShape QVReplyShape::dictionaryWithId(const QString& key)
{
    QVReplyShape shape(Kind::Dictionary);
    shape.idKey_ = key;
    return shape;
}

bool QVReplyShape::holds(const Value& data) const
{
    switch (kind_) {
    case Kind::Anything: return true;
    case Kind::Array: return data.isArray();
    case Kind::Text: return data.isString() && !data.toString().isEmpty();
    // An empty idKey_ asks for no id: any dictionary will do.
    case Kind::Dictionary: return data.isDictionary() && (idKey_.isEmpty() || isId(data[idKey_]));
    }
    return false;
}

QVReplyCheck QVReplyCheck::judge(bool status, const Value& reply, const QVReplyShape& data)
{
    if (!status || !reply.isDictionary())
        return QVReplyCheck(Verdict::NoAnswer, reply, Value());
    if (!reply[QStringLiteral("result")].boolValue())
        return QVReplyCheck(Verdict::Refused, reply, Value());
    const Value payload = reply[QStringLiteral("data")];
    if (!data.holds(payload))
        return QVReplyCheck(Verdict::Malformed, reply, Value());
    return QVReplyCheck(Verdict::Accepted, reply, payload);
}

QVReplyCheck QVReplyCheck::take(bool status, const Value& reply, const QVReplyRule& rule)
{
    QVReplyCheck check = judge(status, reply, rule.data);
    // Goes before show: the failure text may use the same overlay, and taking that down afterwards
    // could remove the message.
    takeOverlayDown(rule.overlay);
    check.show(rule);
    return check;
}

QVReplyCheck QVReplyCheck::takePage(QVPageSink& pager, quint64 ticket, bool status, const Value& reply,
                                    const QVReplyRule& rule, PageRows rows,
                                    const std::function<void(const Value& data)>& beforeRows)
{
    // Tested before take, because take would already remove the overlay the newer load is waiting
    // under.
    if (!pager.awaits(ticket))
        return QVReplyCheck(Verdict::Dropped, reply, Value());
    QVReplyCheck check = take(status, reply, rule);
    if (!check) {
        pager.pageFailed(ticket);
        return check;
    }
    if (beforeRows)
        beforeRows(check.data());
    pager.pageArrived(ticket, rows == PageRows::Data ? check.data() : check.data()[QStringLiteral("list")]);
    return check;
}

QString QVReplyCheck::message() const
{
    const Value message = reply_[QStringLiteral("message")];
    if (message.isInteger() || message.isDouble())
        return message.description();
    if (!message.isString())
        return QString();
    const QString text = message.toString();
    return text == QLatin1String("<null>") ? QString() : text;
}

QString QVReplyCheck::failureText(const QString& failureText) const
{
    switch (verdict_) {
    case Verdict::Accepted:
    case Verdict::Dropped: return QString();
    case Verdict::Refused: {
        const QString said = message();
        return said.isEmpty() ? failureText : said;
    }
    case Verdict::NoAnswer:
    case Verdict::Malformed: return failureText;
    }
    return failureText;
}

void QVReplyCheck::takeOverlayDown(QVReplyOverlay overlay)
{
    // The local shared pointer keeps the presenter alive through the call, even if another is
    // installed meanwhile.
    if (const auto presenter = QVReplyPresenter::installed(); presenter && overlay != QVReplyOverlay::None)
        presenter->takeDown(overlay);
}

void QVReplyCheck::show(const QVReplyRule& rule) const
{
    // Under ExceptRefusal a missing answer or malformed data is still shown here; only the refusal
    // is left to the screen.
    if (verdict_ == Verdict::Accepted || verdict_ == Verdict::Dropped || rule.tell == QVReplyTell::Nothing ||
        (rule.tell == QVReplyTell::ExceptRefusal && verdict_ == Verdict::Refused))
        return;
    if (const auto presenter = QVReplyPresenter::installed())
        presenter->showFailure(failureText(rule.failureText));
}
