// The tour: renders every screen a buyer reaches (and those no screen opens yet) and the shared
// controls to PNG files for people to look at, one line for each on stdout: its path, a tab, and
// what to know about it (a screen no other opens, one shown offline, one that did not finish
// loading). quvan-tour <output folder> (scripts/tour builds and runs it). Runs offscreen, against
// its own sample server (given the chat server in $QUVAN_CHAT_HOST and $QUVAN_CHAT_PORT, when
// there is one), as the build it belongs to, in the sample server's home city.
#include "Tour.h"

#include "Start/AppDelegate.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/testing/BuildPaths.h"
#include "kit/net/HttpTransport.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/SegmentedControl.h"
#include "kit/ui/StarRating.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextField.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdio>

namespace kt = kit::testing;

namespace {

QString outDir;

void shoot(QWidget* view, const QString& name)
{
    if (auto* v = dynamic_cast<kit::View*>(view))
        v->layoutIfNeeded();
    kt::pumpFor(150);
    const QString path = outDir + u'/' + name + QStringLiteral(".png");
    view->grab().save(path);
    std::printf("%s\t\n", qPrintable(path));
}

// A screen that shows a few rows of standard cells, as the lists of the app do.
class SampleRows final : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    int numberOfSections(kit::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::TableView&, int section) override { return section == 0 ? 3 : 2; }
    QString titleForHeaderInSection(kit::TableView&, int section) override
    {
        return section == 0 ? QStringLiteral("我的服务") : QStringLiteral("设置");
    }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override
    {
        auto* cell = table.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, QStringLiteral("row"));
        static const QString titles[2][3] = {
            {QStringLiteral("我的收藏"), QStringLiteral("我的订单"), QStringLiteral("我的钱包")},
            {QStringLiteral("仅在Wi-Fi下显示图片"), QStringLiteral("清除缓存"), {}}};
        cell->textLabel()->setText(titles[path.section][path.row]);
        cell->detailTextLabel()->setText(path.section == 1 && path.row == 1 ? QStringLiteral("12.4 MB") : QString());
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    const QString configFile = config.filePath(QStringLiteral("screens.json"));
    {
        QFile f(configFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "phone", "x": 0, "y": 0, "width": 1280, "height": 2272,
                       "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=").append(configFile.toUtf8()));
    qputenv("TZ", "Asia/Shanghai");
    // The app's own default place (the middle of 成都), so the home tab names its city at once.
    if (qEnvironmentVariableIsEmpty("QUVAN_LOCATION"))
        qputenv("QUVAN_LOCATION", "default");
    kit::installQtMessageHandler();
    kit::Application::prepareEnvironment();
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    kit::WebView::registerSchemes();
    QApplication qt(argc, argv);
    // The version the sample server offers: no update alert over the tabs.
    QApplication::setApplicationVersion(QStringLiteral(QUVAN_VERSION));
    if (kit::Paths::resources().isEmpty())
        kit::Paths::setResources(QString::fromUtf8(kit::testing::resourcesDirectory()));
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath() + QStringLiteral("/tour");
    QDir().mkpath(outDir);

    // The chat server scripts/tour started, if any: the sample server's consultants answer there.
    const QString chatHost = qEnvironmentVariable("QUVAN_CHAT_HOST");
    const bool chatServer = !chatHost.isEmpty() && !qEnvironmentVariableIsEmpty("QUVAN_CHAT_PORT");
    if (chatServer)
        kt::SampleServer::useChat(chatHost + u':' + qEnvironmentVariable("QUVAN_CHAT_PORT"),
                                  qEnvironmentVariable("QUVAN_CHAT_CA"));
    auto& server = kt::SampleServer::shared();
    setApiServerRoot(server.root());

