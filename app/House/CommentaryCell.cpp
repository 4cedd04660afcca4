/*
 * Makes the cells for project comments: loadFromNib returns a new cell that carries the given
 * reuse identifier and the default style.
 */
#include "CommentaryCell.h"

const QString CommentaryCell::kReuseIdentifier = QStringLiteral("commentaryCellIdentifier");

CommentaryCell* CommentaryCell::loadFromNib(const QString& reuseIdentifier)
{
    return new CommentaryCell(reuseIdentifier);
}

CommentaryCell::CommentaryCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void CommentaryCell::loadDatas(const kit::Value& data)
{
    Q_UNUSED(data);
}
