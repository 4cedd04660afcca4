/*
 * Words the count line, reshapes a server entry into the comment row's dictionary, and decides
 * whether a typed comment may be sent.
 */
#include "House/ProjectComments/MyCommentaryControllerModel.h"

#include "kit/foundation/Format.h"

using kit::Value;

const QString MyCommentaryControllerModel::kEmptyCommentText = QStringLiteral("请输入评论内容");
const QString MyCommentaryControllerModel::kNoCommentsText = QStringLiteral("暂无评论");

QString MyCommentaryControllerModel::countText() const
{
    return count_ != 0 ? kit::stringWithFormat(QStringLiteral("%d条评论"), {count_}) : kNoCommentsText;
}

Value MyCommentaryControllerModel::rowOf(const Value& entry)
{
    // Formatted, a missing picture would be the path "(null)".
    const auto text = [](const Value& value) { return kit::stringWithFormat(QStringLiteral("%@"), {value}); };
    // The picture changes its key from userphoto to headimg; the other keys stay as the server
    // named them.
    return Value::dictionary({{QStringLiteral("headimg"), entry["userphoto"]},
                              {QStringLiteral("username"), entry["username"]},
                              {QStringLiteral("content"), text(entry["content"])},
                              {QStringLiteral("publishtime"), text(entry["publishtime"])}});
}

std::optional<QString> MyCommentaryControllerModel::refusal(const QString& text)
{
    // Trimmed for the test only: "  ok " passes, and sendComment keeps it with its blanks.
    if (text.trimmed().isEmpty())
        return kEmptyCommentText;
    return std::nullopt;
}
