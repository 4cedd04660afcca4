#pragma once

#include "AppShell/Paging/QVPageSink.h"
#include "Network/QVReplyPresenter.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <functional>

// What a reply's `data` must be for the reply to count.
class QVReplyShape {
public:
    static QVReplyShape anything() { return QVReplyShape(Kind::Anything); }
    static QVReplyShape dictionary() { return QVReplyShape(Kind::Dictionary); }
    static QVReplyShape array() { return QVReplyShape(Kind::Array); }
    // A text that is not empty (an order string to hand on).
    static QVReplyShape text() { return QVReplyShape(Kind::Text); }
    // A dictionary whose `key` is an id: a whole number above zero, or a text of such digits.
    static QVReplyShape dictionaryWithId(const QString& key);

    bool holds(const kit::Value& data) const;

private:
    enum class Kind { Anything, Dictionary, Array, Text };
    explicit QVReplyShape(Kind kind) : kind_(kind) {}
    Kind kind_;
    QString idKey_;
};

// Which failures QVReplyCheck::take tells the user in the status overlay.
enum class QVReplyTell {
    Failures,  // every failure, with the one text
    ExceptRefusal,  // the screen tells a refusal its own way (an alert, a page of its own)
    Nothing,  // a request the user did not ask for, or a screen that stays quiet on failure
};

// How QVReplyCheck::take treats a reply. The texts are the screen's.
struct QVReplyRule {
    // The failure text of a screen that gives none: what a request that got no answer says.
    static inline const QString kNoAnswerText = QStringLiteral("请求超时");

    QVReplyShape data = QVReplyShape::anything();
    // Shown when nothing answered, when `data` has another shape, and for a refusal without a
    // message.
    QString failureText = kNoAnswerText;
    QVReplyOverlay overlay = QVReplyOverlay::Status;
    // The overlay goes whatever this says.
    QVReplyTell tell = QVReplyTell::Failures;
};

// The one check a reply of the API server passes before a screen uses it. A reply counts when
// it answered the request (the callback's status), the server accepted (`result` true, "true"
// or 1; false or missing is a refusal) and its `data` has the shape the screen expects.
//
// A screen judges its reply in one call, which takes the overlay the screen put up down and
// shows the one failure text through the installed QVReplyPresenter: for no answer and for data of another shape the
// screen's failure text, for a refusal the server's `message` (the failure text when it sends none):
//
//     const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary(),
//                                                                    .failureText = kFailureText});
//     if (!reply)
//         return;
//     show(reply.data());
//
// A paged list hands its page replies to takePage, which keeps PagedList's rules.
class QVReplyCheck {
public:
    enum class Verdict {
        Accepted,
        NoAnswer,  // no reply, or none that answers this request
        Refused,  // `result` not true
        Malformed,  // accepted, but `data` is not what the screen expects
        Dropped,  // a page of a load that a later one replaced (takePage only)
    };

    // Where a page's rows are in an accepted reply.
    enum class PageRows { DataList, Data };

    // The verdict alone: nothing is shown and no overlay changes.
    static QVReplyCheck judge(bool status, const kit::Value& reply,
                              const QVReplyShape& data = QVReplyShape::anything());
    // Judges, takes the overlay down and shows the failure text (as the rule tells).
    static QVReplyCheck take(bool status, const kit::Value& reply, const QVReplyRule& rule = {});
    // A page request's reply. The reply of a load that a later one replaced changes nothing (the
    // overlay stays for the newer load): Dropped. Otherwise as take(), and an accepted page lands
    // in the rows, after `beforeRows` has seen its data (a heading that reads the reply); a
    // failure keeps the rows and the page counter, so the next pull asks for the same page again.
    static QVReplyCheck takePage(QVPageSink& pager, quint64 ticket, bool status, const kit::Value& reply,
                                 const QVReplyRule& rule = {}, PageRows rows = PageRows::DataList,
                                 const std::function<void(const kit::Value& data)>& beforeRows = {});

    explicit operator bool() const { return verdict_ == Verdict::Accepted; }
    Verdict verdict() const { return verdict_; }
    // The reply's `data` when accepted; absent otherwise.
    const kit::Value& data() const { return data_; }
    // The whole reply, for a screen that reads more than `data` (absent when nothing answered).
    const kit::Value& reply() const { return reply_; }
    // The server's `message` as text: empty when it sent none (missing, null, "<null>", not a
    // text or a number).
    QString message() const;
    // The text a failure shows: the message of a refusal, `failureText` otherwise (and for a
    // refusal without one). Empty for an accepted or dropped reply.
    QString failureText(const QString& failureText = QVReplyRule::kNoAnswerText) const;

private:
    QVReplyCheck(Verdict verdict, const kit::Value& reply, const kit::Value& data)
        : verdict_(verdict), reply_(reply), data_(data)
    {
    }
    static void takeOverlayDown(QVReplyOverlay overlay);
    void show(const QVReplyRule& rule) const;

    Verdict verdict_;
    kit::Value reply_;
    kit::Value data_;
};
