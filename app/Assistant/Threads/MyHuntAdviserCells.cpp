/*
 * Creates and fills the adviser page's two kinds of row. Each constructor lets its layout builder
 * make the subviews; MyHAHeadCell::setModel then writes the record into them, and sizes the
 * explanation with the same function the table asks for the row's height.
 */
#include "Assistant/Threads/MyHuntAdviserCells.h"

#include "Assistant/Threads/MyHuntAdviserModel.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/ui/ImageViewLoading.h"
#include "AppShell/Style/PageWidth.h"

#include <QUrl>

MyHAHeadCell::MyHAHeadCell() : kit::TableViewCell(Style::Default, kReuseIdentifier)
{
    buildMyHAHeadCell(this);
}

void MyHAHeadCell::setModel(const kit::Value& dataDic)
{
    MyHuntAdviserModel model;
    model.setDataDic(dataDic);
    const QString name = model.nameText();
    if (!name.isEmpty() && nameLabel)
        nameLabel->setText(name);
    if (headImgV) {
        QString root = ApiServerRoot();
        // Drops the root's closing slash, so the avatar path has to bring its own leading one.
        root.chop(1);
        kit::setImageWithURL(headImgV, QUrl(root + CellText::changeString(dataDic[QStringLiteral("avatar")])),
                             kit::Image::named(QStringLiteral("my_head_img")));
    }
    if (sigLabel)
        sigLabel->setText(CellText::changeString(dataDic[QStringLiteral("signature")]));
    if (explainLabel) {
        const QString explain = CellText::changeString(dataDic[QStringLiteral("explain")]);
        explainLabel->setText(explain);
        QRectF frame = explainLabel->frame();
        // Taking the fixed 129 off the row's height leaves the text's own height: a row of 189
        // gives a label of 60, and an empty explanation gives 0.
        frame.setHeight(cellHeightWithMutableLabelStr(explain) - 129);
        explainLabel->setFrame(frame);
    }
}

double MyHAHeadCell::cellHeightWithMutableLabelStr(const QString& explain)
{
    // The 30 is the label's margin of 15 on both sides; it must match the layout, or the text
    // wraps differently from what was measured.
    return MyHuntAdviserModel::headHeight(explain, AppStyle::Page::width() - 30);
}

HADetailCell::HADetailCell() : kit::TableViewCell(Style::Default, kReuseIdentifier)
{
    buildHADetailCell(this);
}
