// The assistant thread's rows: 1,000 messages of every kind the thread shows (followed projects,
// project news, notes with articles and a picture, questions and answers), drawn by the
// thread's own row mapping (AssistantThreadScreen::threadCell), scrolled top to
// bottom in 40-point steps offscreen at 2x; beside it, in the same run and taking each step in
// turn, table_scroll's kit::TableView of plain two-line rows. Prints the median and 99th
// percentile of a step for both, the cells each made, and the ratios (thread / plain table).
#include "BenchStats.h"
#include "ReferenceRows.h"

#include "Assistant/Threads/AssistantThreadScreen.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/BuildPaths.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kMessages = 1000;
constexpr int kPlainRows = 10000;
constexpr double kPlainRowHeight = 60;
constexpr double kStep = 40;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

kit::Value project(int n)
{
    return kit::Value::dictionary({{"houseid", QString::number(1001 + n % 40)},
                                   {"hid", QString::number(1001 + n % 40)},
                                   {"htype", 1},
                                   {"housename", QStringLiteral("华府名苑%1期").arg(n % 9 + 1)},
                                   {"area", QStringLiteral("高新区")},
                                   {"price", QStringLiteral("%1元/㎡").arg(15000 + n % 30 * 200)},
                                   {"pic", QString()},
                                   {"isattention", n % 2 == 0}});
}

// Message n of the thread: the kinds in turn, as the server sends them.
kit::Value message(int n)
{
    static const int kinds[] = {2, 8, 9, 3, 6, 8, 9, 4, 7, 5, 10, 1};
    const int type = kinds[n % 12];
    kit::Value m = kit::Value::dictionary(
        {{"id", QString::number(n)},
         {"type", type},
         {"datetime",
          QStringLiteral("2026-12-%1 10:%2:00").arg(1 + n % 28, 2, 10, QChar(u'0')).arg(n % 60, 2, 10, QChar(u'0'))},
         {"name", type == 8 ? QStringLiteral("小趣") : QStringLiteral("李婷")},
         {"avatar", QString()}});
    const QString text = QStringLiteral("第%1条：该板块近期均价基本平稳，部分楼盘推出团购与特价房优惠。").arg(n);
    switch (type) {
    case 1: {
        kit::Value houses = kit::Value::array();
        for (int h = 0; h < 3; ++h)
            houses.append(project(n + h));
        m.set("houselist", houses);
        break;
    }
    case 6:
    case 7: {
        m.set("leaveamessagecontent", text);
        kit::Value chain = kit::Value::array();
        for (int a = 0; a < (type == 6 ? 3 : 1); ++a)
            chain.append(kit::Value::dictionary({{"title", QStringLiteral("楼市观察：%1").arg(n + a)},
                                                 {"pic", QString()},
                                                 {"ntype", 1},
                                                 {"nid", QString::number(n + a)}}));
        m.set("chainmessagelist", chain);
        break;
    }
    case 8:
    case 9: m.set("message", text); break;
    default:
        for (const auto& [key, value] : project(n).entries())
            m.set(key, value);
        m.set(type == 2       ? "dynamic"
                  : type == 3 ? "favourable"
                  : type == 4 ? "assessment"
                  : type == 5 ? "lastopening"
                              : "title",
              text);
        m.set("newid", QString::number(n));
        break;
    }
    return m;
}

class ThreadRows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    std::vector<kit::Value> messages;
    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(messages.size()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override
    {
        return AssistantThreadScreen::threadCell(table, messages[static_cast<size_t>(path.row)]);
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) override
    {
        return AssistantThreadScreen::threadRowHeight(messages[static_cast<size_t>(path.row)]);
    }
};

struct Side {
    const char* name;
    kit::TableView* table;
    double maxOffset;
    std::vector<double> ms;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QApplication::setFont(kit::Font::system(14));
    // The app's pictures (placeholders, icons); the home folder is a temporary one, so the
    // picture caches start cold and stay out of the way.
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    kit::Paths::setResources(QString::fromUtf8(kit::testing::resourcesDirectory()));

    ThreadRows thread;
    for (int n = 0; n < kMessages; ++n)
        thread.messages.push_back(message(n));
    auto* threadTable = new kit::TableView(QRectF(0, 0, kWidth, kHeight));
    threadTable->showsVerticalScrollIndicator = false;
    threadTable->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    threadTable->setDataSource(&thread);
    threadTable->setDelegate(&thread);
    threadTable->layoutIfNeeded();

    ReferenceRows plain;
    plain.rows = kPlainRows;
    plain.rowHeight = kPlainRowHeight;
    plain.images = referencePictures(QSize(80, 80));
    auto* plainTable = new kit::TableView(QRectF(0, 0, kWidth, kHeight));
    plainTable->showsVerticalScrollIndicator = false;
    plainTable->setDataSource(&plain);
    plainTable->setDelegate(&plain);
    plainTable->layoutIfNeeded();

    Side threadSide{"thread", threadTable, threadTable->maximumContentOffset().y(), {}};
    Side plainSide{"plain", plainTable, plainTable->maximumContentOffset().y(), {}};
    // Both scroll the thread's length (or the plain table's, when shorter), each step in turn.
    const double length = std::min(threadSide.maxOffset, plainSide.maxOffset);
    QImage frame(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    QElapsedTimer timer;
    for (double y = 0; y <= length; y += kStep) {
        for (Side* side : {&threadSide, &plainSide}) {
            timer.start();
            side->table->setContentOffset(QPointF(0, y));
            side->table->render(&frame);
            side->ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            QCoreApplication::sendPostedEvents();
        }
    }

    const Stats t = summarise(threadSide.ms);
    const Stats p = summarise(plainSide.ms);
    std::printf("keeper_feed: %d thread messages (%.0f points), %zu steps of %.0f points, %dx%d at 2x\n", kMessages,
                threadSide.maxOffset + kHeight, threadSide.ms.size(), kStep, kWidth, kHeight);
    std::printf("  assistant thread       median %.3f ms  p99 %.3f ms\n", t.median, t.p99);
    std::printf("  kit::TableView (plain) median %.3f ms  p99 %.3f ms  cells made %d\n", p.median, p.p99,
                plain.cellsMade);
    std::printf("  ratio                  median %.2fx  p99 %.2fx\n", p.median > 0 ? t.median / p.median : 0.0,
                p.p99 > 0 ? t.p99 / p.p99 : 0.0);
    std::fflush(stdout);
    delete threadTable;
    delete plainTable;
    return 0;
}
