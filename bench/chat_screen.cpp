// A chat of 2,000 stored messages (every third with faces, every fifth long enough to wrap)
// opened offscreen and scrolled top to bottom in table_scroll's 40-point steps: the time from the
// push to the first frame with the stored conversation in it, then each step (set the offset,
// paint the table at 2x). Beside it, the kit reference of table_scroll: a kit::TableView of
// standard subtitle rows with local pictures, of the chat table's size, through the same offsets,
// the two taking each step in turn. Prints the first frame, the median and 99th percentile of a
// step for both, and the ratios.
#include "BenchStats.h"
#include "ReferenceRows.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "IMChat/IMmessageDao.h"
#include "kit/db/Sqlite.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/BuildPaths.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kMessages = 2000;
constexpr double kStep = 40;  // table_scroll's step
constexpr int kWidth = 320;
constexpr int kHeight = 568;
const QString kMe = QStringLiteral("bench_buyer");
const QString kPeer = QStringLiteral("bench_wang");

QString textOf(int i)
{
    QString text = QStringLiteral("第%1条：这套三居室朝南，采光很好").arg(i + 1);
    if (i % 3 == 0)
        text += QStringLiteral("[微笑][点赞]");
    if (i % 5 == 0)
        text += QStringLiteral("，周末可以来售楼处看样板间，到了给我打电话[房子]");
    return text;
}

// The history, written in one transaction (the store's own insert opens the file each time).
bool storeHistory()
{
    if (!IMmessageDao().isTableOK(QStringLiteral("im_msg_his"), kMe))
        return false;
    auto db = kit::Sqlite::open(IMmessageDao::databasePath(kMe));
    if (!db || !db->exec(QStringLiteral("BEGIN")))
        return false;
    for (int i = 0; i < kMessages; ++i) {
        const bool mine = i % 2 == 1;
        const QString time = QStringLiteral("2026-03-01 %1:%2:%3")
                                 .arg(8 + i / 3600, 2, 10, QLatin1Char('0'))
                                 .arg((i / 60) % 60, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        if (!db->update(QStringLiteral("insert into im_msg_his (content,nickname,headimg,msg_from,msg_to,msg_time,"
                                       "msg_type,content_type,status,other1,other2,other3,other4,other5) values "
                                       "(?,'','',?,?,?,3,1,0,'','','','','')"),
                        {kit::Value(textOf(i)), kit::Value(mine ? kMe : kPeer), kit::Value(mine ? kPeer : kMe),
                         kit::Value(time)}))
            return false;
    }
    return db->exec(QStringLiteral("COMMIT"));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    kit::Paths::setResources(QString::fromUtf8(kit::testing::resourcesDirectory()));
    QApplication app(argc, argv);
    QApplication::setFont(kit::Font::system(14));
    // Signed in: the chat reads its history for the kept credentials, a name with its password.
    UserDefaults::writeUserDefaultObjectValue(kMe, UserDefaultKey::username);
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("bench-password"), UserDefaultKey::password);
    if (!storeHistory()) {
        std::fprintf(stderr, "chat_screen: could not write the history\n");
        return 1;
    }

    kit::Window window(QRectF(0, 0, kWidth, kHeight));
    auto navigation = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    kit::testing::settle();

    QImage frame(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    QElapsedTimer timer;
    timer.start();
    auto chat = std::make_shared<ChatViewController>();
    chat->setToUser(kPeer);
    navigation->pushViewController(chat, false);
    kit::testing::pumpUntil([&] { return !chat->model().isLoading(); }, 60000);
    window.render(&frame);
    const double firstFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (chat->model().count() != kMessages) {
        std::fprintf(stderr, "chat_screen: the chat shows %d messages\n", chat->model().count());
        return 1;
    }
    kit::TableView* table = chat->mainTable;

    ReferenceRows reference;
    reference.rows = 10000;
    reference.images = referencePictures(QSize(80, 80));
    kit::TableView referenceTable(QRectF(0, 0, kWidth, table->frame().height()));
    referenceTable.showsVerticalScrollIndicator = table->showsVerticalScrollIndicator;
    referenceTable.setDataSource(&reference);
    referenceTable.setDelegate(&reference);
    referenceTable.layoutIfNeeded();
    referenceTable.render(&frame);

    const double maxOffset = table->maximumContentOffset().y();
    std::vector<double> chatMs;
    std::vector<double> referenceMs;
    for (double y = 0; y <= maxOffset; y += kStep) {
        timer.start();
        table->setContentOffset(QPointF(0, y));
        table->render(&frame);
        chatMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::sendPostedEvents();
        timer.start();
        referenceTable.setContentOffset(QPointF(0, y));
        referenceTable.render(&frame);
        referenceMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::sendPostedEvents();
    }
    if (argc > 2 && QString::fromUtf8(argv[1]) == QStringLiteral("--frame"))
        frame.save(QString::fromUtf8(argv[2]));

    const Stats c = summarise(chatMs);
    const Stats r = summarise(referenceMs);
    std::printf("chat_screen: %d stored messages, %zu steps of %.0f points, %dx%d at 2x\n", kMessages, chatMs.size(),
                kStep, kWidth, kHeight);
    std::printf("  first frame           %.1f ms (push to the stored conversation painted)\n", firstFrame);
    std::printf("  chat table            median %.3f ms  p99 %.3f ms\n", c.median, c.p99);
    std::printf("  kit table reference   median %.3f ms  p99 %.3f ms\n", r.median, r.p99);
    std::printf("  ratio                 median %.2fx  p99 %.2fx  (goal: at most 1.2x and 1.5x)\n",
                r.median > 0 ? c.median / r.median : 0.0, r.p99 > 0 ? c.p99 / r.p99 : 0.0);
    std::fflush(stdout);
    navigation->popViewControllerAnimated(false);
    kit::testing::settle();
    return 0;
}
