#include "Interact.h"

#include "Pump.h"
#include "kit/foundation/HiddenText.h"
#include "kit/net/ImageLoader.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/EditableText.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"
#include "kit/ui/WebView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace kit::testing {

namespace {

QWindow* windowOf(QWidget* view, QPoint* pointInWindow, const QPointF& point)
{
    if (!view)
        return nullptr;
    QWidget* top = view->window();
    if (!top->isVisible()) {
        top->show();
        QCoreApplication::processEvents();
    }
    if (auto* v = dynamic_cast<View*>(view))
        v->layoutIfNeeded();
    QWindow* handle = top->windowHandle();
    if (!handle)
        return nullptr;
    *pointInWindow = view->mapTo(top, point.toPoint());
    return handle;
}

}  // namespace

bool tapAt(QWidget* view, const QPointF& point)
{
    QPoint at;
    QWindow* handle = windowOf(view, &at, point);
    if (!handle)
        return false;
    // Press and release together, as in a quick tap: nothing the app has queued (a timer, a reply)
    // runs between them and moves the view from under the touch, which would make it a touch
    // that ended outside.
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    return true;
}

bool painted(QWidget* view)
{
    if (!view)
        return false;
    const QImage image = view->grab().toImage();
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

bool blankBelow(kit::TableView* table, double y)
{
    if (!table)
        return false;
    const QImage drawn = table->renderToImage();
    const double scale = drawn.width() / table->frame().width();
    const QRgb ground = drawn.pixel(0, drawn.height() - 1);
    for (int row = std::max(0, static_cast<int>(std::ceil(y * scale))); row < drawn.height(); ++row) {
        for (int column = 0; column < drawn.width(); ++column) {
            if (drawn.pixel(column, row) != ground)
                return false;
        }
    }
    return true;
}

bool tap(QWidget* view)
{
    return view && tapAt(view, QPointF(view->rect().center()) + QPointF(0.5, 0.5));
}

bool doubleTap(QWidget* view)
{
    if (!view)
        return false;
    QPoint at;
    QWindow* handle = windowOf(view, &at, QPointF(view->rect().center()));
    if (!handle)
        return false;
    QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    return true;
}

bool webViewTakesInput(WebView* web, const QPointF& point)
{
    if (!web)
        return false;
    // One answer of the page's script, waited for.
    const auto ask = [web](const QString& script) {
        auto answer = std::make_shared<std::optional<Value>>();
        web->evaluateJavaScript(script, [answer](const Value& v) { *answer = v; });
        return pumpUntil([&] { return answer->has_value(); }) ? **answer : Value();
    };
    ask(QStringLiteral("window.kitTestingMoved = false; document.addEventListener('mousemove', function () {"
                       " window.kitTestingMoved = true; }, true); 0"));
    // A move to where the pointer already is may not reach the page: one pixel to and fro.
    int step = 0;
    return pumpUntil([&] {
        QPoint at;
        QWindow* handle = windowOf(web, &at, point + QPointF(step++ % 2, 0));
        if (!handle)
            return false;
        QTest::mouseMove(handle, at);
        QCoreApplication::processEvents();
        return ask(QStringLiteral("window.kitTestingMoved === true")) == Value(true);
    });
}

void wheel(QWidget* view, const QPointF& point, const QPoint& angle, Qt::KeyboardModifiers modifiers)
{
    QWidget* top = view->window();
    const QPoint inTop = view->mapTo(top, point.toPoint());
    QWidget* target = top->childAt(inTop);
    for (QWidget* w = target ? target : top; w; w = w->parentWidget()) {
        QWheelEvent event(w->mapFrom(top, QPointF(inTop)), top->mapToGlobal(QPointF(inTop)), QPoint(), angle,
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w->isWindow())
            break;
    }
}

bool drag(QWidget* view, const QPointF& from, const QPointF& to, int steps)
{
    QPoint start;
    QWindow* handle = windowOf(view, &start, from);
    if (!handle)
        return false;
    const QPoint end = view->mapTo(view->window(), to.toPoint());
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = start + (end - start) * i / steps;
        QTest::mouseMove(handle, p);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    QCoreApplication::processEvents();
    return true;
}

void typeText(QWidget* view, const QString& text)
{
    if (!view)
        return;
    QWidget* top = view->window();
    if (!top->isVisible())
        top->show();
    view->setFocus(Qt::OtherFocusReason);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
    QTest::keyClicks(target, text);
    QCoreApplication::processEvents();
}

QString brokenText(const QString& text)
{
    // "(null)" anywhere; "nan" and "inf" as words (not "info"); a number with an exponent.
    static const QRegularExpression broken(
        QStringLiteral("\\(null\\)|(?<![A-Za-z])(?:nan|inf|infinity)(?![A-Za-z])|"
                       "(?<![A-Za-z0-9_.])\\d+(?:\\.\\d+)?e[+-]?\\d+(?![A-Za-z0-9])"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = broken.match(text);
    if (match.hasMatch())
        return match.captured();
    // A hidden character reorders or hides what is around it: a text from elsewhere is shown
    // with them written out (kit::HiddenText).
    const qsizetype hidden = HiddenText::indexOfHidden(text);
    if (hidden >= 0)
        return text.mid(hidden, HiddenText::codePointAt(text, hidden).second);
    return QString();
}

namespace {

// What `widget` shows as text, when it is a label (a button's title is one) or an editable text.
std::optional<QString> shownText(QWidget* widget)
{
    if (auto* label = qobject_cast<Label*>(widget))
        return label->text();
    if (auto* editable = dynamic_cast<EditableText*>(widget))
        return editable->text();
    return std::nullopt;
}

void expectNoBrokenText(QWidget* view, const QString& name)
{
    QList<QWidget*> widgets = view->findChildren<QWidget*>();
    widgets.prepend(view);
    for (QWidget* widget : widgets) {
        if (widget != view && !widget->isVisibleTo(view))
            continue;
        const std::optional<QString> text = shownText(widget);
        if (!text)
            continue;
        const QString found = brokenText(*text);
        if (!found.isEmpty())
            ADD_FAILURE() << "screenshot " << name.toStdString() << ": a " << widget->metaObject()->className()
                          << " shows \"" << text->toStdString() << "\" (\"" << found.toStdString() << "\")";
    }
}

}  // namespace

bool statusOverlayGone()
{
    return pumpUntil([] {
        if (StatusHUD::isVisible() && StatusHUD::kind() != StatusHUD::Kind::Busy)
            StatusHUD::dismiss();
        return !StatusHUD::isVisible();
    });
}

namespace {

// The relative luminance of `colour` as the web's accessibility guidelines (WCAG 2) reckon it, from
// 0 (black) to 1 (white).
double luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The contrast ratio of two colours of these luminances (WCAG 2), from 1 (the same) to 21 (black on
// white); text that reads well has at least 4.5.
double contrastRatio(double one, double other)
{
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

}  // namespace

double drawnContrast(View* view, const QColor& ground)
{
    if (!view)
        return 1;
    // Drawn over the ground, as it shows: where the view draws nothing, the ground shows through.
    const QImage drawn = view->renderToImage();
    QImage shown(drawn.size(), QImage::Format_RGB32);
    shown.fill(ground);
    {
        QPainter painter(&shown);
        painter.drawImage(0, 0, drawn);
    }
    const double groundLuminance = luminance(ground);
    double strongest = 1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            strongest = std::max(strongest, contrastRatio(luminance(QColor(shown.pixel(x, y))), groundLuminance));
    }
    return strongest;
}

QString screenshot(QWidget* view, const QString& name)
{
    if (!view)
        return QString();
    if (auto* v = dynamic_cast<View*>(view))
        v->layoutIfNeeded();
    QCoreApplication::processEvents();
    expectNoBrokenText(view, name);
    QString path = artifactsDirectory() + u'/' + name + QStringLiteral(".png");
    // Whole or not at all: a test reads its picture back, and a reader never meets half of one.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && view->grab().save(&file, "PNG"))
        file.commit();
    return path;
}

bool picturesLoaded(QWidget* view)
{
    auto* v = qobject_cast<View*>(view);
    if (!v || v->isHidden())
        return true;
    if (auto* imageView = qobject_cast<ImageView*>(v)) {
        // Settled: the picture arrived (or failed and left its placeholder); rows may decode it at
        // the size they show, so the view's own load is asked, not the cache.
        if (!imageURL(imageView).isEmpty() && isLoadingImage(imageView))
            return false;
    }
    for (View* child : v->subviews()) {
        if (!picturesLoaded(child))
            return false;
    }
    return true;
}

ScreenSize::ScreenSize(const char* size) : previous_(qgetenv("QUVAN_SCREEN"))
{
    qputenv("QUVAN_SCREEN", size);
}

ScreenSize::~ScreenSize()
{
    if (previous_.isEmpty())
        qunsetenv("QUVAN_SCREEN");
    else
        qputenv("QUVAN_SCREEN", previous_);
}

}  // namespace kit::testing
