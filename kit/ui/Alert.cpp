#include "Alert.h"

#include "Button.h"
#include "Font.h"
#include "Keyboard.h"
#include "Label.h"
#include "TextField.h"
#include "TextMeasurer.h"
#include "Window.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/UrlOpener.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace kit {

namespace {

constexpr double kBoxWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kTextInset = 16;
const QColor kTint(0, 122, 255);
const QColor kLine(0, 0, 0, 50);

std::vector<Alert*>& openAlerts()
{
    static std::vector<Alert*> alerts;
    return alerts;
}

Image flat(const QColor& colour)
{
    QImage img(2, 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(colour);
    return Image(img, 2.0);
}

// Where overlays go: the key window, else the front visible one.
Window* hostWindow()
{
    if (Window* key = Window::keyWindow(); key && key->isVisible())
        return key;
    if (auto* active = dynamic_cast<Window*>(QApplication::activeWindow()))
        return active;
    Window* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* win = dynamic_cast<Window*>(w); win && win->isVisible())
            found = win;
    }
    return found ? found : Window::keyWindow();
}

// The box draws the hairlines between its text and its buttons.
class AlertBox final : public View {
public:
    std::vector<QRectF> lines;
    void drawRect(QPainter& painter, const QRectF&) override
    {
        for (const QRectF& r : lines)
            painter.fillRect(r, kLine);
    }
};

// "telprompt:" dials only after the person agrees; the UI asks with an alert.
[[maybe_unused]] const bool callPromptInstalled = [] {
    Alert::installCallPrompt();
    return true;
}();

}  // namespace

Alert::Alert(const QString& title, const QString& message, AlertDelegate* delegate, const QString& cancelButtonTitle,
             const QStringList& otherButtonTitles)
    : title_(title), message_(message), delegate_(delegate)
{
    if (!cancelButtonTitle.isEmpty()) {
        buttonTitles_.push_back(cancelButtonTitle);
        cancelIndex_ = 0;
    }
    for (const QString& t : otherButtonTitles)
        buttonTitles_.push_back(t);

    box_ = new AlertBox();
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

    QPointer<Alert> self(this);
    NotificationCenter::defaultCenter().addObserver(this, Keyboard::WillChangeFrameNotification,
                                                    [self](const Notification&) {
                                                        if (self)
                                                            self->setNeedsLayout();
                                                    });
}

Alert::~Alert()
{
    auto& open = openAlerts();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    for (TextField* f : fields_)
        f->endEditing(true);
}

void Alert::setTitle(const QString& title)
{
    title_ = title;
    setNeedsLayout();
}

void Alert::setMessage(const QString& message)
{
    message_ = message;
    setNeedsLayout();
}

int Alert::addButtonWithTitle(const QString& title)
{
    buttonTitles_.push_back(title);
    if (visible_)
        build();
    return numberOfButtons() - 1;
}

QString Alert::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[index] : QString();
}

void Alert::setCancelButtonIndex(int index)
{
    cancelIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    if (visible_)
        build();
}

int Alert::firstOtherButtonIndex() const
{
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelIndex_)
            return i;
    }
    return -1;
}

void Alert::setAlertViewStyle(Style style)
{
    style_ = style;
    for (TextField* f : fields_)
        delete f;
    fields_.clear();
    const int count = style == Style::Default ? 0 : style == Style::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto* field = new TextField();
        field->setFont(Font::system(13));
        field->setBackgroundColor(QColor(255, 255, 255));
        field->setBorder(0.5, QColor(0, 0, 0, 70));
        auto* pad = new View(QRectF(0, 0, 5, 5));
        pad->setUserInteractionEnabled(false);
        field->setLeftView(pad);
        field->setLeftViewMode(TextField::ViewMode::Always);
        field->setSecureTextEntry(style == Style::SecureTextInput || i == 1);
        if (style == Style::LoginAndPasswordInput)
            field->setPlaceholder(i == 0 ? QStringLiteral("登录") : QStringLiteral("密码"));
        field->addTarget([this](Control&) { updateFirstOtherButton(); }, Control::EditingChanged);
        field->addTarget(
            [this, i](Control&) {
                // Return moves to the password, or chooses the first other button.
                if (i + 1 < static_cast<int>(fields_.size())) {
                    fields_[static_cast<size_t>(i) + 1]->becomeFirstResponder();
                    return;
                }
                const int first = firstOtherButtonIndex();
                if (first >= 0 && buttonAtIndex(first) && buttonAtIndex(first)->isEnabled())
                    tapped(first);
            },
            Control::EditingDidEndOnExit);
        box_->addSubview(field);
        fields_.push_back(field);
    }
    setNeedsLayout();
}

TextField* Alert::textFieldAtIndex(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < fields_.size() ? fields_[static_cast<size_t>(index)] : nullptr;
}

Button* Alert::buttonAtIndex(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < buttons_.size() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void Alert::build()
{
    for (Button* b : buttons_)
        delete b;
    buttons_.clear();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto* b = new Button();
        b->setTitle(buttonTitles_[i]);
        b->setTitleColor(kTint);
        b->setTitleColor(QColor(kTint.red(), kTint.green(), kTint.blue(), 90), Control::Disabled);
        b->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystem(17) : Font::system(17));
        b->setBackgroundImage(flat(QColor(0, 0, 0, 22)), Control::Highlighted);
        b->addTarget([this, i](Control&) { tapped(i); }, Control::TouchUpInside);
        box_->addSubview(b);
        buttons_.push_back(b);
    }
    updateFirstOtherButton();
    setNeedsLayout();
}

