#include "HtmlRoutes.h"

#include "server/ApiRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace quvan::server {

namespace {

const QString kPrefix = QStringLiteral("app/html");

// The path's segments after "app/html", or nothing when it is not a page path. Empty segments
// are dropped, as clients that join addresses as text leave doubled slashes.
std::optional<QStringList> pageSegments(QStringView path)
{
    const auto segments = path.split(u'/', Qt::SkipEmptyParts);
    if (segments.size() < 2 || segments[0].compare(u"app", Qt::CaseInsensitive) != 0 ||
        segments[1].compare(u"html", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QStringList rest;
    for (qsizetype i = 2; i < segments.size(); ++i)
        rest << segments[i].toString();
    return rest;
}

bool isSafeSegment(const QString& segment)
{
    // A leading dot covers ".", ".." and hidden files; the others cannot be in a file name we
    // serve and would mean something else to the file system.
    return !segment.startsWith(u'.') && !segment.contains(u'\\') && !segment.contains(QChar(u'\0'));
}

HttpAnswer htmlAnswer(int status, const QByteArray& title)
{
    HttpAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    answer.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" +
        title + "</h1></body></html>\n";
    return answer;
}

}  // namespace

HtmlRoutes::HtmlRoutes(QStringList folders) : folders_(std::move(folders)) {}

QString HtmlRoutes::builtInFolder()
{
    return QStringLiteral(QUVAN_SERVER_PAGES_DIR);
}

bool HtmlRoutes::handles(QStringView path)
{
    return pageSegments(path).has_value();
}

QByteArray HtmlRoutes::contentTypeOf(QStringView fileName)
{
    struct Type {
        const char16_t* extension;
        const char* contentType;
    };
    static const Type kTypes[] = {
        {u"html", "text/html; charset=utf-8"},
        {u"htm", "text/html; charset=utf-8"},
        {u"css", "text/css; charset=utf-8"},
        {u"js", "text/javascript; charset=utf-8"},
        {u"json", "application/json; charset=utf-8"},
        {u"txt", "text/plain; charset=utf-8"},
        {u"svg", "image/svg+xml"},
        {u"png", "image/png"},
        {u"jpg", "image/jpeg"},
        {u"jpeg", "image/jpeg"},
        {u"gif", "image/gif"},
        {u"webp", "image/webp"},
        {u"ico", "image/x-icon"},
        {u"woff2", "font/woff2"},
    };
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot >= 0) {
        const QStringView extension = fileName.mid(dot + 1);
        for (const Type& type : kTypes) {
            if (extension.compare(QStringView(type.extension), Qt::CaseInsensitive) == 0)
                return type.contentType;
        }
    }
    return "application/octet-stream";
}

QString HtmlRoutes::fileFor(QStringView path) const
{
    const std::optional<QStringList> segments = pageSegments(path);
    if (!segments || segments->isEmpty())
        return QString();
    for (const QString& segment : *segments) {
        if (!isSafeSegment(segment))
            return QString();
    }
    const QString relative = segments->join(u'/');
    for (const QString& folder : folders_) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty())
            continue;
        const QFileInfo file(root + u'/' + relative);
        if (!file.exists())
            continue;
        // The canonical path settles symbolic links: a link that points outside the folder is
        // as good as missing.
        const QString canonical = file.canonicalFilePath();
        if (file.isFile() && canonical.startsWith(root + u'/'))
            return canonical;
        return QString();
    }
    return QString();
}

HttpAnswer HtmlRoutes::answer(const ApiRequest& request) const
{
    if (request.method != u"GET" && request.method != u"HEAD") {
        HttpAnswer answer = htmlAnswer(405, "405 Method Not Allowed");
        answer.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return answer;
    }
    HttpAnswer answer;
    const QString path = fileFor(request.path);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        answer = htmlAnswer(404, "404 Not Found");
    } else {
        answer.contentType = contentTypeOf(path);
        answer.body = file.readAll();
    }
    answer.headOnly = request.method == u"HEAD";
    return answer;
}

}  // namespace quvan::server
