/*
 * Builds the view tree of the booking form in code, with positions worked out from the page width
 * and a fixed row height. buildFreeCarViewController makes the root, the scroll view and the white
 * panel, then has one helper fill the panel's rows and another stack the buttons beneath it.
 * Widgets the controller needs later are stored in its outlets along the way, and the finished
 * root is handed over last. No button is tied to an action here.
 */
#include "Tools/FreeCarViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "Tools/ToolsStyle.h"

namespace {

// Row n of the panel starts at n * 44, and the lines, fields and buttons take their y from this,
// so changing it moves the whole form. The small offsets inside a row (6 for the switch, 7 for the
// locate button) assume 44.
constexpr double kFreeCarRow = 44;
constexpr double kFreeCarCaptionWidth = 70;

// Gives the four text fields one look. Their tags run 0 to 3 from top to bottom, passing over the
// date row, which has no text field.
kit::TextField* freeCarField(kit::View* panel, const QRectF& frame, int tag, const QString& placeholder,
                             kit::KeyboardType keyboard)
{
    auto* field = new kit::TextField(frame);
    field->setTag(tag);
    field->setFont(ToolsStyle::freeCarField().font);
    field->setTextColor(ToolsStyle::freeCarField().colour);
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(AppStyle::Colour::formHint);
    field->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
    field->setKeyboardType(keyboard);
    field->setReturnKeyType(kit::ReturnKeyType::Next);
    panel->addSubview(field);
    return field;
}

void freeCarRowLine(kit::View* panel, double y)
{
    auto* line = new kit::View(QRectF(10, y, panel->frame().width() - 20, AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    panel->addSubview(line);
}

// The booking form's rows in the panel: phone, name with the sex switch, viewing date, project, and
// the pick-up place with its locate button (a spinner over it while locating).
void freeCarFormRows(FreeCarViewController* c, kit::View* panel)
{
    const double pw = panel->frame().width();
    const double fieldX = kFreeCarCaptionWidth + 10;
    const QStringList captions{QStringLiteral("电话"), QStringLiteral("贵姓"), QStringLiteral("看房时间"),
                               QStringLiteral("看房楼盘"), QStringLiteral("接送地点")};
    for (int row = 0; row < captions.size(); ++row) {
        AppStyle::label(panel, QRectF(10, row * kFreeCarRow, kFreeCarCaptionWidth, kFreeCarRow),
                        ToolsStyle::freeCarCaption(), captions[row]);
        if (row > 0)
            freeCarRowLine(panel, row * kFreeCarRow);
    }
    c->mobileField = freeCarField(panel, QRectF(fieldX, 0, pw - fieldX - 10, kFreeCarRow), 0,
                                  QStringLiteral("请输入电话"), kit::KeyboardType::PhonePad);
    // Ends at pw - 80, so 15 points stay free before the switch at pw - 65.
    c->nameField = freeCarField(panel, QRectF(fieldX, kFreeCarRow, pw - fieldX - 80, kFreeCarRow), 1,
                                QStringLiteral("请输入您的贵姓"), kit::KeyboardType::Default);
    auto* sex = new kit::Switch(QRectF(pw - 65, kFreeCarRow + 6, 51, 31));
    panel->addSubview(sex);
    c->sexSwitch = sex;

    c->dateLabel = AppStyle::label(panel, QRectF(fieldX, 2 * kFreeCarRow, pw - fieldX - 10, kFreeCarRow),
                                   ToolsStyle::freeCarHint());
    // Added after the date label and as wide as the panel, so a tap anywhere in the row lands on
    // the button, while the label carries the text.
    auto* dateRow = new kit::Button(QRectF(0, 2 * kFreeCarRow, pw, kFreeCarRow));
    panel->addSubview(dateRow);
    c->dateRow = dateRow;

    c->buildingField = freeCarField(panel, QRectF(fieldX, 3 * kFreeCarRow, pw - fieldX - 10, kFreeCarRow), 2,
                                    QStringLiteral("请输入要看楼盘"), kit::KeyboardType::Default);
    c->startField = freeCarField(panel, QRectF(fieldX, 4 * kFreeCarRow, pw - fieldX - 70, kFreeCarRow), 3,
                                 QStringLiteral("请输入接送地点信息"), kit::KeyboardType::Default);
    // The last field ends the chain, so it replaces the Next key that freeCarField gives each
    // field.
    c->startField->setReturnKeyType(kit::ReturnKeyType::Done);
    const QRectF locateFrame(pw - 60, 4 * kFreeCarRow + 7, 50, 30);
    auto* locate = new kit::Button(locateFrame);
    AppStyle::buttonTitle(locate, ToolsStyle::locateButton().font);
    locate->setTitle(QStringLiteral("定位"));
    locate->setImage(kit::Image::named(QStringLiteral("freecar_locate")));
    locate->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::hairline);
    panel->addSubview(locate);
    c->locateBtn = locate;
    // Takes the button's exact frame and is added after it, so it covers the button while visible.
    // The spinner already turns, so showing or hiding this view is enough to switch it.
    auto* locating = new kit::View(locateFrame);
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    spinner->setFrame(QRectF(15, 5, 20, 20));
    spinner->startAnimating();
    locating->addSubview(spinner);
    panel->addSubview(locating);
    c->locationView = locating;
}

// Under the form from `top`: the submit button, the round call button and the note under it.
void freeCarActions(FreeCarViewController* c, kit::ScrollView* scroll, double top)
{
    const double width = scroll->frame().width();
    auto* commit = new kit::Button(QRectF(10, top, width - 20, 44));
    AppStyle::buttonTitle(commit, ToolsStyle::submitButton().font, ToolsStyle::submitButton().colour);
    commit->setTitle(QStringLiteral("提交预约"));
    scroll->addSubview(commit);
    c->commitBtn = commit;

    // With the panel ending at 230, top is 250: the submit button ends at 294, this box spans 314
    // to 474 and the note ends at 514, inside the content height of 670.
    auto* callBox = new kit::View(QRectF(0, commit->frame().bottom() + 20, width, 160));
    scroll->addSubview(callBox);
    auto* callButton = new kit::Button(QRectF((width - 125) / 2, 20, 125, 125));
    // A round button: the phone above its caption.
    callButton->setBackgroundColor(AppStyle::Colour::bookingSubmit);
    // Half of the 125 side, which turns the square into a circle; change both together.
    callButton->setCornerRadius(62.5);
    // Equal and opposite insets lift the picture by 15 without shrinking it, leaving room for the
    // caption.
    callButton->imageEdgeInsets = kit::EdgeInsets{-15, 0, 15, 0};
    callButton->setImage(kit::Image::named(QStringLiteral("freecar_call")));
    callBox->addSubview(callButton);
    c->callBtn = callButton;
    c->callLabel = AppStyle::label(callBox, QRectF((width - 46) / 2, 100, 46, 21), ToolsStyle::callCaption(),
                                   QStringLiteral("呼叫"));
    AppStyle::label(scroll, QRectF(10, callBox->frame().bottom(), width - 20, 40), ToolsStyle::callNote(),
                    QStringLiteral("不想填写？直接呼叫客服预约看房车"));
}

}  // namespace

void buildFreeCarViewController(FreeCarViewController* c)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setContentSize(QSizeF(width, FreeCarViewController::kContentHeight));
    c->scrollView = scroll;

    // Five rows make 220, which must match the number of captions in freeCarFormRows.
    auto* panel = new kit::View(QRectF(10, 10, width - 20, 5 * kFreeCarRow));
    panel->setBackgroundColor(AppStyle::Colour::white);
    panel->setCornerRadius(4);
    panel->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::hairline);
    scroll->addSubview(panel);
    c->overlayView = panel;
    freeCarFormRows(c, panel);
    freeCarActions(c, scroll, panel->frame().bottom() + 20);
    c->setView(root);
}
