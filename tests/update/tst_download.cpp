#include "Download.h"
#include "LocalHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

// Downloader against a real HTTP server on 127.0.0.1.
class TestDownload : public QObject {
    Q_OBJECT
private slots:
    void emptyUrlSendsNothing()
    {
        LocalHttpServer server;
        Download d;
        QSignalSpy result(&d, &Download::downresult);
        QTest::qWait(300);
        QCOMPARE(result.count(), 0);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(d.takeData().isEmpty());
    }

    void reply_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QByteArray allBytes;
        for (int i = 0; i < 4096; ++i)
            allBytes.append(char(i * 7 % 256));
        QTest::newRow("text") << "/updata.cfg" << 200 << QByteArray("116,main.exe,2\r\n") << true;
        QTest::newRow("every byte value, 1 MiB")
            << "/f.bin" << 200 << allBytes.repeated(256) << true;
        QTest::newRow("empty body") << "/empty" << 200 << QByteArray() << true;
        QTest::newRow("404") << "/missing" << 404 << QByteArray("gone") << false;
        QTest::newRow("500") << "/broken" << 500 << QByteArray("oops") << false;
    }

    void reply()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        LocalHttpServer server;
        server.serve(path, body, status);
        server.serve("/before", "earlier body");

        // A stored body from an earlier reply survives a failed one.
        Download d(QUrl(server.baseUrl() + "before"));
        QSignalSpy first(&d, &Download::downresult);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(), 1, 20000);

        QStringList order;
        connect(&d, &Download::downfinshed, this, [&] { order << "finished"; });
        connect(&d, &Download::downerror, this, [&] { order << "error"; });
        connect(&d, &Download::downresult, this,
            [&](bool r) { order << (r ? "result true" : "result false"); });
        d.get(QUrl(server.baseUrl() + path.mid(1)));
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 20000);
        QCOMPARE(order,
            ok ? QStringList({"finished", "result true"}) : QStringList({"error", "result false"}));
        QVERIFY(d.isFinished());
        QCOMPARE(d.takeData(), ok ? body : QByteArray("earlier body"));
        QVERIFY(!d.isFinished());
        QVERIFY(d.takeData().isEmpty());
        QCOMPARE(server.requests(), QStringList({"/before", path}));
    }

    void unreachableServer()
    {
        quint16 port;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        Download d(QUrl(QStringLiteral("http://127.0.0.1:%1/updata.cfg").arg(port)));
        QSignalSpy error(&d, &Download::downerror);
        QSignalSpy result(&d, &Download::downresult);
        QTRY_COMPARE_WITH_TIMEOUT(result.count(), 1, 20000);
        QCOMPARE(error.count(), 1);
        QCOMPARE(result.at(0).at(0).toBool(), false);
    }

    void bodyAboveTheBoundIsAnError()
    {
        LocalHttpServer server;
        server.serve("/big", QByteArray(300000, 'x'));
        server.serve("/small", QByteArray(1000, 'y'));
        Download d;
        d.setMaximumSize(200000);
        QSignalSpy result(&d, &Download::downresult);
        d.get(QUrl(server.baseUrl() + "big"));
        QTRY_COMPARE_WITH_TIMEOUT(result.count(), 1, 20000);
        QCOMPARE(result.at(0).at(0).toBool(), false);
        QVERIFY(d.takeData().isEmpty());
        d.get(QUrl(server.baseUrl() + "small"));
        QTRY_COMPARE_WITH_TIMEOUT(result.count(), 2, 20000);
        QCOMPARE(result.at(1).at(0).toBool(), true);
        QCOMPARE(d.takeData(), QByteArray(1000, 'y'));
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
