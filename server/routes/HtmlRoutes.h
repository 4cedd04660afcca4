#pragma once

#include "server/HttpAnswer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

class ApiRequest;
class PictureRoutes;

// The web pages the app's web views show: GET and HEAD "app/html/<file>" (sub-folders allowed),
// answered from the page folders with the content type of the file's extension. The folders
// are searched in order, so a folder put in front of the built-in one overrides single pages.
//
// Only a regular file that lies inside a folder is served. A missing page, a folder, a hidden
// name, "." or ".." anywhere in the path (escaped or not) or a symbolic link leading out of
// the folder all answer 404 with a small HTML page; other methods answer 405.
//
// Given the database, the pages that show one seeded object (a news article or project dynamic,
// a project's sand map, a hunt report, a red-packet or prize-share activity) are filled on the
// way out: their file is a template whose "{{name}}" marks take values that are escaped here,
// and the object comes from the page's query (`id`, `hid`, `reportid`). A missing or malformed
// id answers 400 and an unknown one 404, each with a page that says so. The red-packet pages
// also read the session cookie to know whether the viewer is signed in. A hunt report opens only
// for its buyer's session or with its share code (`code`); anyone else gets the unknown id's 404,
// and what the buyer wrote shows with its hidden characters written out (kit::HiddenText). "images/thumbnail/" and
// "images/bmiddle/" followed by a picture address ("upload/...") give that picture's small and
// large sizes, the names the news article's picture links use.
class HtmlRoutes {
public:
    explicit HtmlRoutes(QStringList folders);

    // Where the filled pages read their rows and the picture aliases their files; both must
    // outlive the routes. Without it those pages are served as the plain files they are.
    void useData(SQLite::Database& db, const PictureRoutes& pictures);

    // Text made safe for HTML content and for quoted attribute values.
    static QByteArray escape(QStringView text);
    // The page's own value for a query key, or nothing when the key is absent.
    static std::optional<QString> queryValue(const QString& query, const QString& key);
    // A positive decimal id, or nothing for anything else.
    static std::optional<qint64> idValue(const std::optional<QString>& text);

    // server/pages/ of the source tree.
    static QString builtInFolder();

    // Whether the (percent-decoded) request path is a page path.
    static bool handles(QStringView path);
    static QByteArray contentTypeOf(QStringView fileName);

    HttpAnswer answer(const ApiRequest& request) const;
    // The file a page path names, or the empty text when it names none that may be served.
    QString fileFor(QStringView path) const;

private:
    std::optional<HttpAnswer> filledPage(const QString& page, const ApiRequest& request) const;
    std::optional<HttpAnswer> pictureAlias(const QStringList& segments, const ApiRequest& request) const;

    QStringList folders_;
    SQLite::Database* db_ = nullptr;
    const PictureRoutes* pictures_ = nullptr;
};

}  // namespace quvan::server
