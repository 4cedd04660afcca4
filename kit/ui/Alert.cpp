/*
 * Shows a box of text, optional input fields and buttons in the middle of a window, on top of what
 * ChoiceOverlay does for presenting and dismissing. Setters store their values and ask for a
 * layout; layoutSubviews() then fills the labels, sizes the box around them and leaves the buttons
 * and hairlines to placeButtons(). Edits in the fields can enable or disable the first other
 * button through the delegate. Alerts open together share one dimming per window, which restack()
 * hands out again whenever one is shown or hidden.
 */
#include "Alert.h"

#include "Button.h"
#include "Font.h"
#include "Keyboard.h"
#include "Label.h"
#include "TextField.h"
#include "TextMeasurer.h"
#include "Window.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/UrlOpener.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace kit {

namespace {

constexpr double kBoxWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kTextInset = 16;

QStringList alertButtonTitles(const QString& cancel, const QStringList& others)
{
    // Cancel comes first here, unlike in an action sheet, where it comes last. "Close" with "Save"
    // and "Send" gives 0, 1 and 2; without a cancel title the others start at 0.
    QStringList titles;
    if (!cancel.isEmpty())
        titles.push_back(cancel);
    return titles + others;
}

// The box draws the hairlines between its text and its buttons.
class AlertBox final : public View {
public:
    std::vector<QRectF> lines;
    QColor lineColour;
    void drawRect(QPainter& painter, const QRectF&) override
    {
        for (const QRectF& r : lines)
            painter.fillRect(r, lineColour);
    }
};

// "telprompt:" dials only after the person agrees; the UI asks with an alert.
[[maybe_unused]] const bool callPromptInstalled = [] {
    // Runs as part of setting up this constant at program start, so the app need not make the call
    // itself.
    Alert::installCallPrompt();
    return true;
}();

}  // namespace

Alert::Alert(const QString& title, const QString& message, AlertDelegate* delegate, const QString& cancelButtonTitle,
             const QStringList& otherButtonTitles)
    : ChoiceOverlay(title, alertButtonTitles(cancelButtonTitle, otherButtonTitles)), message_(message),
      delegate_(delegate)
{
    if (!cancelButtonTitle.isEmpty())
        setCancelButtonIndex(0);

    auto* box = new AlertBox();
    box->lineColour = hairlineColour();
    box_ = box;
    // Drawn rounded rather than clipped: a clipping mask has no smooth edge.
    box_->setBackgroundColor(QColor(247, 247, 247));
    box_->setCornerRadius(7);
    addSubview(box_);
    titleLabel_ = new Label();
    titleLabel_->setFont(Font::boldSystem(17));
    titleLabel_->setTextAlignment(Qt::AlignHCenter);
    titleLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    messageLabel_ = new Label();
    messageLabel_->setFont(Font::system(13));
    messageLabel_->setTextAlignment(Qt::AlignHCenter);
    messageLabel_->setNumberOfLines(0);
    box_->addSubview(messageLabel_);

    // The handler holds a guarded pointer, so a notification that comes after the alert is deleted
    // does nothing. It only asks for a layout; layoutSubviews() reads the keyboard's frame for
    // itself.
    QPointer<Alert> self(this);
    NotificationCenter::defaultCenter().addObserver(this, Keyboard::WillChangeFrameNotification,
                                                    [self](const Notification&) {
                                                        if (self)
                                                            self->setNeedsLayout();
                                                    });
}

Alert::~Alert()
{
    // willHide() does the same when the alert is dismissed; this covers one that is deleted
    // without that step.
    for (TextField* f : fields_)
        f->endEditing(true);
}

void Alert::setMessage(const QString& message)
{
    message_ = message;
    setNeedsLayout();
}

void Alert::setAlertViewStyle(Style style)
{
    style_ = style;
    // A change of style builds the fields anew, even for the same style: typed text is lost, and
    // pointers got from textFieldAtIndex() no longer hold.
    for (TextField* f : fields_)
        delete f;
    fields_.clear();
    const int count = style == Style::Default ? 0 : style == Style::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto* field = new TextField();
        field->setFont(Font::system(13));
        field->setBackgroundColor(QColor(255, 255, 255));
        field->setBorder(0.5, QColor(0, 0, 0, 70));
        // An empty view 5 points wide at the left keeps the text off the border.
        auto* pad = new View(QRectF(0, 0, 5, 5));
        pad->setUserInteractionEnabled(false);
        field->setLeftView(pad);
        field->setLeftViewMode(TextField::ViewMode::Always);
        // Only the login style has a field 1, so the second test picks out its password field.
        field->setSecureTextEntry(style == Style::SecureTextInput || i == 1);
        if (style == Style::LoginAndPasswordInput)
            field->setPlaceholder(i == 0 ? QStringLiteral("登录") : QStringLiteral("密码"));
        field->addTarget([this](Control&) { updateFirstOtherButton(); }, Control::EditingChanged);
        field->addTarget(
            [this, i](Control&) {
                // Return moves to the password, or chooses the first other button.
                if (i + 1 < static_cast<int>(fields_.size())) {
                    // In the login style field 0 passes the focus to field 1. Field 1, or the
                    // single field of the other styles, has no successor and goes on to the button
                    // below.
                    fields_[static_cast<size_t>(i) + 1]->becomeFirstResponder();
                    return;
                }
                // When the delegate has disabled the button, the return key does nothing, just as
                // a tap would.
                const int first = firstOtherButtonIndex();
                if (first >= 0 && buttonAtIndex(first) && buttonAtIndex(first)->isEnabled())
                    finish(first, true);
            },
            Control::EditingDidEndOnExit);
        box_->addSubview(field);
        fields_.push_back(field);
    }
    setNeedsLayout();
}