void Alert::updateFirstOtherButton()
{
    if (fields_.empty() || !delegate_)
        return;
    Button* first = buttonAtIndex(firstOtherButtonIndex());
    if (first)
        first->setEnabled(delegate_->alertViewShouldEnableFirstOtherButton(*this));
}

void Alert::show()
{
    if (visible_)
        return;
    if (delegate_)
        delegate_->willPresentAlertView(*this);
    visible_ = true;
    openAlerts().push_back(this);
    build();
    if (Window* window = hostWindow()) {
        setFrame(window->bounds());
        setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        window->addSubview(this);
        raise();
        setHidden(false);
    } else {
        logWarning(QStringLiteral("Alert: no window to show \"%1\" in").arg(title_));
    }
    restack();
    layoutIfNeeded();
    if (!fields_.empty())
        fields_.front()->becomeFirstResponder();
    if (delegate_)
        delegate_->didPresentAlertView(*this);
}

void Alert::tapped(int index)
{
    finish(index, true);
}

void Alert::dismissWithClickedButtonIndex(int buttonIndex, bool)
{
    finish(buttonIndex, false);
}

void Alert::finish(int index, bool clicked)
{
    if (dismissing_)
        return;
    dismissing_ = true;
    QPointer<Alert> alive(this);
    if (clicked) {
        if (delegate_)
            delegate_->clickedButtonAtIndex(*this, index);
        if (alive && onClickedButton)
            onClickedButton(*this, index);
    }
    if (!alive)
        return;
    if (delegate_)
        delegate_->willDismissWithButtonIndex(*this, index);
    if (!alive)
        return;
    for (TextField* f : fields_)
        f->endEditing(true);
    visible_ = false;
    auto& open = openAlerts();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    setHidden(true);
    restack();
    if (delegate_)
        delegate_->didDismissWithButtonIndex(*this, index);
    if (alive && onDismissed)
        onDismissed(*this, index);
    if (alive)
        deleteLater();
}

std::vector<Alert*> Alert::visibleAlerts()
{
    return openAlerts();
}

// Only the lowest open alert of a window dims it, so stacked alerts do not darken it further.
void Alert::restack()
{
    std::vector<Window*> dimmed;
    for (Alert* a : openAlerts()) {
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
    const bool hasText = !title_.isEmpty() || !message_.isEmpty() || !fields_.empty();
    if (hasText)
        y = 19;
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    titleLabel_->setHidden(title_.isEmpty());
    messageLabel_->setHidden(message_.isEmpty());

    // Room left for the box: above the keyboard when it is up, with a margin.
    double available = area.height() - 20;
    if (Keyboard::isVisible())
        available = std::max(120.0, Keyboard::frame().top() - 20);
    const double titleH =
        title_.isEmpty() ? 0 : TextMeasurer::boundingSize(title_, titleLabel_->font(), inner).height();
    double messageH =
        message_.isEmpty() ? 0 : TextMeasurer::boundingSize(message_, messageLabel_->font(), inner).height();
    const double fieldsH = fields_.empty() ? 0 : 16 + fields_.size() * 25.0;
    const int count = numberOfButtons();
    const bool sideBySide = count == 2;
    const double buttonsH = count == 0 ? 0 : (sideBySide ? 1 : count) * kButtonHeight;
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

    // Two buttons share a row, cancel on the left; more stack up with cancel at the bottom.
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        if (i != cancelIndex_)
            order.push_back(i);
    }
    if (cancelIndex_ >= 0 && cancelIndex_ < count) {
        if (sideBySide)
            order.insert(order.begin(), cancelIndex_);
        else
            order.push_back(cancelIndex_);
    }
    const double buttonsTop = y;
    for (size_t n = 0; n < order.size(); ++n) {
        Button* b = buttonAtIndex(order[n]);
        if (!b)
            continue;
        if (sideBySide)
            b->setFrame(QRectF(n * kBoxWidth / 2, buttonsTop, kBoxWidth / 2, kButtonHeight));
        else
            b->setFrame(QRectF(0, buttonsTop + n * kButtonHeight, kBoxWidth, kButtonHeight));
    }
    const double boxH = buttonsTop + buttonsH;
    const double centreY =
        Keyboard::isVisible() ? std::min(area.height(), Keyboard::frame().top()) / 2 : area.height() / 2;
    box_->setFrame(QRectF((area.width() - kBoxWidth) / 2, std::max(10.0, centreY - boxH / 2), kBoxWidth, boxH));

    auto& lines = static_cast<AlertBox*>(box_)->lines;
    lines.clear();
    if (count > 0)
        lines.emplace_back(0, buttonsTop, kBoxWidth, 0.5);
    if (sideBySide) {
        lines.emplace_back(kBoxWidth / 2, buttonsTop, 0.5, kButtonHeight);
    } else {
        for (int n = 1; n < count; ++n)
            lines.emplace_back(0, buttonsTop + n * kButtonHeight, kBoxWidth, 0.5);
    }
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
        while (shown.startsWith(u'/'))
            shown.remove(0, 1);
        auto* alert = new Alert(QStringLiteral("呼叫 ") + shown, QString(), nullptr, QStringLiteral("取消"),
                                {QStringLiteral("呼叫")});
        alert->onDismissed = [done](Alert&, int index) {
            if (done)
                done(index == 1);
        };
        alert->show();
    });
}

}  // namespace kit
