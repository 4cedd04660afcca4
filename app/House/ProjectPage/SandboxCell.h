#pragma once

#include "kit/ui/TableView.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QStringList>

// A row holding a web view of a project's site plan. A building link of the page
// ("testapp:<building id>") opens the room grid of that building on the project page the row
// sits in; any other address loads as usual. Whoever places the row loads the page.
class SandboxCell : public kit::TableViewCell, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static SandboxCell* loadFromNib(const QString& reuseIdentifier = QString());
    explicit SandboxCell(const QString& reuseIdentifier);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType type) override;
    // Opens the room grid of the building in the link's second part, when the row is inside a
    // project page.
    void gotoHouse(const QStringList& parts);

    QPointer<kit::WebView> webView;
};

// The layout "SandboxCell": a row 200 points high filled by the web view.
void buildSandboxCell(SandboxCell* cell);