    // The app itself, its tabs, and every screen a buyer reaches from them.
    auto app = std::make_shared<AppDelegate>();
    kit::Application::shared().launch(app);
    // The located city reaches the home tab's bar once the city chain has its address.
    kt::pumpUntil([&] { return app->isLoadFinish; }, 20000);
    Tour tour(outDir, app);
    tourSignedOut(tour);
    tourFinding(tour);
    if (!tourSignIn(tour, QStringLiteral("demo")))
        std::fprintf(stderr, "the tour could not sign in; the screens that need an account show it signed out\n");
    tourKeeper(tour);
    tourProject(tour);
    tourTools(tour);
    tourMine(tour);
    tourWallet(tour);
    tourDeals(tour);
    tourChat(tour, chatServer);
    tour.tab(Tour::Home);

    // The controls on one page.
    {
        kit::Window window;
        auto screen = std::make_shared<kit::ViewController>();
        screen->setTitle(QStringLiteral("控件"));
        auto nav = std::make_shared<kit::NavigationController>(screen);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        kit::View* v = screen->view();
        v->setBackgroundColor(QColor(242, 242, 242));
        auto* segments = new kit::SegmentedControl(
            {QStringLiteral("住宅"), QStringLiteral("商铺"), QStringLiteral("写字楼")}, QRectF(20, 84, 280, 30));
        segments->setSelectedSegmentIndex(0);
        v->addSubview(segments);
        auto* on = new kit::Switch(QRectF(20, 134, 51, 31));
        on->setOn(true, false);
        v->addSubview(on);
        auto* qvSwitch = new QVSwitch(QRectF(100, 134, 80, 31));
        qvSwitch->setOn(true);
        v->addSubview(qvSwitch);
        auto* stars = new kit::StarRating(QRectF(200, 138, 100, 20));
        stars->setRating(3.5);
        v->addSubview(stars);
        auto* field = new kit::TextField(QRectF(20, 185, 280, 36));
        field->setBorderStyle(kit::TextField::BorderStyle::RoundedRect);
        field->setPlaceholder(QStringLiteral("请输入手机号"));
        v->addSubview(field);
        auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
        spinner->setCenter(QPointF(38, 260));
        spinner->startAnimating();
        v->addSubview(spinner);
        auto* button = new kit::Button(QRectF(80, 240, 220, 40));
        button->setTitle(QStringLiteral("立即预约"));
        button->setBackgroundColor(QColor(0xF2, 0x52, 0x3D));
        button->setCornerRadius(4);
        v->addSubview(button);
        auto* rows = new kit::TableView(QRectF(0, 300, 320, 268), kit::TableView::Style::Grouped);
        SampleRows source;
        rows->setDataSource(&source);
        rows->setDelegate(&source);
        v->addSubview(rows);
        rows->reloadData();
        shoot(&window, QStringLiteral("controls"));

        kit::StatusHUD::showSuccessWithStatus(QStringLiteral("收藏成功"));
        shoot(&window, QStringLiteral("status_hud"));
        // Faded out before the next overlay comes, or it would show through the busy one.
        const QPointer<kit::AttachedHUD> statusOverlay = kit::StatusHUD::overlay();
        kit::StatusHUD::dismiss();
        kt::pumpUntil([&] { return !statusOverlay || statusOverlay->isHidden(); }, 5000);
        BlackHUDHelper::shareInstance().showHUDAtView(v, QStringLiteral("加载中..."));
        shoot(&window, QStringLiteral("busy_overlay"));
        BlackHUDHelper::shareInstance().hideHUD();
        auto* alert = new kit::Alert(QStringLiteral("提示"), QStringLiteral("确定要退出登录吗？"), nullptr,
                                     QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        shoot(&window, QStringLiteral("alert"));
        alert->dismissWithClickedButtonIndex(0, false);
        rows->setDataSource(nullptr);
        rows->setDelegate(nullptr);
    }

    // Pictures and pages may still be loading: their requests end first, while the screens their
    // callbacks hold can go the normal way.
    kit::HttpTransport::shutDownShared();
    kit::Application::shared().releaseDelegate();
    app.reset();
    kt::SampleServer::shutdownShared();
    return 0;
}
