// The hunt report page's model: the address it loads and the session it carries, where the page's
// links lead, and the share link, which carries the report's own code and nothing of the session.
#include "Assistant/Delegation/ReportDetailWebVCModel.h"
#include "AppShell/Shell/ApiConfig.h"

#include <gtest/gtest.h>

using kit::Value;

TEST(ReportPageLinks, ProjectAndAdviserLinks)
{
    struct Case {
        const char* url;
        ReportDetailWebVCModel::Link link;
        const char* hid;
        int htype;
    };
    const Case cases[] = {
        {"parameters:1012:1", ReportDetailWebVCModel::Link::Project, "1012", 1},
        {"parameters%3A1012%3A2", ReportDetailWebVCModel::Link::Project, "1012", 2},
        // The adviser's word wins over a project's form.
        {"parameters:1012:1#adviseriosapp", ReportDetailWebVCModel::Link::Adviser, "", 0},
        {"http://127.0.0.1/app/html/report-details.html#adviseriosapp", ReportDetailWebVCModel::Link::Adviser, "", 0},
        {"http://127.0.0.1/app/html/report-details.html?reportid=3&ios=1", ReportDetailWebVCModel::Link::Load, "", 0},
        {"parameters", ReportDetailWebVCModel::Link::Load, "", 0},
    };
    for (const Case& c : cases) {
        const auto target = ReportDetailWebVCModel::linkTarget(QString::fromLatin1(c.url));
        EXPECT_EQ(target.link, c.link) << c.url;
        EXPECT_EQ(target.hid, QString::fromLatin1(c.hid)) << c.url;
        EXPECT_EQ(target.htype, c.htype) << c.url;
    }
}

TEST(ReportPageModel, LoadsTheGivenPageWithTheSignedInSessionOnly)
{
    const ReportDetailWebVCModel model(QStringLiteral("http://h/app/html/report-details.html?reportid=7"));
    EXPECT_EQ(model.pageAddress(), QStringLiteral("http://h/app/html/report-details.html?reportid=7&ios=1"));
    EXPECT_EQ(ReportDetailWebVCModel::pageSession(true, QStringLiteral("abc")), QStringLiteral("abc"));
    // Signed out, the page gets an empty session even when an old code is still kept.
    EXPECT_EQ(ReportDetailWebVCModel::pageSession(false, QStringLiteral("abc")), QString());
}

TEST(ReportPageModel, TheShareLinkCarriesTheReportsOwnCodeEncoded)
{
    ReportDetailWebVCModel model(QStringLiteral("x"));
    const QString shareRoot = ApiServerRoot() + QStringLiteral("app/html/report-details-share.html");
    model.setDic(Value::dictionary({{"reportid", 12}, {"sharecode", "a b&c=d"}, {"usercod", "session"}}));
    EXPECT_EQ(model.shareAddress(), shareRoot + QStringLiteral("?reportid=12&code=a%20b%26c%3Dd"));
    EXPECT_TRUE(model.shareText().endsWith(QStringLiteral(" ") + model.shareAddress()));
    EXPECT_FALSE(model.shareAddress().contains(QStringLiteral("session")));
    // A report without its codes still shares a well-formed link, with empty values.
    model.setDic(Value::dictionary({{"reportid", Value::null()}}));
    EXPECT_EQ(model.shareAddress(), shareRoot + QStringLiteral("?reportid=&code="));
}