TextField* Alert::textFieldAtIndex(int index) const
{
    // A negative index is ruled out before the cast, which would turn it into a huge unsigned
    // number. Outside the range the result is null.
    return index >= 0 && static_cast<size_t>(index) < fields_.size() ? fields_[static_cast<size_t>(index)] : nullptr;
}

void Alert::styleButton(Button& button, int index)
{
    const QColor tint = tintColour();
    button.setTitleColor(tint);
    button.setTitleColor(QColor(tint.red(), tint.green(), tint.blue(), 90), Control::Disabled);
    button.titleLabel()->setFont(index == cancelButtonIndex() ? Font::boldSystem(17) : Font::system(17));
}

View* Alert::holderOfButton(int)
{
    return box_;
}

void Alert::updateFirstOtherButton()
{
    // Runs when the buttons are built and again at each edit. Without fields or a delegate the
    // button keeps the state it has.
    if (fields_.empty() || !delegate_)
        return;
    Button* first = buttonAtIndex(firstOtherButtonIndex());
    if (first)
        first->setEnabled(delegate_->alertViewShouldEnableFirstOtherButton(*this));
}

void Alert::show()
{
    if (isVisible())
        return;
    if (delegate_)
        delegate_->willPresentAlertView(*this);
    Window* window = Window::frontWindow();
    present(window ? window : Window::keyWindow(), QStringLiteral("Alert"));
    // restack() goes through the open overlays, so it has to follow present(). The layout comes
    // next, so the fields have their frames before the first one takes the focus.
    restack();
    layoutIfNeeded();
    if (!fields_.empty())
        fields_.front()->becomeFirstResponder();
    if (delegate_)
        delegate_->didPresentAlertView(*this);
}

void Alert::tellClicked(int index)
{
    // The delegate may delete the alert during its call; this pointer then becomes null and
    // `onClickedButton` is not read from freed memory.
    QPointer<Alert> alive(this);
    if (delegate_)
        delegate_->clickedButtonAtIndex(*this, index);
    if (alive && onClickedButton)
        onClickedButton(*this, index);
}

void Alert::tellWillDismiss(int index)
{
    if (delegate_)
        delegate_->willDismissWithButtonIndex(*this, index);
}

void Alert::willHide()
{
    for (TextField* f : fields_)
        f->endEditing(true);
}

void Alert::tellDidDismiss(int index)
{
    // Guards `onDismissed` in the same way, since a delegate may delete the alert here too.
    QPointer<Alert> alive(this);
    if (delegate_)
        delegate_->didDismissWithButtonIndex(*this, index);
    if (alive && onDismissed)
        onDismissed(*this, index);
}

std::vector<Alert*> Alert::visibleAlerts()
{
    std::vector<Alert*> out;
    for (ChoiceOverlay* overlay : openOverlays()) {
        if (auto* alert = qobject_cast<Alert*>(overlay))
            out.push_back(alert);
    }
    return out;
}

// Only the lowest open alert of a window dims it, so stacked alerts do not darken it further.
void Alert::restack()
{
    // Windows that already have a dimming alert. With A and B open in one window and C in another,
    // A and C dim and B is clear; when A goes, didHide() restacks and B takes over the dimming.
    std::vector<Window*> dimmed;
    for (Alert* a : visibleAlerts()) {
        Window* w = a->window();
        const bool first = std::find(dimmed.begin(), dimmed.end(), w) == dimmed.end();
        a->setBackgroundColor(first ? QColor(0, 0, 0, 102) : QColor(0, 0, 0, 0));
        if (first)
            dimmed.push_back(w);
    }
}

