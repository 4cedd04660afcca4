/*
 * Interprets red-packet links and composes the page and share addresses. The link functions build
 * on one another: decoded undoes the percent encoding, linkWord sorts the result, linkLoads tells
 * whether that sort is loaded as a page, and projectLink takes a project's id and kind out of it.
 * The address functions go by the record's type, and a type that is neither cash nor house gets no
 * additions or an empty string.
 */
#include "Wallet/RedPacket/RedPacketDetailModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/ProjectSummary.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Wallet/RedPacket/RedPacketRecords.h"

#include <QRegularExpression>
#include <QUrl>

namespace R = RedPacketRecords;

namespace RedPacketDetailModel {

LinkWord linkWord(const QString& decodedUrl)
{
    static const std::pair<const char*, LinkWord> words[] = {
        {"applogin", LinkWord::AppLogin}, {"findhouse", LinkWord::FindHouse}, {"myredpackets", LinkWord::MyRedPackets},
        {"hid", LinkWord::Hid},           {"success", LinkWord::Success},
    };
    // The order of the table decides, not the place in the address: one holding both "success" and
    // "myredpackets" counts as MyRedPackets. The match is case-sensitive and may fall anywhere in
    // the text.
    for (const auto& [word, meaning] : words) {
        if (decodedUrl.contains(QLatin1String(word)))
            return meaning;
    }
    return LinkWord::None;
}

bool linkLoads(LinkWord word)
{
    return word != LinkWord::AppLogin && word != LinkWord::FindHouse && word != LinkWord::MyRedPackets;
}

QString decoded(const QString& url)
{
    return QUrl::fromPercentEncoding(url.toUtf8());
}

std::optional<ProjectLink> projectLink(const QString& decodedUrl)
{
    // The whole text must have this form, for example "hid:1024htype:2". Eighteen digits at most
    // keep the id within a 64-bit integer.
    static const QRegularExpression form(QStringLiteral("\\Ahid:([0-9]{1,18})htype:([0-9]{1,2})\\z"));
    const QRegularExpressionMatch match = form.match(decodedUrl);
    if (!match.hasMatch())
        return std::nullopt;
    const int htype = match.captured(2).toInt();
    if (htype != ProjectKindResidential && htype != ProjectKindShop && htype != ProjectKindOffice)
        return std::nullopt;
    const QString hid = match.captured(1);
    // Turns away an id of zeros alone; otherwise the id is passed on as written, leading zeros
    // included.
    if (hid.toLongLong() <= 0)
        return std::nullopt;
    return ProjectLink{hid, htype};
}

QString pageAddress(const QString& urlStr, const kit::Value& model)
{
    const QString attention =
        QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(model[R::kAttentionid])));
    switch (model[R::kType].intValue()) {
    // The parameters are joined with "&", so urlStr has to carry a query already. The arg call
    // applies to the added text alone, so percent escapes in urlStr are not taken for place
    // markers.
    case R::Cash: return urlStr + QStringLiteral("&attentionid=%1&position=yes&ios=1").arg(attention);
    case R::House: return urlStr + QStringLiteral("&attentionid=%1&ios=1").arg(attention);
    default: return urlStr;
    }
}

QString shareTitle(const kit::Value& model)
{
    switch (model[R::kType].intValue()) {
    case R::Cash: return QStringLiteral("我刚抢到Quvan现金红包，一大波现金等你来抢。");
    case R::House: return QStringLiteral("我刚抢到Quvan买房红包，万元红包等你来。");
    default: return QString();
    }
}

QString shareLink(const kit::Value& model)
{
    // Encoded so that a character such as "&" in the id cannot end the parameter early.
    const QString id = QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(model[R::kId])));
    switch (model[R::kType].intValue()) {
    case R::Cash: return ApiServerRoot() + QStringLiteral("app/html/redpackets/redpackets-share.html?id=") + id;
    case R::House: return ApiServerRoot() + QStringLiteral("app/html/redpackets/redpackets-share-house.html?id=") + id;
    default: return QString();
    }
}

QString sharePicture()
{
    return ApiServerRoot() + QStringLiteral("app/html/images/redpackets/redbg.png");
}

}  // namespace RedPacketDetailModel
