#pragma once

// The page's width without its views: what the models that measure rows and cells size them for.
namespace AppStyle::Page {

// The width of every screen's page (the screen's), as `frame().width()`.
double width();

}  // namespace AppStyle::Page
