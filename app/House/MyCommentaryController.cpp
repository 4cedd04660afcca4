/*
 * Completes the base class's loading, then applies the shared shell and the title.
 */
#include "MyCommentaryController.h"

#include "AppShell/AppStyle.h"

MyCommentaryController::MyCommentaryController() = default;

void MyCommentaryController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("我要点评"));
}
