/*
 * Builds the page as a plain list and keeps its table.
 */
#include "House/SearchResultsVC.h"

#include "AppShell/Style/Page.h"

void buildSearchResultsVC(SearchResultsVC* controller)
{
    controller->mainTable = AppStyle::Page::plainList(controller);
}
