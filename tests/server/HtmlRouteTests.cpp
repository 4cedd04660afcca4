// The web pages under app/html: what is served, with which type, and that nothing outside the
// page folder can be reached.
#include "ServerTestSupport.h"

#include "server/ApiRequest.h"
#include "server/routes/HtmlRoutes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quvan::server;
using namespace servertest;

namespace {

// Written without a leading slash because request() is given it in this form; the raw HEAD request
// below adds the slash itself.
const QString kCheckPage = QStringLiteral("app/html/kit-webview-check.html");

// Creates the missing parent folders first, so one call can place pages/images/default/b.png. The
// ASSERT leaves just this helper when the file can't be opened; the calling test goes on. The
// QFile closes on return, so the bytes are on disk before the next statement of the test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

}  // namespace

TEST(HtmlRoutes, ServesPagesWithTheirType)
{
    // The query must not become part of the file name: with "?id=25&ios=1" attached, the same page
    // is expected.
    const HttpResult page = request("GET", kCheckPage + QStringLiteral("?id=25&ios=1"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(u"<title>网页视图检查</title>"));

    // HEAD: the same head, with the full length, and no body on the wire.
    const RawExchange head =
        raw("HEAD /" + kCheckPage.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // The ASSERT on the count stands before answers[0], which would index an empty list if the
    // server had sent nothing.
    const QList<RawAnswer> answers = splitAnswers(head.received);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].status, 200);
    // The length a HEAD declares is measured against the body the GET above returned, so both
    // requests have to be about the same page.
    EXPECT_EQ(answers[0].declaredLength, page.body.size());
    EXPECT_TRUE(answers[0].body.isEmpty());
    // Checked on the raw bytes, independent of how splitAnswers cut them: the stream stops at the
    // blank line that closes the headers.
    EXPECT_TRUE(head.received.endsWith("\r\n\r\n"));

    // A page can be read but not posted to: the refusal is 405, and its Allow header lists the
    // methods that do work.
    const HttpResult post = request("POST", kCheckPage, "a=1");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.header("Allow"), "GET, HEAD");
}

