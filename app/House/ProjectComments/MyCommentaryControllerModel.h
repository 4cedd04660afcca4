#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// What the comment list shows and what a new comment may be, apart from the widgets.
class MyCommentaryControllerModel {
public:
    static const QString kEmptyCommentText;  // "请输入评论内容"
    static const QString kNoCommentsText;  // "暂无评论"

    // The count of the list's last reply `data`.
    void setCount(const kit::Value& data) { count_ = data["count"].intValue(); }
    int count() const { return count_; }
    // The header's count line: "12条评论", or "暂无评论" for none.
    QString countText() const;

    // What the comment row is given for a list entry: the picture and the name as they came (so
    // the row's own fallbacks see a missing value as such), the text and the time as text.
    static kit::Value rowOf(const kit::Value& entry);

    // Why a comment cannot be sent: blanks only are as empty as none (the server refuses them).
    static std::optional<QString> refusal(const QString& text);

private:
    int count_ = 0;
};
