#pragma once

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/ProjectPageValues.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

// What the project page's files share to lay out its rows, besides reading its replies
// (ProjectPageValues.h).
namespace projectpage {

// The width of a row: the page's.
inline double screenWidth()
{
    return AppStyle::Page::frame().width();
}

}  // namespace projectpage
