/*
 * Builds the screen's views by fixed coordinates: the table with its bottom button, the content of
 * a trip's rows, and the application pop-up. The small helpers create a view, add it to its parent
 * and, where the caller needs it, hand it back. Nothing here keeps state: values come in as
 * arguments, taps go out through the callbacks, and typed text goes to the delegate, which knows a
 * field by its tag. The row builders expect an empty cell and must fit the heights that
 * heightForRowAtIndexPath gives.
 */
#include "Tools/MyCastingViewController.h"

#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Widgets/DetailTextView.h"
#include "Tools/ViewingBusTrip.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Tap.h"
#include "Tools/ToolsStyle.h"

namespace {

// Lies along the top of the row, 10 in from both sides: a width of 375 gives a line of 355.
void castingLine(kit::View* content, double width, double thickness)
{
    auto* line = new kit::View(QRectF(10, 0, width - 20, thickness));
    line->setBackgroundColor(AppStyle::Colour::paleLine());
    content->addSubview(line);
}

// The whole text is set in the grey note style first, then the keyword gets its own font and
// colour. Callers pass as keyword a value they have just put into the text.
DetailTextView* castingHighlight(kit::View* content, const QRectF& frame, const QString& text, const QString& keyword,
                                 const QFont& keywordFont, const QColor& keywordColour)
{
    auto* view = new DetailTextView(frame);
    view->setBackgroundColor(AppStyle::Colour::clear);
    view->setText(text, ToolsStyle::tripNote().font, ToolsStyle::tripNote().colour);
    // A value with no text gives an empty keyword; there is nothing to pick out then, and the note
    // style stays throughout.
    if (!keyword.isEmpty())
        view->setKeyWordTextArray({keyword}, keywordFont, keywordColour);
    content->addSubview(view);
    return view;
}

// Serves both the inline form and the pop-up. The tag must be one the controller's delegate
// methods know, since it decides where the text is stored and where typing stops; text from a
// field with an unknown tag is not kept.
kit::TextField* castingField(kit::View* parent, const QRectF& frame, int tag, const QString& placeholder,
                             kit::KeyboardType keyboard, const QString& text, kit::TextFieldDelegate* delegate)
{
    auto* field = new kit::TextField(frame);
    field->setTag(tag);
    field->setBackgroundColor(AppStyle::Colour::white);
    field->setFont(ToolsStyle::signUpField().font);
    field->setPlaceholder(placeholder);
    field->setKeyboardType(keyboard);
    field->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
    field->setReturnKeyType(kit::ReturnKeyType::Done);
    // The text goes in before the delegate is attached, so filling the field cannot call back into
    // the controller while a row is being built.
    field->setText(text);
    field->setDelegate(delegate);
    parent->addSubview(field);
    return field;
}

// The button comes back with no tap action, so the caller has to connect it.
kit::Button* castingSubmit(kit::View* parent, const QRectF& frame)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, ToolsStyle::redButton().font, ToolsStyle::redButton().colour);
    button->setTitle(QStringLiteral("提\t\t交"));
    button->setBackgroundColor(AppStyle::Colour::red);
    button->setCornerRadius(3);
    parent->addSubview(button);
    return button;
}

}  // namespace

// The mode is read here, while the view is built. The type must therefore be set before the view
// loads; setting it later would not add or remove the button.
void buildMyCastingViewController(MyCastingViewController* c)
{
    // The strip kept free under the table for the button. It is zero without a type, when there is
    // no button to make room for.
    const double bottom = c->listsTrips() ? MyCastingViewController::kApplyButtonHeight : 0;
    const QRectF page = AppStyle::Page::frameAbove(bottom);
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    auto* table = new kit::TableView(page);
    root->addSubview(table);
    c->tableView = table;
    if (c->listsTrips()) {
        // QRectF::bottom() is y plus height, so the button begins exactly where the table ends,
        // with neither gap nor overlap.
        auto* apply = new kit::Button(QRectF(0, page.bottom(), page.width(), bottom));
        apply->setTitle(QStringLiteral("申请直通车"));
        apply->setImage(kit::Image::named(QStringLiteral("MyQuvan_car2.png")));
        apply->setBackgroundColor(AppStyle::Colour::red);
        apply->setTitleColor(AppStyle::Colour::white);
        AppStyle::buttonTitle(apply, AppStyle::Font::button());
        apply->setAlpha(0.9);
        // Shown once a load brings trips.
        apply->setHidden(true);
        root->addSubview(apply);
        c->applyExpress = apply;
    }
    c->setView(root);
}

