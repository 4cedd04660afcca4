// The comment list's rules without widgets: the header's count line, what a comment row is
// given for a list entry, and which comments may be sent.
#include "House/ProjectComments/MyCommentaryControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

TEST(CommentListModel, TheCountLineSaysHowManyOrNone)
{
    MyCommentaryControllerModel model;
    EXPECT_EQ(model.countText(), "暂无评论");
    model.setCount(Value::dictionary({{"count", 12}}));
    EXPECT_EQ(model.countText(), "12条评论");
    model.setCount(Value::dictionary({{"count", "3"}}));
    EXPECT_EQ(model.countText(), "3条评论");
    // The model still holds 3 when the first pass begins, so a count that is absent, null, 0 or no
    // number has to replace the old one, not leave it standing.
    for (const Value& none : {Value(), Value::null(), Value(0), Value("x")}) {
        model.setCount(Value::dictionary({{"count", none}}));
        EXPECT_EQ(model.countText(), "暂无评论") << none.description().toStdString();
    }
}

TEST(CommentListModel, ARowKeepsAMissingPictureAndNameAsMissing)
{
    // The entry's userphoto comes out as headimg, the key the row reads. Null and absent are told
    // apart here: the picture is sent as null, the username is not sent.
    const Value row = MyCommentaryControllerModel::rowOf(
        Value::dictionary({{"userphoto", Value::null()}, {"content", "好"}, {"publishtime", 20150612}}));
    EXPECT_TRUE(row["headimg"].isNull()) << "null stays null for the row's own fallback";
    EXPECT_TRUE(row["username"].isAbsent());
    EXPECT_EQ(row["content"].toString(), "好");
    EXPECT_EQ(row["publishtime"].toString(), "20150612");
}

TEST(CommentListModel, BlanksOnlyAreNoComment)
{
    // U+3000 is the ideographic space, so blanks beyond ASCII count as blanks too.
    for (const QString& empty : {QString(), QString(""), QString("   "), QString("\n\t "), QString("\u3000")})
        EXPECT_EQ(MyCommentaryControllerModel::refusal(empty), "请输入评论内容") << empty.toStdString();
    // No value from refusal() means the comment may be sent; blanks around real text do no harm.
    for (const QString& text : {QString("好"), QString("  好  ")})
        EXPECT_FALSE(MyCommentaryControllerModel::refusal(text).has_value()) << text.toStdString();
}
