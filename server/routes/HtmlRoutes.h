#pragma once

#include "server/HttpAnswer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quvan::server {

class ApiRequest;

// The web pages the app's web views show: GET and HEAD "app/html/<file>" (sub-folders allowed),
// answered from the page folders with the content type of the file's extension. The folders
// are searched in order, so a folder put in front of the built-in one overrides single pages.
//
// Only a regular file that lies inside a folder is served. A missing page, a folder, a hidden
// name, "." or ".." anywhere in the path (escaped or not) or a symbolic link leading out of
// the folder all answer 404 with a small HTML page; other methods answer 405.
class HtmlRoutes {
public:
    explicit HtmlRoutes(QStringList folders);

    // server/pages/ of the source tree.
    static QString builtInFolder();

    // Whether the (percent-decoded) request path is a page path.
    static bool handles(QStringView path);
    static QByteArray contentTypeOf(QStringView fileName);

    HttpAnswer answer(const ApiRequest& request) const;
    // The file a page path names, or the empty text when it names none that may be served.
    QString fileFor(QStringView path) const;

private:
    QStringList folders_;
};

}  // namespace quvan::server
