/*
 * Turns a request path under "upload" into a picture file below one folder and builds the HTTP
 * answer with its caching headers. fileFor() checks the path segments as text, then resolves the
 * real file and confirms that it still lies below the root. answer() opens what fileFor() returns
 * and treats an empty text as a missing picture. handles() looks at the first segment alone, so a
 * path it accepts can still end in a 404.
 */
#include "PictureRoutes.h"

#include "server/ApiRequest.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace quvan::server {

namespace {

// The stem of a file name is tested here too, so folders and stems share one alphabet and the
// limit of 64 UTF-16 units. The ASCII ranges shut out letters and digits of other scripts.
bool isFolderName(QStringView segment)
{
    if (segment.isEmpty() || segment.size() > 64)
        return false;
    for (const QChar c : segment) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

// "<stem>.<ext>" with a plain stem and a picture extension.
bool isFileName(QStringView segment)
{
    // Splitting at the last dot leaves "a.b" as the stem of "a.b.jpg", which isFolderName() then
    // refuses for its dot. ".jpg" has its dot at 0 and no stem. The extensions are compared with
    // case, so "7.JPG" is refused.
    const qsizetype dot = segment.lastIndexOf(u'.');
    if (dot <= 0)
        return false;
    const QStringView extension = segment.mid(dot + 1);
    return isFolderName(segment.left(dot)) &&
        (extension == u"jpg" || extension == u"jpeg" || extension == u"png" || extension == u"gif");
}

QByteArray contentTypeOf(QStringView fileName)
{
    if (fileName.endsWith(u".png"))
        return "image/png";
    if (fileName.endsWith(u".gif"))
        return "image/gif";
    return "image/jpeg";
}

// Keeps fileFor() from looking for a name such as "7_small_large.jpg".
bool hasSizeSuffix(QStringView stem)
{
    for (const QStringView suffix : {u"_tiny", u"_small", u"_medium", u"_large"}) {
        if (stem.endsWith(suffix))
            return true;
    }
    return false;
}

// The C locale gives English day and month names on every system. GMT is quoted text in the format
// and converts nothing, hence toUTC().
QByteArray httpDate(const QDateTime& time)
{
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

HttpAnswer notFound()
{
    HttpAnswer answer;
    answer.status = 404;
    answer.contentType = "text/plain; charset=utf-8";
    answer.body = "404 Not Found\n";
    return answer;
}

}  // namespace

PictureRoutes::PictureRoutes(QString picturesFolder) : folder_(std::move(picturesFolder)) {}

bool PictureRoutes::handles(QStringView path)
{
    const auto segments = path.split(u'/', Qt::SkipEmptyParts);
    return !segments.isEmpty() && segments[0] == u"upload";
}

QString PictureRoutes::fileFor(QStringView path) const
{
    // Clients join addresses as text, so doubled slashes are dropped, like the pages do.
    const auto segments = path.split(u'/', Qt::SkipEmptyParts);
    // At least three segments are needed: "upload", one folder and the file name. "upload/7.jpg"
    // has two and names nothing.
    if (segments.size() < 3 || segments[0] != u"upload" || !isFileName(segments.last()))
        return QString();
    QStringList parts;
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (!isFolderName(segments[i]))
            return QString();
        parts << segments[i].toString();
    }
    // The canonical path is empty when the folder does not exist. Going on with it would make the
    // candidates start at the root of the file system, and the prefix test below would accept
    // them.
    const QString root = QFileInfo(folder_).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QString name = segments.last().toString();
    // The exact name comes first, so a "7.jpg" on disk wins over "7_large.jpg".
    QStringList candidates{name};
    const qsizetype dot = name.lastIndexOf(u'.');
    if (!hasSizeSuffix(QStringView(name).left(dot)))
        candidates << name.left(dot) + QStringLiteral("_large") + name.mid(dot);
    for (const QString& candidate : candidates) {
        const QFileInfo file(root + u'/' + parts.join(u'/') + u'/' + candidate);
        // The names cannot climb out, but a link inside the folder could point anywhere.
        if (file.isFile() && file.canonicalFilePath().startsWith(root + u'/'))
            return file.canonicalFilePath();
    }
    return QString();
}

HttpAnswer PictureRoutes::answer(const ApiRequest& request) const
{
    if (request.method != u"GET" && request.method != u"HEAD") {
        HttpAnswer answer = notFound();
        answer.status = 405;
        answer.body = "405 Method Not Allowed\n";
        answer.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return answer;
    }
    const QString path = fileFor(request.path);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        HttpAnswer answer = notFound();
        answer.headOnly = request.method == u"HEAD";
        return answer;
    }
    HttpAnswer answer;
    answer.contentType = contentTypeOf(path);
    answer.body = file.readAll();
    answer.cacheControl = kCacheControl;
    // The tag joins the body size and this time in milliseconds, both in hexadecimal, so a picture
    // of 4096 bytes has a tag that begins with 1000.
    const QDateTime modified = QFileInfo(file).lastModified();
    // Size and time name a version well enough: the seed never rewrites a picture in place.
    const QByteArray etag = '"' + QByteArray::number(answer.body.size(), 16) + '-' +
        QByteArray::number(modified.toMSecsSinceEpoch(), 16) + '"';
    answer.extraHeaders.append(qMakePair(QByteArray("ETag"), etag));
    answer.extraHeaders.append(qMakePair(QByteArray("Last-Modified"), httpDate(modified)));
    const QList<QByteArray> held = request.header("if-none-match").split(',');
    for (const QByteArray& tag : held) {
        if (tag.trimmed() == etag || tag.trimmed() == "*") {
            // The head of the full answer (its length included) and no body.
            answer.status = 304;
            answer.headOnly = true;
            return answer;
        }
    }
    // The file is read for HEAD as well, so the size and the ETag are those GET would give.
    answer.headOnly = request.method == u"HEAD";
    return answer;
}

}  // namespace quvan::server
