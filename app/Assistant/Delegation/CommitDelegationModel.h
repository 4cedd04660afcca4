#pragma once

#include "kit/foundation/Value.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

// The delegation form's rules apart from its widgets: the tags the server offers, the ones the
// buyer chose (in the order chosen, at most eight), what stops a submission, and where the tag
// buttons go.
class CommitDelegationModel {
public:
    static constexpr int kMaxTags = 8;
    static constexpr int kMaxOtherNeeds = 70;
    static inline const QString kTooManyTagsText = QStringLiteral("最多只能选8个标签");
    static inline const QString kNoTagText = QStringLiteral("请选择意向标签");
    static inline const QString kNeedsTooLongText = QStringLiteral("其他需求最多显示70个字符");
    static inline const QString kNeedsUnreadableText = QStringLiteral("其他需求含有无效字符");

    // Adds the `tags` of each element of a tag reply's `data` (anything else adds nothing).
    void addTags(const kit::Value& data);
    const QStringList& tags() const { return tags_; }
    const QStringList& chosen() const { return chosen_; }
    bool isChosen(const QString& tag) const { return chosen_.contains(tag); }

    enum class Toggle { Chosen, Unchosen, TooMany };
    // A tap on a tag: chooses or unchooses it; a ninth tag is refused and nothing changes.
    Toggle toggle(const QString& tag);

    enum class Check { Ready, NoTag, NeedsTooLong, NeedsUnreadable, SignIn };
    // What submitting meets first: no tag, then needs over 70 characters, then needs holding a
    // control character other than a line break (the server refuses them too, kit::TypedText),
    // then no account.
    Check check(const QString& otherNeeds, bool signedIn) const;
    // The alert a check shows (empty for Ready and SignIn).
    static QString checkText(Check check);
    // The chosen tags as the request sends them: in the order chosen, joined with ",".
    QString joinedTags() const { return chosen_.join(u','); }

    // A tag button's width for a title of `textWidth` points: 65 under 45 points, else 20 more.
    static double buttonWidth(double textWidth);
    // The tag buttons' frames, 30 points high: rows from (10, headingY + 40), 10 points apart, a
    // button that does not fit the room left on its row starting the next.
    static std::vector<QRectF> placeButtons(const std::vector<double>& widths, double headingY, double screenWidth);
    // The top of the input block below the buttons.
    static double inputTop(const std::vector<QRectF>& buttons, double headingY);

private:
    QStringList tags_;
    QStringList chosen_;
};
