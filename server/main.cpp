#include <QCoreApplication>
#include <QTcpServer>
#include <cstdio>
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    std::printf("quvan-server listening on http://127.0.0.1:%u/\n", unsigned(s.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
