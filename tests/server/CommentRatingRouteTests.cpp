// Ratings that leave aspects unrated, comments measured as readers count characters, and the
// seeded commenters' names beside their head pictures.
#include "ServerTestSupport.h"

#include "server/data/CommentSeed.h"
#include "server/data/PictureSeed.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;
using namespace servertest::route;
using quvan::server::CommentSeed;
using quvan::server::PictureSeed;

namespace {

// The session code of a seeded buyer signed in.
Value rating(const QString& code, const QString& hid, int total, int planning, int mating, int traffic, int environment)
{
    return api(QStringLiteral("newhouse/mark"),
               params({{QStringLiteral("hid"), hid},
                       {QStringLiteral("total"), total},
                       {QStringLiteral("planning"), planning},
                       {QStringLiteral("mating"), mating},
                       {QStringLiteral("traffic"), traffic},
                       {QStringLiteral("environment"), environment}}),
               code);
}

}  // namespace

TEST(CommentRatingRoutes, AnAspectLeftAtZeroIsLeftOutOfItsAverage)
{
    // A residential project nobody has rated yet.
    QString hid;
    for (int n = 1001; n <= 1150 && hid.isEmpty(); ++n) {
        const Value detail =
            api(QStringLiteral("newhouse/show"), params({{QStringLiteral("hid"), QString::number(n)}}));
        if (detail["data"]["grade"].isNull())
            hid = QString::number(n);
    }
    ASSERT_FALSE(hid.isEmpty());

    const QString demo = signedIn("demo");
    const Value first = rating(demo, hid, 0, 0, 0, 4, 0);
    expectAccepted(first);
    EXPECT_EQ(first["data"]["number"].intValue(), 1);
    EXPECT_EQ(first["data"]["traffic"].doubleValue(), 4.0);
    EXPECT_EQ(first["data"]["total"].doubleValue(), 0.0) << "nobody rated it overall";

    const Value second = rating(signedIn("buyer01"), hid, 2, 0, 0, 0, 0);
    expectAccepted(second);
    EXPECT_EQ(second["data"]["number"].intValue(), 2);
    EXPECT_EQ(second["data"]["total"].doubleValue(), 2.0);
    EXPECT_EQ(second["data"]["traffic"].doubleValue(), 4.0);

    expectRefused(rating(demo, hid, 0, 0, 0, 0, 0), QStringLiteral("请先打分！"));
    expectRefused(rating(demo, hid, 0, 0, -1, 3, 0), QStringLiteral("请为每一项打1到5分"));
}

TEST(CommentRatingRoutes, CommentLengthCountsCharactersAsReadersDo)
{
    const QString code = signedIn("demo");
    const auto add = [&](const QString& content) {
        return api(QStringLiteral("newhouse/comment/add"),
                   params({{QStringLiteral("hid"), QStringLiteral("1009")}, {QStringLiteral("content"), content}}),
                   code);
    };
    // 500 emoji are 1000 UTF-16 units, and still 500 characters.
    expectAccepted(add(QStringLiteral("😀").repeated(500)));
    expectRefused(add(QStringLiteral("😀").repeated(501)), QStringLiteral("评论内容不能超过500字"));
    // One "character" of endless combining marks is not a short comment.
    expectRefused(add(QStringLiteral("e") + QString(4000, QChar(0x0301))), QStringLiteral("评论内容不能超过500字"));
}

// A seeded commenter's head picture shows the surname of the name beside it; a name without one
// (a nickname, a guest) comes without a picture. The comment list and the project page serve what
// was seeded.
TEST(CommentRatingRoutes, ASeededCommentersPictureShowsTheSurnameOfTheNameShown)
{
    static const QRegularExpression avatar(QStringLiteral("^/upload/avatar/(\\d+)\\.jpg$"));
    int pictured = 0;
    const auto check = [&](const Value& comment) {
        const QString name = comment["username"].toString();
        const QString picture = comment["headimg"].toString();
        if (picture.isEmpty())
            return;
        const QRegularExpressionMatch match = avatar.match(picture);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(picture);
        const QChar surname = PictureSeed::avatarSurname(match.captured(1).toInt());
        EXPECT_TRUE(name.contains(surname))
            << qPrintable(name) << " beside a picture of " << qPrintable(QString(surname));
        ++pictured;
    };
    const QString hid = QString::number(CommentSeed::kProject);
    const Value seeded = api(
        QStringLiteral("newhouse/comment/list"),
        params({{QStringLiteral("hid"), hid}, {QStringLiteral("currentpage"), 1}, {QStringLiteral("pagesize"), 100}}));
    ASSERT_GE(seeded["data"]["list"].count(), CommentSeed::kCount);
    for (const Value& comment : seeded["data"]["list"].elements())
        check(comment);
    EXPECT_GE(pictured, 5);
    const Value page = api(QStringLiteral("newhouse/show"), params({{QStringLiteral("hid"), hid}}));
    ASSERT_GT(page["data"]["comment"].count(), 0);
    for (const Value& comment : page["data"]["comment"].elements())
        check(comment);
}
