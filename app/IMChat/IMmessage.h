#pragma once

#include <QString>

// One chat message as the history keeps it: the fourteen fields in the order of the table's
// columns after `_id`. Texts may be absent (a NULL column reads back as a null text).
class IMmessage {
public:
    IMmessage() = default;
    IMmessage(const QString& content, const QString& nickname, const QString& headimg, const QString& msg_from,
              const QString& msg_to, const QString& msg_time, int msg_type, int content_type, int status,
              const QString& other1, const QString& other2, const QString& other3, const QString& other4,
              const QString& other5)
        : content(content), nickname(nickname), headimg(headimg), msg_from(msg_from), msg_to(msg_to),
          msg_time(msg_time), msg_type(msg_type), content_type(content_type), status(status), other1(other1),
          other2(other2), other3(other3), other4(other4), other5(other5)
    {
    }

    QString content;
    QString nickname;
    QString headimg;
    QString msg_from;
    QString msg_to;
    QString msg_time;  // local time, "yyyy-MM-dd HH:mm:ss"
    qint32 msg_type = 0;
    qint32 content_type = 0;
    qint32 status = 0;  // 1 unread, 0 read
    QString other1;
    QString other2;
    QString other3;
    QString other4;
    QString other5;

    bool operator==(const IMmessage&) const = default;
};