void Alert::layoutSubviews()
{
    const QRectF area = bounds();
    const double inner = kBoxWidth - 2 * kTextInset;
    double y = 0;
    // Text or fields get 19 points above and below them. An alert with buttons alone has neither
    // margin.
    const bool hasText = !title().isEmpty() || !message_.isEmpty() || !fields_.empty();
    if (hasText)
        y = 19;
    titleLabel_->setText(title());
    messageLabel_->setText(message_);
    titleLabel_->setHidden(title().isEmpty());
    messageLabel_->setHidden(message_.isEmpty());

    // Room left for the box: above the keyboard when it is up, with a margin.
    double available = area.height() - 20;
    if (Keyboard::isVisible())
        available = std::max(120.0, Keyboard::frame().top() - 20);
    const double titleH =
        title().isEmpty() ? 0 : TextMeasurer::boundingSize(title(), titleLabel_->font(), inner).height();
    double messageH =
        message_.isEmpty() ? 0 : TextMeasurer::boundingSize(message_, messageLabel_->font(), inner).height();
    const double fieldsH = fields_.empty() ? 0 : 16 + fields_.size() * 25.0;
    const int count = numberOfButtons();
    const bool sideBySide = count == 2;
    const double buttonsH = count == 0 ? 0 : (sideBySide ? 1 : count) * kButtonHeight;
    // Adds up all but the message, with the same gaps that the steps of `y` use below; a change to
    // one must be made in the other, or the box no longer fits its contents.
    const double fixed = (hasText ? 19 + 19 : 0) + titleH + (titleH > 0 && messageH > 0 ? 4 : 0) + fieldsH + buttonsH;
    if (fixed + messageH > available)
        messageH = std::max(0.0, available - fixed);  // a very long message is cut short

    if (titleH > 0) {
        titleLabel_->setFrame(QRectF(kTextInset, y, inner, titleH));
        y += titleH;
    }
    if (messageH > 0) {
        if (titleH > 0)
            y += 4;
        messageLabel_->setFrame(QRectF(kTextInset, y, inner, messageH));
        y += messageH;
    }
    if (!fields_.empty()) {
        y += 16;
        for (TextField* f : fields_) {
            f->setFrame(QRectF(kTextInset, y, inner, 25));
            y += 25;
        }
    }
    if (hasText)
        y += 19;

    const double buttonsTop = y;
    const double boxH = buttonsTop + buttonsH;
    // With the keyboard up, the box is centred in the space above it; the smaller value is used in
    // case the keyboard's top lies below the window's bottom edge.
    const double centreY =
        Keyboard::isVisible() ? std::min(area.height(), Keyboard::frame().top()) / 2 : area.height() / 2;
    // The top stays at 10 or lower down, so a box too tall for its space runs over at the bottom
    // and keeps its title in view.
    box_->setFrame(QRectF((area.width() - kBoxWidth) / 2, std::max(10.0, centreY - boxH / 2), kBoxWidth, boxH));
    placeButtons(buttonsTop);
}

void Alert::placeButtons(double top)
{
    // Two buttons share a row, cancel on the left; more stack up with cancel at the bottom.
    const int count = numberOfButtons();
    const bool sideBySide = count == 2;
    const int cancelIndex = cancelButtonIndex();
    // Button indices in the order they are placed. Three buttons with cancel at 0 give 1, 2, 0,
    // stacked 44 apart; two give 0, 1, with cancel at x 0 and the other at x 135.
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        if (i != cancelIndex)
            order.push_back(i);
    }
    if (cancelIndex >= 0 && cancelIndex < count) {
        if (sideBySide)
            order.insert(order.begin(), cancelIndex);
        else
            order.push_back(cancelIndex);
    }
    for (size_t n = 0; n < order.size(); ++n) {
        Button* b = buttonAtIndex(order[n]);
        if (!b)
            continue;
        if (sideBySide)
            b->setFrame(QRectF(n * kBoxWidth / 2, top, kBoxWidth / 2, kButtonHeight));
        else
            b->setFrame(QRectF(0, top + n * kButtonHeight, kBoxWidth, kButtonHeight));
    }

    // The list is built afresh at each layout, or old lines would stay after the buttons move. The
    // box is created as an AlertBox in the constructor, which the cast relies on.
    auto& lines = static_cast<AlertBox*>(box_)->lines;
    lines.clear();
    if (count > 0)
        lines.emplace_back(0, top, kBoxWidth, 0.5);
    if (sideBySide) {
        lines.emplace_back(kBoxWidth / 2, top, 0.5, kButtonHeight);
    } else {
        // Starts at 1 because the line over the first button is already there: three buttons add
        // lines at 44 and 88 below `top`, one button adds none.
        for (int n = 1; n < count; ++n)
            lines.emplace_back(0, top + n * kButtonHeight, kBoxWidth, 0.5);
    }
    // The view cannot tell that its list has changed, so the repaint has to be asked for.
    box_->update();
}

void Alert::mousePressEvent(QMouseEvent* event)
{
    event->accept();  // the dimmed window beneath takes no touches
}

void Alert::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void Alert::installCallPrompt()
{
    UrlOpener::setCallPrompt([](const QString& number, const std::function<void(bool)>& done) {
        QString shown = number;
        // An address written with slashes leaves them on the number: "//555" is shown as "555".
        while (shown.startsWith(u'/'))
            shown.remove(0, 1);
        auto* alert = new Alert(QStringLiteral("呼叫 ") + shown, QString(), nullptr, QStringLiteral("取消"),
                                {QStringLiteral("呼叫")});
        // The answer waits for the dismissal, not the tap, so it comes once the alert has gone.
        // `done` is copied because the alert outlives this call. Index 1 is the call button;
        // cancel, at 0, or another index answers false.
        alert->onDismissed = [done](Alert&, int index) {
            if (done)
                done(index == 1);
        };
        alert->show();
    });
}

}  // namespace kit
