/*
 * Lays out the detail page: six fact lines, a progress strip and a call button, with a bar button
 * made beside them. The views are built from the top down along a running y, and each one the
 * controller later fills or connects is stored in its outlet. Facts and progress sit in the scroll
 * view, the call button on the root, so it stays put while they scroll.
 */
#include "Wallet/Referral/RecommendInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/Referral/ReferralModel.h"
#include "Wallet/WalletLayout.h"
#include "kit/ui/Image.h"
#include "Wallet/Referral/ReferralStyle.h"

namespace {

// A caption and its value on one white line; answers the value's label.
kit::Label* factLine(kit::View* content, double y, const QString& caption)
{
    // The value starts at 95, where the caption's 15 + 80 ends, and its width leaves 15 points at
    // the right: on a 320-point page it is 210 wide and ends at 305.
    const double width = content->frame().width();
    auto* line = new kit::View(QRectF(0, y, width, 40));
    line->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(line);
    AppStyle::label(line, QRectF(15, 0, 80, 40), ReferralStyle::factCaption(), caption);
    return AppStyle::label(line, QRectF(95, 0, width - 110, 40), ReferralStyle::factValue());
}

}  // namespace

void buildRecommendInfoViewController(RecommendInfoViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    controller->scrollView = scroll;
    // The height is fixed and also sets the scroll range, so it has to grow if lines are added;
    // the progress strip now ends at 375.
    auto* content = new kit::View(QRectF(0, 0, width, 460));
    content->setBackgroundColor(AppStyle::Colour::page);
    scroll->addSubview(content);
    scroll->setContentSize(QSizeF(width, content->frame().height()));
    controller->contentView = content;

    double y = 10;
    controller->nameLabel = factLine(content, y, QStringLiteral("客户姓名"));
    // Each line is 40 high and the next starts 41 lower, so one point of the page's colour shows
    // between them as a divider. The six lines start at 10, 51, 92, 133, 174 and 215.
    controller->phoneLabel = factLine(content, y += 41, QStringLiteral("客户电话"));
    controller->housenameLabel = factLine(content, y += 41, QStringLiteral("意向楼盘"));
    controller->roomLabel = factLine(content, y += 41, QStringLiteral("意向居室"));
    controller->areaLabel = factLine(content, y += 41, QStringLiteral("意向面积"));
    controller->adutelLabel = factLine(content, y += 41, QStringLiteral("置业顾问"));

    // The progress: five marks on a line, each with its caption and date under it.
    auto* progress = new kit::View(QRectF(0, y += 50, width, 110));
    progress->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(progress);
    AppStyle::label(progress, QRectF(15, 5, 100, 24), ReferralStyle::factCaption(), QStringLiteral("客户进度"));
    const QStringList titles = ReferralModel::stepTitles();
    // Each step gets an equal share of the width. At 320 points a share is 64, so the first mark
    // is centred at 32 and the next at 96.
    const double step = width / RecommendInfoViewController::kSteps;
    for (int i = 0; i < RecommendInfoViewController::kSteps; ++i) {
        const double middle = step * i + step / 2;
        if (i + 1 < RecommendInfoViewController::kSteps) {
            // The connector fills the space between two marks, each reaching 12 points from its
            // middle. At 320 points the first runs from 44 to 84, where the second mark begins.
            // Its 2 points of height centre on 46, as does the mark, which spans 34 to 58.
            auto* connector = new kit::View(QRectF(middle + 12, 45, step - 24, 2));
            connector->setBackgroundColor(AppStyle::Colour::border);
            progress->addSubview(connector);
            controller->stateLines[static_cast<size_t>(i)] = connector;
        }
        auto* mark = new kit::Button(QRectF(middle - 12, 34, 24, 24));
        mark->setImage(kit::Image::named(QStringLiteral("recommend_step_n")));
        mark->setImage(kit::Image::named(QStringLiteral("recommend_step_p")), kit::Control::Selected);
        // The marks are buttons for their normal and selected pictures; they show progress and
        // take no taps.
        mark->setUserInteractionEnabled(false);
        progress->addSubview(mark);
        controller->stateBtns[static_cast<size_t>(i)] = mark;
        // The model has to supply at least kSteps titles, because each index is read without a
        // check.
        AppStyle::label(progress, QRectF(step * i, 62, step, 20), ReferralStyle::stepName(), titles.at(i));
        controller->stateTimes[static_cast<size_t>(i)] =
            AppStyle::label(progress, QRectF(step * i, 84, step, 18), ReferralStyle::stepDate());
    }

    const QSizeF button = WalletLayout::redButtonSize();
    controller->callBtn =
        WalletLayout::redButton(root, QRectF(10, page.bottom() - button.height() - 10, width - 20, button.height()),
                                QStringLiteral("呼叫置业顾问"));
    // The button is not added to the root here; the controller puts it in the navigation bar.
    controller->projectBtn =
        WalletLayout::barButton(QStringLiteral("活动楼盘"), QSizeF(70, 30), AppStyle::Colour::border, 4);
    controller->setView(root);
}
