// The tour: renders the root tabs and the shared controls to PNG files for people to look at.
// quvan-tour <output folder> (scripts/tour builds and runs it). Runs offscreen, against its own
// sample server, as the build it belongs to, in the sample server's home city.
#include "AppShell/Shell/AppDelegate.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "AppShell/Shell/QVRootViewController.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "House/CommercialHouse.h"
#include "House/HouseNewToListVC.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/HouseNewsViewController.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchVC.h"
#include "House/WebCityViewController.h"
#include "Network/ApiConfig.h"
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
    std::printf("%s\n", qPrintable(path));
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

    auto& server = kt::SampleServer::shared();
    setApiServerRoot(server.root());

    // The root and its three tabs.
    auto app = std::make_shared<AppDelegate>();
    kit::Application::shared().launch(app);
    // The located city reaches the home tab's bar once the city chain has its address.
    kt::pumpUntil([&] { return app->isLoadFinish; }, 20000);
    kt::pumpFor(500);
    auto root = app->qvRootViewCtrl();
    const char* tabs[] = {"root_home", "root_housekeeper", "root_my"};
    for (int i = 0; i < 3; ++i) {
        root->setSelectedIndex(i);
        shoot(app->window(), QString::fromLatin1(tabs[i]));
    }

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

    // The project lists: residential (and its filter panel), commercial, and the search page.
    {
        kit::Window window;
        auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        auto residential = std::make_shared<ScreenHouesViewController>();
        residential->setIspoop(1);
        nav->pushViewController(residential, false);
        kt::pumpUntil([&] { return residential->houseArrays().count() >= 10; }, 10000);
        kt::pumpFor(1500);
        shoot(&window, QStringLiteral("residential_list"));
        residential->priceChooseAction(residential->priceBtn);
        shoot(&window, QStringLiteral("filter_panel"));
        residential->priceChooseAction(residential->priceBtn);

        auto commercial = std::make_shared<CommercialHouse>();
        nav->pushViewController(commercial, false);
        kt::pumpUntil([&] { return commercial->houseArray().count() >= 10; }, 10000);
        kt::pumpFor(1500);
        shoot(&window, QStringLiteral("commercial_list"));

        auto search = std::make_shared<SearchVC>();
        nav->pushViewController(search, false);
        kt::pumpFor(800);
        shoot(&window, QStringLiteral("search"));
        nav->popToRootViewControllerAnimated(false);
    }

    // The city choice, the market news and one article.
    {
        kit::Window window;
        auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        auto city = std::make_shared<WebCityViewController>();
        nav->pushViewController(city, false);
        kt::pumpFor(800);
        shoot(&window, QStringLiteral("city_choice"));

        auto news = std::make_shared<HouseNewToListVC>();
        news->setInformationType(1);
        nav->pushViewController(news, false);
        kt::pumpUntil(
            [&] {
                return news->switchView_ && !news->switchView_->vcArray().empty() &&
                    static_cast<HouseNewsViewController*>(news->switchView_->vcArray().front().get())->rows().count() >
                    0;
            },
            10000);
        kt::pumpFor(1500);
        shoot(&window, QStringLiteral("market_news"));

        auto article = std::make_shared<HouseNewsDetailsVC>();
        article->setInfoDic(kit::Value::dictionary({{QStringLiteral("id"), 1}}));
        nav->pushViewController(article, false);
        kt::pumpUntil([&] { return article->shareButton() && article->shareButton()->isEnabled(); }, 20000);
        kt::pumpFor(800);
        shoot(&window, QStringLiteral("news_article"));
        nav->popToRootViewControllerAnimated(false);
    }

    // Pictures and pages may still be loading: their requests end first, while the screens their
    // callbacks hold can go the normal way.
    kit::HttpTransport::shutDownShared();
    kit::Application::shared().releaseDelegate();
    app.reset();
    kt::SampleServer::shutdownShared();
    return 0;
}
