#include "CommentSeed.h"

#include "PictureSeed.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <iterator>

namespace quvan::server {

namespace {

constexpr qint64 kMinute = 60;

struct Comment {
    // Empty: a guest. With a head picture, "%1" stands for the surname the picture shows, so the
    // name and the picture are one person's; a name without a surname comes without a picture.
    const char16_t* username;
    int avatar;  // 0: no head picture
    const char16_t* content;
    qint64 age;  // seconds before the seeding moment
};

// Sixteen comments, newest first; CommentSeed::kCount counts them.
const Comment kComments[] = {
    {u"%1女士", 3, u"样板间很漂亮😀👍，已经交了定金🏠", 25 * kMinute},
    {u"", 0, u"路过看看，售楼部的咖啡不错。", 3 * 3600},
    {u"安家成都", 0, u"一家人👨‍👩‍👧‍👦都很满意，孩子上学也近。", 2 * kDay},
    {u"Zoë", 0, u"Cafe\u0301 和书店就在小区门口，周末很方便；Noe\u0308l 也这么说。", 5 * kDay},
    {u"%1先生", 7,
     u"说说我的看法：户型方正，南北通透，得房率在同区域算高的；但是楼间距偏小，低楼层冬天采光一般，"
     u"而且小区离主干道近，临街的几栋晚上会有些噪音。价格方面开盘价比周边二手房高出一截，"
     u"建议多比较几家再决定，也可以等年底看看有没有优惠活动。物业是品牌物业，这点加分。",
     9 * kDay},
    {u"网友2817", 0, u"交通方便，离地铁站步行几分钟。", 14 * kDay},
    {u"", 0, u"🚇🚌🚲", 21 * kDay},
    {u"%1同学", 9, u"首付压力有点大，等等看有没有团购。", 30 * kDay},
    {u"成都小%1", 11, u"开发商口碑不错，物业服务也好。", 45 * kDay},
    {u"购房小白", 0, u"第一次买房，请问公积金贷款能用吗？", 60 * kDay},
    {u"老%1", 4, u"小区绿化做得好，适合带孩子住。🌳🌳", 80 * kDay},
    {u"网友5301", 0, u"楼下就是菜市场，生活很方便。", 120 * kDay},
    {u"%1先生", 8, u"价格有点高，希望开盘有优惠。", 160 * kDay},
    {u"%1女士", 10, u"跟着看房车来的，顾问讲解很耐心。", 220 * kDay},
    {u"老%1", 12, u"住了快一年了，整体还行。", 300 * kDay},
    {u"网友0421", 0, u"两年前就关注这个楼盘了，终于开盘。", 420 * kDay},
};

static_assert(std::size(kComments) == CommentSeed::kCount);

}  // namespace

void CommentSeed::seed(SeedContext& context) const
{
    SQLite::Statement insert(context.db,
                             "INSERT INTO project_comments (hid, unittypeid, userid, username, headimg, content, "
                             "equipment, publishtime) VALUES (?, NULL, NULL, ?, ?, ?, ?, ?)");
    for (const Comment& c : kComments) {
        QString name = QString::fromUtf16(c.username);
        if (c.avatar > 0)
            name = name.arg(PictureSeed::avatarSurname(c.avatar));
        insert.bind(1, static_cast<int64_t>(kProject));
        Sql::bind(insert, 2, name);
        Sql::bind(insert, 3, c.avatar > 0 ? PictureSeed::path(PictureKind::Avatar, c.avatar) : QString());
        Sql::bind(insert, 4, QString::fromUtf16(c.content));
        Sql::bind(insert, 5, QStringLiteral("iPhone 6"));
        insert.bind(6, static_cast<int64_t>(context.epoch - c.age));
        insert.exec();
        insert.reset();
    }
}

std::vector<TimeColumn> CommentSeed::timeColumns() const
{
    return {
        {"project_comments", "publishtime", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
