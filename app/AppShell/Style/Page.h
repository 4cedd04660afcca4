#pragma once

#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"
#include "PageWidth.h"

#include <QColor>
#include <QRectF>

// The views every screen starts its layout from: the root on the page's ground and what fills the
// page under the navigation bar (a list, a grouped table, a web page, a form that scrolls).
namespace AppStyle::Page {

// Whether a view follows the window's size.
enum class Stretch { No, Yes };

// A screen's root view: the whole screen on `ground`.
kit::View* root(const QColor& ground, Stretch stretch = Stretch::Yes);
// The page under the navigation bar, down to the screen's bottom.
QRectF frame();

// A settings-like screen: a grouped table on the grey ground filling the page, both following
// the window. Sets the screen's view and returns the table.
kit::TableView* groupedTable(kit::ViewController* screen);
// A list screen: a plain table on the grey ground filling the page, its separators starting at
// the left edge. Sets the screen's view and returns the table.
kit::TableView* plainList(kit::ViewController* screen);
// A web page screen: a white web view filling the page on a white root, both following the
// window. Sets the screen's view and returns the web view.
kit::WebView* webPage(kit::ViewController* screen);
// A form that scrolls: a clear scroll view filling the page of `root`, following it.
kit::ScrollView* scroll(kit::View* root);

// The page under the navigation bar and above a bar of `bottomBarHeight` at the screen's bottom
// (a screen's own buttons: a call, a subscription).
QRectF frameAbove(double bottomBarHeight);
// A tab's first page, which keeps the tab bar under it: the page under the navigation bar down to
// the top of the tab bar.
QRectF frameAboveTabBar();

}  // namespace AppStyle::Page
