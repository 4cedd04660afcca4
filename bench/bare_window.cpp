// The minimal window of bench/cold_start in a program of its own that links Qt Widgets alone: what
// the start of a bare Qt window costs without the hundred libraries the app and the bench load.
#include "MinimalWindow.h"

int main(int argc, char** argv)
{
    return showMinimalWindow(argc, argv);
}
