/*
 * Holds the tag choice and computes the form's checks and geometry without touching a widget.
 * `toggle` edits the list that `check` and `joinedTags` read. Widths from `buttonWidth` go into
 * `placeButtons`, whose frames go into `inputTop` with the same `headingY`.
 */
#include "Assistant/Delegation/CommitDelegationModel.h"

#include "AppShell/Helpers/CellText.h"

#include "kit/foundation/TypedText.h"

void CommitDelegationModel::addTags(const kit::Value& data)
{
    if (!data.isArray())
        return;
    // Tags are appended to those already held, and empty ones are dropped.
    for (const kit::Value& element : data.elements()) {
        const QString tag = CellText::changeString(element[QStringLiteral("tags")]);
        if (!tag.isEmpty())
            tags_ << tag;
    }
}

CommitDelegationModel::Toggle CommitDelegationModel::toggle(const QString& tag)
{
    if (chosen_.contains(tag)) {
        chosen_.removeAll(tag);
        return Toggle::Unchosen;
    }
    // Tested after the unchoosing branch, so a full choice of eight can still be reduced.
    if (chosen_.size() >= kMaxTags)
        return Toggle::TooMany;
    chosen_ << tag;
    return Toggle::Chosen;
}

CommitDelegationModel::Check CommitDelegationModel::check(const QString& otherNeeds, bool signedIn) const
{
    if (chosen_.isEmpty())
        return Check::NoTag;
    // Characters as a reader counts them, whatever their encoding takes.
    if (otherNeeds.toUcs4().size() > kMaxOtherNeeds)
        return Check::NeedsTooLong;
    if (kit::TypedText::hasControlCharacter(otherNeeds, kit::TypedText::Lines::Many))
        return Check::NeedsUnreadable;
    return signedIn ? Check::Ready : Check::SignIn;
}

QString CommitDelegationModel::checkText(Check check)
{
    switch (check) {
    case Check::NoTag: return kNoTagText;
    case Check::NeedsTooLong: return kNeedsTooLongText;
    case Check::NeedsUnreadable: return kNeedsUnreadableText;
    case Check::Ready:
    case Check::SignIn: break;
    }
    return QString();
}

double CommitDelegationModel::buttonWidth(double textWidth)
{
    // The branches meet at 45 points, where 45 + 20 gives the same 65.
    return textWidth < 45 ? 65 : textWidth + 20;
}

std::vector<QRectF> CommitDelegationModel::placeButtons(const std::vector<double>& widths, double headingY,
                                                        double screenWidth)
{
    constexpr double kHeight = 30;
    constexpr double kGap = 10;
    std::vector<QRectF> frames;
    for (const double width : widths) {
        if (frames.empty()) {
            frames.emplace_back(kGap, headingY + 40, width, kHeight);
            continue;
        }
        const QRectF& previous = frames.back();
        const double x = previous.right() + kGap;
        // On a 320 wide screen, a first button 65 wide ends at 75, so the next starts at 85 with
        // 225 of room. A width of exactly 225 already wraps.
        const double room = screenWidth - x - kGap;
        if (width >= room)
            frames.emplace_back(kGap, previous.bottom() + kGap, width, kHeight);
        else
            frames.emplace_back(x, previous.y(), width, kHeight);
    }
    return frames;
}

double CommitDelegationModel::inputTop(const std::vector<QRectF>& buttons, double headingY)
{
    // With the heading at 86, one row spans 126 to 156 and the input starts at 176; without
    // buttons it starts at 126.
    return buttons.empty() ? headingY + 40 : buttons.back().bottom() + 20;
}