namespace MyCastingRows {

// Two lines of 20 in a row of 45: the title on top, the number of people and the meeting time side
// by side below it.
void summary(kit::TableViewCell* cell, const kit::Value& trip, bool listing, double width)
{
    kit::View* content = cell->contentView();
    AppStyle::label(content, QRectF(10, 0, width - 20, 20), ToolsStyle::tripTitle(),
                    ViewingBusTrip::text(trip[QStringLiteral("title")]));
    const QString count = ViewingBusTrip::text(trip[QStringLiteral("number")]);
    auto* people =
        castingHighlight(content, QRectF(10, 20, width / 3, 20), QStringLiteral("报名人数:%1人").arg(count), count,
                         ToolsStyle::tripNoteHighlight().font, ToolsStyle::tripNoteHighlight().colour);
    // The time takes what the count leaves. At a width of 375 the count runs from 10 to 135, so
    // the time starts at 145 and is 220 wide, ending 10 short of the edge.
    const double x = people->frame().right() + 10;
    AppStyle::label(content, QRectF(x, 20, width - 10 - x, 20), ToolsStyle::tripNote(),
                    QStringLiteral("集合时间:%1").arg(ViewingBusTrip::tripTime(trip, listing)));
}

// A hairline on top, then two lines of text at 1 and 21. They end at 41, inside the row's 46.
void feature(kit::TableViewCell* cell, const kit::Value& trip, double width)
{
    kit::View* content = cell->contentView();
    castingLine(content, width, AppStyle::Metric::hairline);
    AppStyle::label(content, QRectF(10, 1, width - 20, 20), ToolsStyle::tripNote(),
                    QStringLiteral("线路特色:%1").arg(ViewingBusTrip::text(trip[QStringLiteral("feature")])));
    const QString offer = ViewingBusTrip::text(trip[QStringLiteral("favorable")]);
    castingHighlight(content, QRectF(10, 21, width - 20, 20), QStringLiteral("最高优惠:%1").arg(offer), offer,
                     ToolsStyle::tripNoteHighlight().font, ToolsStyle::tripNoteHighlight().colour);
}

void picture(kit::TableViewCell* cell, const kit::Value& trip, double width)
{
    // The height repeats the 180 that heightForRowAtIndexPath gives this row, so the two must
    // change together. Clipping keeps a larger picture from spilling over the rows around it.
    auto* image = new kit::ImageView(QRectF(0, 0, width, 180));
    image->setClipsToBounds(true);
    cell->contentView()->addSubview(image);
    const QString address = ViewingBusTrip::pictureAddress(trip);
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    // A trip without an address gets the wide default picture. With an address, the setting for
    // loading pictures decides between the real one, with the wide default as its placeholder, and
    // a different default that stands for a picture not loaded.
    if (address.isEmpty())
        image->setImage(placeholder);
    else if (CustomTool::shouldLoadPictures())
        // Read from and kept in the same module, so that a picture shown once shows again off Wi-Fi.
        ImageSaveManager().showWithUrlPath(image, address, SAVE_IMAGE_MODULE_CASTING, placeholder);
    else
        image->setImage(kit::Image::named(QStringLiteral("default_img_166x136")));
}

// Writes to the cell's own two labels instead of adding views, so the cell must have a style that
// provides both.
void project(kit::TableViewCell* cell, const kit::Value& project)
{
    cell->textLabel()->setFont(ToolsStyle::tripProject().font);
    cell->textLabel()->setText(ViewingBusTrip::text(project[QStringLiteral("title")]));
    cell->detailTextLabel()->setFont(ToolsStyle::tripProjectPrice().font);
    cell->detailTextLabel()->setTextColor(ToolsStyle::tripProjectPrice().colour);
    cell->detailTextLabel()->setText(ViewingBusTrip::priceText(project));
}

// The button ends at 57 in a row of 70. It is returned so that the caller can connect the tap.
kit::Button* signUpButton(kit::TableViewCell* cell, int section, double width)
{
    auto* button = new kit::Button(QRectF(10, 10, width - 20, 47));
    AppStyle::buttonTitle(button, ToolsStyle::redButton().font, ToolsStyle::redButton().colour);
    button->setTitle(QStringLiteral("我要报名"));
    button->setBackgroundColor(AppStyle::Colour::red);
    button->setCornerRadius(3);
    // signUpButtonPressed gets the section back by subtracting the same base, so the sum here and
    // the difference there belong together.
    button->setTag(MyCastingViewController::kSignUpButtonTag + section);
    cell->contentView()->addSubview(button);
    return button;
}

void signUpForm(kit::TableViewCell* cell, double width, kit::TextFieldDelegate* delegate, const QString& name,
                const QString& tel, const QString& number, QObject* owner, std::function<void()> submit)
{
    // The box is 30 narrower than the screen and starts at 10, which leaves 20 on its right: 345
    // wide on a screen of 375.
    const double cw = width - 30;
    auto* box = new kit::View(QRectF(10, 10, cw, 230));
    box->setBackgroundColor(AppStyle::Colour::signUpPanel);
    box->setCornerRadius(3);
    cell->contentView()->addSubview(box);
    AppStyle::label(box, QRectF(10, 0, cw - 20, 30), ToolsStyle::signUpHeading(), QStringLiteral("我要报名"));
    AppStyle::label(box, QRectF(10, 30, cw - 30, 30), ToolsStyle::signUpPrompt(),
                    QStringLiteral("请填写真实信息以便联系到您"));
    const QStringList captions{QStringLiteral("姓      名:"), QStringLiteral("手  机 号:"),
                               QStringLiteral("报名人数:")};
    // Rows are 30 high with 1 between them, which puts the captions at 60, 91 and 122. The fields
    // below repeat these numbers and have to move with them.
    for (int i = 0; i < 3; ++i) {
        auto* caption = AppStyle::label(box, QRectF(10, 60 + i * 31, 70, 30), ToolsStyle::signUpCaption(), captions[i]);
        caption->setBackgroundColor(AppStyle::Colour::white);
    }
    // A field starts at 80, where its caption ends (10 + 70), and the width cw - 90 leaves 10 free
    // at the box's right edge.
    castingField(box, QRectF(80, 60, cw - 90, 30), MyCastingViewController::kNameTag, QStringLiteral("请您输入姓名"),
                 kit::KeyboardType::Default, name, delegate);
    castingField(box, QRectF(80, 91, cw - 90, 30), MyCastingViewController::kPhoneTag,
                 QStringLiteral("请您输入真实手机号码"), kit::KeyboardType::NumberPad, tel, delegate);
    auto* count = castingField(box, QRectF(80, 122, cw - 90, 30), MyCastingViewController::kNumberTag,
                               QStringLiteral("请您输入报名人数"), kit::KeyboardType::NumberPad, number, delegate);
    // Placed from the last field's lower edge: 122 + 30 + 10 = 162. The button ends at 212, inside
    // the box's 230.
    auto* submitButton = castingSubmit(box, QRectF(10, count->frame().bottom() + 10, cw - 20, 50));
    submitButton->setTag(MyCastingViewController::kSubmitTag);
    kit::onTap(submitButton, owner, std::move(submit));
    // A tap on the box away from the fields ends editing, which also stores the text of the field
    // in use.
    kit::Keyboard::endEditingOnTap(box);
}

// Heads the details row in the list of the user's own sign-ups. The line of 1 and the label of 43
// fill the row's 44.
void caption(kit::TableViewCell* cell, double width)
{
    castingLine(cell->contentView(), width, 1);
    AppStyle::label(cell->contentView(), QRectF(10, 1, 150, 43), ToolsStyle::tripNote(), QStringLiteral("报名信息"));
}

// The name and phone stand on the left and the number of people in the cell's detail label. The
// text ends 70 short of the right edge to leave room for that number.
void signUpDetails(kit::TableViewCell* cell, const kit::Value& trip, double width)
{
    castingLine(cell->contentView(), width, 1);
    const QString name = ViewingBusTrip::text(trip[QStringLiteral("name")]);
    const QString phone = ViewingBusTrip::text(trip[QStringLiteral("phone")]);
    // Only the name is passed as the keyword, so it turns black in the body font while the caption
    // and the phone keep the grey note style.
    castingHighlight(cell->contentView(), QRectF(10, 0, width - 80, 43), QStringLiteral("姓名:%1(%2)").arg(name, phone),
                     name, AppStyle::Font::body(), AppStyle::Colour::black);
    cell->detailTextLabel()->setFont(AppStyle::Font::body());
    cell->detailTextLabel()->setTextColor(AppStyle::Colour::black);
    cell->detailTextLabel()->setText(
        QStringLiteral("%1人").arg(ViewingBusTrip::text(trip[QStringLiteral("applynumber")])));
}

kit::View* applicationPanel(kit::View* root, kit::TextFieldDelegate* delegate, QObject* owner,
                            std::function<void()> submit, std::function<void()> close)
{
    // Covers the whole root and is added before the panel, so it lies beneath it. A tap outside
    // the panel lands here and closes the pop-up.
    auto* dim = new kit::View(QRectF(QPointF(0, 0), root->frame().size()));
    dim->setBackgroundColor(AppStyle::Colour::busDim);
    dim->setTag(MyCastingViewController::kDimTag);
    dim->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
        kit::guarded(owner, [close = std::move(close)](kit::GestureRecognizer&) { close(); })));
    root->addSubview(dim);
    const double aw = root->frame().width() - 20;
    auto* panel = new kit::View(QRectF(10, 300, aw, 180));
    panel->setBackgroundColor(AppStyle::Colour::signUpPanel);
    panel->setCornerRadius(3);
    panel->setTag(MyCastingViewController::kPanelTag);
    root->addSubview(panel);
    AppStyle::label(panel, QRectF(10, 0, aw - 20, 30), ToolsStyle::applyPrompt(),
                    QStringLiteral("请填写真实信息以便联系到您"));
    const auto caption = [panel](double y, const QString& text) {
        AppStyle::label(panel, QRectF(10, y, 60, 30), ToolsStyle::applyCaption(), text)
            ->setBackgroundColor(AppStyle::Colour::white);
    };
    // The captions and the fields after them share the y values 30 and 61, so a row has to be
    // moved in both places.
    caption(30, QStringLiteral("姓\t名:"));
    caption(61, QStringLiteral("手机号:"));
    // Both fields start empty, in step with the members that applyExpressButtonPressed clears
    // before it calls this.
    auto* name = castingField(panel, QRectF(70, 30, aw - 80, 30), MyCastingViewController::kApplyNameTag,
                              QStringLiteral("请您输入姓名"), kit::KeyboardType::Default, QString(), delegate);
    castingField(panel, QRectF(70, 61, aw - 80, 30), MyCastingViewController::kApplyPhoneTag,
                 QStringLiteral("请您输入真实手机号码"), kit::KeyboardType::NumberPad, QString(), delegate);
    // The fields end at 91, so the button leaves a gap of 10 above it and ends at 151 of the
    // panel's 180.
    auto* submitButton = castingSubmit(panel, QRectF(10, 101, aw - 20, 50));
    kit::onTap(submitButton, owner, std::move(submit));
    // Focus is asked for last, when the field already hangs in the view tree under root and can
    // take it.
    name->becomeFirstResponder();
    return panel;
}

}  // namespace MyCastingRows
