// Many clients on the TCP server sub-tab, round after round: 50 clients
// connect, each sends 1,000 messages and leaves, 20 times. Every arrival and
// departure must be logged, every byte read, the selector must end with the
// broadcast item only, and nothing may pile up (client objects, memory).
#include "BenchStats.h"
#include "LoopbackPeers.h"
#include "NetTab.h"
#include "myTcpClient.h"
#include "myTcpServer.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

const int kClients = 50;
const int kMessages = 1000;
const int kRounds = 20;

} // namespace

class TestNetTabLoad : public QObject {
    Q_OBJECT

private slots:
    void manyClientsManyRounds()
    {
        NetTab tab;
        auto *selector = tab.findChild<QComboBox *>(QStringLiteral("cboxClient"));
        auto *log = tab.findChild<QTextEdit *>(QStringLiteral("txtDataServer"));
        auto *server = tab.findChild<myTcpServer *>();
        QVERIFY(selector && log && server);

        const quint16 port = freeTcpPort();
        tab.findChild<QSpinBox *>(QStringLiteral("tcp_link_maxnum"))->setValue(99);
        tab.findChild<QSpinBox *>(QStringLiteral("tcp_port_s"))->setValue(port);
        tab.findChild<QPushButton *>(QStringLiteral("tcp_server_link"))->click();
        QVERIFY(server->isListening());

        qint64 sent = 0;
        double memoryAfterWarmUp = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::unique_ptr<QTcpSocket>> clients;
            for (int c = 0; c < kClients; ++c) {
                clients.emplace_back(new QTcpSocket);
                clients.back()->connectToHost(QHostAddress::LocalHost, port);
            }
            QTRY_COMPARE_WITH_TIMEOUT(selector->count(), kClients + 1, 10000);
            // Counted before the data lines push them out of the bounded log.
            QCOMPARE(log->toPlainText().count(QStringLiteral("上线通知")), kClients);
            log->clear();

            // Messages go out in ten batches, so the tab reads while they come.
            for (int batch = 0; batch < 10; ++batch) {
                for (int c = 0; c < kClients; ++c) {
                    for (int m = batch * kMessages / 10; m < (batch + 1) * kMessages / 10; ++m)
                        sent += clients[c]->write(QByteArray("client ") + QByteArray::number(c)
                            + " message " + QByteArray::number(m) + "\n");
                }
                QTest::qWait(10);
            }
            QTRY_COMPARE_WITH_TIMEOUT(server->totalBytesRead(), sent, 10000);
            log->clear();

            for (auto &client : clients)
                client->disconnectFromHost();
            QTRY_COMPARE_WITH_TIMEOUT(selector->count(), 1, 10000);
            QCOMPARE(selector->itemText(0), QStringLiteral("广播"));

            QCOMPARE(log->toPlainText().count(QStringLiteral("下线通知")), kClients);
            log->clear();

            clients.clear();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(server->findChildren<myTcpClient *>().size(), 0);
            if (round == 1)
                memoryAfterWarmUp = BenchStats::currentRssMiB();
        }

        const double memoryAtEnd = BenchStats::currentRssMiB();
        qInfo("resident memory after round 2: %.1f MiB, after round %d: %.1f MiB",
            memoryAfterWarmUp, kRounds, memoryAtEnd);
#ifdef MARLUNE_SANITIZE
        // AddressSanitizer holds freed blocks in quarantine, so resident memory
        // grows without a leak; its leak check covers this build instead.
        qInfo("memory growth not checked under AddressSanitizer");
#else
        // Generous: a leak of one client object per connection, or a log that
        // keeps what was cleared, would grow far more than this.
        QVERIFY2(memoryAtEnd - memoryAfterWarmUp < 16, "memory grows round after round");
#endif
    }
};

QTEST_MAIN(TestNetTabLoad)
#include "tst_nettab_load.moc"
