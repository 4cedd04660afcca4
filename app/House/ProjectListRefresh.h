#pragma once

#include "kit/ui/TableView.h"

// Ends a list's pull-down refresh and lets the list settle back under its header. A refresh
// begun from code (a filter choice, a tab) glides the list down to show the header; a reply
// that comes back while that glide is still under way must not leave the list parked there.
void endHeaderRefreshing(kit::TableView* table);
