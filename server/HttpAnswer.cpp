/*
 * Turns an answer into the bytes of an HTTP/1.1 response. json puts a status and body over the
 * default fields, head writes the status line and headers, and wireBytes joins that head to as
 * much of the body as is to be sent. cutMidBody and headOnly change what goes out, not the stored
 * body.
 */
#include "HttpAnswer.h"

namespace quvan::server {

HttpAnswer HttpAnswer::json(int status, const kit::Value& value)
{
    HttpAnswer answer;
    answer.status = status;
    answer.body = value.toJson();
    return answer;
}

QByteArray HttpAnswer::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 426: return "Upgrade Required";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray HttpAnswer::head(bool keepAlive) const
{
    QByteArray head;
    head.reserve(256);
    head += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Server: quvan-server\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    // Always the length of the whole body, also when only half of it is sent: that is what
    // makes a cut reply look truncated rather than short.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!cacheControl.isEmpty())
        head += "Cache-Control: " + cacheControl + "\r\n";
    for (const auto& [name, value] : extraHeaders)
        head += name + ": " + value + "\r\n";
    // A cut reply announces a close whatever the caller asked: with bytes missing, the client
    // could not tell where a next answer starts on the same connection.
    head += keepAlive && !cutMidBody ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    return head;
}

QByteArray HttpAnswer::wireBytes(bool keepAlive) const
{
    if (headOnly)
        return head(keepAlive);
    // Integer division: of a 101-byte body 50 bytes go out, while the head still says 101.
    return head(keepAlive) + (cutMidBody ? body.left(body.size() / 2) : body);
}

}  // namespace quvan::server