TEST(HtmlRoutes, ContentTypeFollowsTheExtension)
{
    // The extension counts without regard to case, as A.HTM and p.JPG show, and just the part
    // after the last dot matters: archive.tar.gz is looked up as gz, which has no type of its own
    // and falls back to application/octet-stream, as does README with no dot.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"a.html", "text/html; charset=utf-8"},
        {u"A.HTM", "text/html; charset=utf-8"},
        {u"s.css", "text/css; charset=utf-8"},
        {u"x.js", "text/javascript; charset=utf-8"},
        {u"d.json", "application/json; charset=utf-8"},
        {u"banner2-@3x.png", "image/png"},
        {u"p.JPG", "image/jpeg"},
        {u"i.svg", "image/svg+xml"},
        {u"README", "application/octet-stream"},
        {u"archive.tar.gz", "application/octet-stream"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(HtmlRoutes::contentTypeOf(QStringView(name)), QByteArray(type))
            << QString::fromUtf16(name).toStdString();
}

TEST(HtmlRoutes, OnlyFilesInsideTheFolderAreServed)
{
    QTemporaryDir dir;
    const QString pages = dir.filePath(QStringLiteral("pages"));
    writeFile(pages + QStringLiteral("/a.html"), "a");
    writeFile(pages + QStringLiteral("/images/default/b.png"), "b");
    writeFile(pages + QStringLiteral("/.hidden.html"), "h");
    writeFile(dir.filePath(QStringLiteral("outside.txt")), "secret");
    // QFile::link takes the target first and the name of the link second, so pages/out.html points
    // at the file outside and pages/alias.html at its neighbour a.html.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside.txt")), pages + QStringLiteral("/out.html")));
    ASSERT_TRUE(QFile::link(pages + QStringLiteral("/a.html"), pages + QStringLiteral("/alias.html")));
    const HtmlRoutes routes({pages});
    // fileFor answers with resolved paths, and the temporary folder may itself lie behind a link,
    // so the expectation has to be resolved too. canonicalFilePath is empty for a path that does
    // not exist, so this must come after the files are written.
    const QString canonicalPages = QFileInfo(pages).canonicalFilePath();

    struct Case {
        const char16_t* path;
        const char16_t* served;  // relative to the folder; nullptr: nothing
    };
    // The app/html prefix matches in either case and a doubled slash is folded, yet file names are
    // exact: /APP/Html//a.html is found and app/html/A.html is not. Dot segments are refused
    // rather than resolved, so images/../a.html gives nothing although it would end inside the
    // folder.
    const Case cases[] = {
        {u"app/html/a.html", u"a.html"},
        {u"/APP/Html//a.html", u"a.html"},
        {u"app/html/images/default/b.png", u"images/default/b.png"},
        {u"app/html/alias.html", u"a.html"},  // a link that stays inside
        {u"app/html/A.html", nullptr},
        {u"app/html/images", nullptr},
        {u"app/html/", nullptr},
        {u"app/html/nothing.html", nullptr},
        {u"app/html/.hidden.html", nullptr},
        {u"app/html/../outside.txt", nullptr},
        {u"app/html/images/../a.html", nullptr},
        {u"app/html/./a.html", nullptr},
        {u"app/html/images\\..\\..\\outside.txt", nullptr},
        {u"app/html/out.html", nullptr},  // a link that leads out
        {u"app/v1/a.html", nullptr},
        {u"html/a.html", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        const QString expected = c.served ? canonicalPages + u'/' + QString::fromUtf16(c.served) : QString();
        EXPECT_EQ(routes.fileFor(path), expected) << path.toStdString();
    }
    // Needs its own check because QString::fromUtf16 stops at the first NUL and would drop it from
    // a table entry. A file call on a C string would stop there too and open a.html.
    const QString withNul = QStringLiteral("app/html/a.html") + QChar(u'\0');
    EXPECT_EQ(routes.fileFor(withNul), QString());

    // An earlier folder overrides a later one page by page.
    const QString overrides = dir.filePath(QStringLiteral("override"));
    writeFile(overrides + QStringLiteral("/images/default/b.png"), "new");
    // The override folder holds just b.png, so that page comes from it while a.html falls through
    // to the second folder.
    const HtmlRoutes layered({overrides, pages});
    EXPECT_EQ(layered.fileFor(u"app/html/images/default/b.png"),
              QFileInfo(overrides).canonicalFilePath() + QStringLiteral("/images/default/b.png"));
    EXPECT_EQ(layered.fileFor(u"app/html/a.html"), canonicalPages + QStringLiteral("/a.html"));
}

TEST(HtmlRoutes, NothingEscapesThePageFolderOverHttp)
{
    // Sent as raw bytes so that no client tidies the path first. server/CMakeLists.txt sits just
    // outside the page folder: any escape would find it.
    const char* paths[] = {
        "/app/html/../CMakeLists.txt",
        "/app/html/%2e%2e/CMakeLists.txt",
        "/app/html/%2E%2E%2FCMakeLists.txt",
        "/app/html/..%2f..%2fserver/CMakeLists.txt",
        "/app/html/%252e%252e/CMakeLists.txt",
        "/app/html//etc/passwd",
        "/app/html/%2fetc%2fpasswd",
        "/app/html/..\\CMakeLists.txt",
        "/app/html/kit-webview-check.html%00.png",
        "/app/html/",
        "/app/html/no-such-page.html",
    };
    // Percent signs are decoded once: %252e becomes the literal text %2e and must not be decoded
    // again into a dot. The last two paths are plain misses, and they get the same 404 as the
    // attempts to climb out, so the status does not tell them apart.
    for (const char* path : paths) {
        const QList<RawAnswer> answers = rawGet(path);
        ASSERT_EQ(answers.size(), 1) << path;
        EXPECT_EQ(answers[0].status, 404) << path;
        EXPECT_FALSE(answers[0].body.contains("quvan_server_core")) << path;
        EXPECT_FALSE(answers[0].body.contains("root:")) << path;
    }
    // The server goes on serving.
    EXPECT_EQ(request("GET", kCheckPage).status, 200);
}
