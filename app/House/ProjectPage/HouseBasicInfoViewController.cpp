/*
 * Shows a project's facts in a table of 14 fixed rows filled by one request. Loading the view
 * wires the table and sends the request; an accepted reply is flattened into a list of strings and
 * the table reloads. The row number is the only link between caption, reply key, value and layout,
 * so the special cases for rows 1, 2, 9, 10 and 13 depend on the order of both lists.
 */
#include "House/ProjectPage/HouseBasicInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Format.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <QUrl>

using kit::Value;

namespace {

// Marks the views a row adds for its fact, so that a reused row takes away only those.
constexpr const char* kFactView = "quvanFactView";

}  // namespace

// Indexed by row, so an entry moved or added here needs the same change in keys(). The list is
// built on the first call and shared afterwards.
const QStringList& HouseBasicInfoViewController::captions()
{
    static const QStringList list{
        QStringLiteral("开盘时间:"),   QStringLiteral("入住时间:"),   QStringLiteral("物业类型:"),
        QStringLiteral("建筑类别:"),   QStringLiteral("装修状况:"),   QStringLiteral("住  户  数:"),
        QStringLiteral("容  积  率:"), QStringLiteral("绿  化  率:"), QStringLiteral("停  车  位:"),
        QStringLiteral("产权年限:"),   QStringLiteral("开  发  商:"), QStringLiteral("物  业  费:"),
        QStringLiteral("物业公司:"),   QStringLiteral("预售许可证:")};
    return list;
}

// The "htype" read from the reply is text for row 2; it is separate from htype_, the number sent
// with the request.
const QStringList& HouseBasicInfoViewController::keys()
{
    static const QStringList list{
        QStringLiteral("opentime"),        QStringLiteral("intime"),          QStringLiteral("htype"),
        QStringLiteral("btype"),           QStringLiteral("decorationstate"), QStringLiteral("hnum"),
        QStringLiteral("volumerate"),      QStringLiteral("greenrate"),       QStringLiteral("parkingnum"),
        QStringLiteral("propertyage"),     QStringLiteral("developers"),      QStringLiteral("propertycosts"),
        QStringLiteral("propertycompany"), QStringLiteral("prelicense")};
    return list;
}

HouseBasicInfoViewController::HouseBasicInfoViewController() = default;

void HouseBasicInfoViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    const double top = AppStyle::Metric::navigationBarBottom;
    // The 10-point gap under the bar is also taken off the height, so the table still ends at the
    // screen's bottom: with a bar bottom of 64 and a height of 568 it runs from 74 for 494 points.
    auto* table = new kit::TableView(QRectF(0, top + 10, screen.width(), screen.height() - top - 10));
    root->addSubview(table);
    mainTable = table;
    setView(root);
}

void HouseBasicInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // With no values yet, the table can draw its captions while the request is under way.
    datas_.clear();
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        mainTable->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    }
    AppStyle::dressPushedScreen(this, kit::stringWithFormat(QStringLiteral("%@基本信息"), {title1_}));

    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getGetHouseBasicInfo, this,
                           [this](bool status, const Value& result) { getGetHouseBasicInfo(status, result); });
    // The delegate is set before the request goes out, so that the reply has a handler waiting.
    client->setDelegate(delegate);
    client->postHouseBasicInfoWithHid(Value(hid_), htype_);
}

void HouseBasicInfoViewController::getGetHouseBasicInfo(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("加载失败")});
    // A rejected reply leaves the values and the rows as they were.
    if (!reply)
        return;
    const Value& data = reply.data();
    datas_.clear();
    // Each key adds one string, even when the reply lacks it, so the list goes from 0 entries to
    // exactly 14 and its index equals the row.
    for (const QString& key : keys())
        datas_ << CellText::changeString(data[key]);
    if (mainTable)
        mainTable->reloadData();
}

int HouseBasicInfoViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // The count doesn't depend on the reply, which is why the cell method must cope with missing
    // values.
    return kRows;
}

kit::TableViewCell* HouseBasicInfoViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                        const kit::IndexPath& indexPath)
{
    // All rows share one identifier, so a cell that last held the picture or a line can come back
    // for a plain text row; hence the clearing below.
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, QStringLiteral("cell"));
    // The row's own views of the fact it showed before go; the cell's standard ones stay.
    for (kit::View* old : cell->contentView()->subviews()) {
        if (!old->property(kFactView).toBool())
            continue;
        old->removeFromSuperview();
        // The view leaves the cell at once, but its deletion waits for the event loop.
        old->deleteLater();
    }
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    const int row = indexPath.row;
    const double width = kit::Window::screenSize().width();
    // Rows 2 and 10 are 30 points tall and put their extra 10 above the text, which then fills 10
    // to 30.
    const double y = row == 2 || row == 10 ? 10 : 0;
    const QString value = row < datas_.size() ? datas_[row] : QString();
    const bool complete = datas_.size() >= kRows;
    // The caption starts at 15, so a width of 80 ends at 95, where the picture begins, and 70 ends
    // at 85, where the values begin.
    const double captionWidth = row == 13 && complete ? 80 : 70;
    const QFont font = AppStyle::Font::body(15);
    auto* caption = new LIXCustomizeLabel(QRectF(15, y, captionWidth, 20), captions()[row], font);
    caption->setTextColor(AppStyle::Colour::muted);
    caption->setProperty(kFactView, true);
    cell->contentView()->addSubview(caption);
    if (row == 13) {
        // Before the facts arrive this row has only its caption; the placeholder appears once a
        // reply is in, if it names no picture.
        if (complete) {
            auto* picture = new kit::ImageView(QRectF(95, 0, 180, 110));
            const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_220x180"));
            if (value.isEmpty()) {
                picture->setImage(placeholder);
            } else {
                QString root = ApiServerRoot();
                // The root's last character is dropped on the understanding that it is a slash;
                // one slash is then put back, so "up/a.jpg" and "/up/a.jpg" give the same address.
                root.chop(1);
                kit::setImageWithURL(picture, QUrl(root + (value.startsWith(u'/') ? value : u'/' + value)),
                                     placeholder);
            }
            picture->setProperty(kFactView, true);
            cell->contentView()->addSubview(picture);
        }
    } else {
        auto* valueLabel = new LIXCustomizeLabel(QRectF(85, y, width - 85, 20), value, font);
        valueLabel->setProperty(kFactView, true);
        cell->contentView()->addSubview(valueLabel);
    }
    if (row == 1 || row == 9) {
        // Rows 1 and 9 are 30 points tall with text in the top 20, so the line takes the last
        // point, 29 to 30.
        auto* line = new kit::View(QRectF(15, 29, width - 15, 1));
        line->setBackgroundColor(AppStyle::Colour::paleLine());
        line->setProperty(kFactView, true);
        cell->contentView()->addSubview(line);
    }
    return cell;
}

double HouseBasicInfoViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // These heights must agree with the offsets used in the cell: 20 for a line of text, 30 where
    // a gap or closing line is added, and 150 for the picture of 110 with space below.
    switch (indexPath.row) {
    case 1:
    case 2:
    case 9:
    case 10: return 30;
    case 13: return 150;
    default: return 20;
    }
}
