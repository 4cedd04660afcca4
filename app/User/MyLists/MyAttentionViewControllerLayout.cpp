/*
 * Gives the controller its plain list table and makes a full-width section heading in the footer
 * colour.
 */
#include "User/MyLists/MyAttentionViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Label.h"
#include "AppShell/Style/Page.h"
#include "User/MyLists/MyListsStyle.h"

void buildMyAttentionViewController(MyAttentionViewController* controller)
{
    controller->itemTableView = AppStyle::Page::plainList(controller);
}

// The label is made without a parent view, so whoever calls this has to place it.
kit::View* makeMyAttentionHeader(double width, const QString& text)
{
    kit::Label* header = AppStyle::label(nullptr, QRectF(0, 0, width, MyAttentionViewController::kHeaderHeight),
                                         MyListsStyle::sectionHeading(), text);
    header->setBackgroundColor(AppStyle::Colour::footer);
    return header;
}
