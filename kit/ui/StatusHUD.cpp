#include "StatusHUD.h"

#include "kit/foundation/Timer.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <deque>

namespace kit {

namespace {

class HUDView final : public QWidget {
public:
    explicit HUDView(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void present(StatusHUD::Kind kind, const QString& text)
    {
        kind_ = kind;
        text_ = text;
        QWidget* host = parentWidget();
        setGeometry(0, 0, host->width(), host->height());
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font = p.font();
        font.setPixelSize(15);
        p.setFont(font);
        const QFontMetrics fm(font);
        const int maxTextWidth = std::max(80, width() - 80);
        const QRect textBounds = fm.boundingRect(QRect(0, 0, maxTextWidth, 1000),
                                                 Qt::AlignHCenter | Qt::TextWordWrap, text_);
        const int iconSize = kind_ == StatusHUD::Kind::Info ? 0 : 28;
        const int boxWidth = std::max(100, textBounds.width() + 32);
        const int boxHeight = 24 + iconSize + (text_.isEmpty() ? 0 : textBounds.height() + 10) + 12;
        const QRectF box((width() - boxWidth) / 2.0, (height() - boxHeight) / 2.0, boxWidth, boxHeight);
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        p.fillPath(path, QColor(0, 0, 0, 200));
        const QPointF iconCenter(box.center().x(), box.top() + 18 + iconSize / 2.0);
        QPen pen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        switch (kind_) {
        case StatusHUD::Kind::Success:
            p.drawPolyline(QPolygonF({iconCenter + QPointF(-10, 0), iconCenter + QPointF(-3, 8),
                                      iconCenter + QPointF(11, -8)}));
            break;
        case StatusHUD::Kind::Error:
            p.drawLine(iconCenter + QPointF(-9, -9), iconCenter + QPointF(9, 9));
            p.drawLine(iconCenter + QPointF(9, -9), iconCenter + QPointF(-9, 9));
            break;
        case StatusHUD::Kind::Busy:
            p.drawArc(QRectF(iconCenter - QPointF(12, 12), QSizeF(24, 24)), 90 * 16, 270 * 16);
            break;
        default:
            break;
        }
        if (!text_.isEmpty()) {
            const QRectF textRect(box.left() + 16, box.top() + 18 + iconSize + 10, box.width() - 32,
                                  textBounds.height());
            p.drawText(textRect, Qt::AlignHCenter | Qt::TextWordWrap, text_);
        }
    }

private:
    StatusHUD::Kind kind_ = StatusHUD::Kind::None;
    QString text_;
};

struct State {
    QPointer<HUDView> view;
    StatusHUD::Kind kind = StatusHUD::Kind::None;
    QString text;
    Ref<Timer> hideTimer;
    std::deque<StatusHUD::Shown> history;
};

State& state()
{
    static State s;
    return s;
}

QWidget* frontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && !dynamic_cast<HUDView*>(w))
            return w;
    }
    return nullptr;
}

void present(StatusHUD::Kind kind, const QString& text, bool autoHide)
{
    State& s = state();
    s.kind = kind;
    s.text = text;
    s.history.push_back({kind, text});
    while (s.history.size() > 100)
        s.history.pop_front();
    if (s.hideTimer)
        s.hideTimer->invalidate();
    s.hideTimer.reset();
    if (QApplication::instance() && qobject_cast<QApplication*>(QApplication::instance())) {
        QWidget* host = frontWindow();
        if (host) {
            if (!s.view || s.view->parentWidget() != host) {
                delete s.view;
                s.view = new HUDView(host);
            }
            s.view->present(kind, text);
        }
    }
    if (autoHide) {
        s.hideTimer = Timer::scheduled(StatusHUD::displayDurationForString(text), false,
                                       [](Timer&) { StatusHUD::dismiss(); });
    }
}

}  // namespace

void StatusHUD::show()
{
    present(Kind::Busy, QString(), false);
}

void StatusHUD::showWithStatus(const QString& status)
{
    present(Kind::Busy, status, false);
}

void StatusHUD::showSuccessWithStatus(const QString& status)
{
    present(Kind::Success, status, true);
}

void StatusHUD::showErrorWithStatus(const QString& status)
{
    present(Kind::Error, status, true);
}

void StatusHUD::showInfoWithStatus(const QString& status)
{
    present(Kind::Info, status, true);
}

void StatusHUD::dismiss()
{
    State& s = state();
    s.kind = Kind::None;
    s.text.clear();
    if (s.hideTimer)
        s.hideTimer->invalidate();
    s.hideTimer.reset();
    if (s.view)
        s.view->hide();
}

bool StatusHUD::isVisible()
{
    return state().kind != Kind::None;
}

StatusHUD::Kind StatusHUD::kind()
{
    return state().kind;
}

QString StatusHUD::status()
{
    return state().text;
}

double StatusHUD::displayDurationForString(const QString& status)
{
    return static_cast<double>(status.size()) * 0.06 + 0.3;
}

std::vector<StatusHUD::Shown> StatusHUD::history()
{
    const State& s = state();
    return {s.history.begin(), s.history.end()};
}

void StatusHUD::clearHistory()
{
    state().history.clear();
}

}  // namespace kit
