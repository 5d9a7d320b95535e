// The error log window, Log.txt, the report mail through the mail library, and MClass.

#include "TestHarness.h"
#include "startup/UConstMessagesDesk.h"
#include "data/UDLLSafeCall.h"
#include "errors/MyClass.h"
#include "errors/UExceptionLogs.h"
#include "framework/UFormatSettings.h"
#include "framework/UMainLibraryClass.h"
#include "startup/UConstMessagesHotel.h"
#include "startup/USystemWinOS.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <thread>

namespace {

// A one-connection SMTP peer on loopback that accepts or refuses the mail.
class FakeSmtpServer
{
public:
    // offerTls: the greeting names STARTTLS, which the server then cannot do (454).
    explicit FakeSmtpServer(bool accept, bool offerTls = false) : m_accept(accept), m_offerTls(offerTls)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listen, 1);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeSmtpServer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        if (m_thread.joinable())
            m_thread.join();
    }
    int Port() const { return m_port; }
    // Waits until the client has closed the conversation.
    QByteArray Received()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    void serve()
    {
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            return;
        timeval timeout{10, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        auto say = [client](const char *line) { (void)::write(client, line, strlen(line)); };
        say("220 fake ESMTP\r\n");
        QByteArray buffer;
        bool inData = false;
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(client, chunk, sizeof chunk);
            if (got <= 0)
                break;
            buffer.append(chunk, int(got));
            int end;
            while (!inData && (end = int(buffer.indexOf("\r\n"))) >= 0) {
                const QByteArray line = buffer.left(end).toUpper();
                m_received += buffer.left(end + 2);
                buffer.remove(0, end + 2);
                if (line.startsWith("EHLO") && m_offerTls)
                    say("250-fake\r\n250 STARTTLS\r\n");
                else if (line.startsWith("EHLO") || line.startsWith("HELO"))
                    say("250 fake\r\n");
                else if (line.startsWith("STARTTLS"))
                    say("454 TLS not available now\r\n");
                else if (line.startsWith("MAIL"))
                    say(m_accept ? "250 ok\r\n" : "550 refused\r\n");
                else if (line.startsWith("RCPT"))
                    say("250 ok\r\n");
                else if (line.startsWith("DATA")) {
                    say("354 go\r\n");
                    inData = true;
                } else if (line.startsWith("QUIT")) {
                    say("221 bye\r\n");
                    ::close(client);
                    return;
                } else
                    say("250 ok\r\n");
            }
            if (inData && (end = int(buffer.indexOf("\r\n.\r\n"))) >= 0) {
                m_received += buffer.left(end + 5);
                buffer.remove(0, end + 5);
                inData = false;
                say("250 queued\r\n");
            }
        }
        ::close(client);
    }

    bool m_accept;
    bool m_offerTls;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
};

} // namespace

class TestErrorLog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

    QByteArray logBytes() const
    {
        QFile f(m_home->ProgramFolderPath() + "Log.txt");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeMailSettings(const QString &server, const QString &extra = QString())
    {
        const QString folder = m_home->Root() + "share/KALV/Hotel/";
        QDir().mkpath(folder);
        QFile f(folder + "Settings.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("\xEF\xBB\xBF[LANG]\r\nLANGUAGE=slBulgarian\r\n\r\n[mail]\r\nServer=%1\r\n"
                        "From=hotel@example.org\r\nTo=support@example.org\r\n%2")
                    .arg(server, extra)
                    .toUtf8());
    }

private slots:
    void initTestCase() { FillCatalogue(slEnglish); }
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void windowLayout()
    {
        TExceptionLogs window("Class name: \r\nFunction name: \r\nDescription Error: boom");
        QCOMPARE(window.size(), QSize(450, 300));
        auto *memo = Child<QPlainTextEdit>(&window, "mmLog");
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->geometry(), QRect(0, 0, 436, 220));
        auto *save = Child<QPushButton>(&window, "btnSaveLog");
        auto *mail = Child<QPushButton>(&window, "btnSendMail");
        QCOMPARE(save->text(), QString("Запиши"));
        QCOMPARE(mail->text(), QString("Изпрати поща"));
        QCOMPARE(save->pos(), QPoint(250, 225));
        QCOMPARE(mail->pos(), QPoint(330, 225));
        QCOMPARE(mail->width(), save->width() + 5);
        QCOMPARE(window.Text(), QString("Class name: \r\nFunction name: \r\nDescription Error: boom"));
        QVERIFY(window.windowFlags() & Qt::WindowSystemMenuHint);
        QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
        SaveShot(&window, "ExceptionLogs");
    }

    void showGoesThroughTheSeam()
    {
        ErrorLogRecorder logs;
        TExceptionLogs::Show("first");
        TExceptionLogs::Show("second\r\nline");
        QCOMPARE(logs.Texts(), QStringList({"first", "second\r\nline"}));
    }

    void anInstalledProgramLogsIntoTheUsersDataFolder()
    {
        TestHome home;
        QTemporaryDir prefix;
        QVERIFY(QDir().mkpath(prefix.filePath("bin")) && QDir().mkpath(prefix.filePath("share/kalvhotel")));
        QCOMPARE(TExceptionLogs::LogFileName(), home.ProgramFolderPath() + "Log.txt");
        TSystemWinOS::SetProgramFolder(prefix.filePath("bin"));
        QVERIFY(TSystemWinOS::Installed());
        QCOMPARE(TSystemWinOS::DeliveredFolder(), prefix.filePath("share/kalvhotel") + "/");
        QCOMPARE(TExceptionLogs::LogFileName(), DataFolder + "Log.txt");
    }

    void logFileAfterOneAndTwoSaves()
    {
        TExceptionLogs window("line one\r\nline two");
        QTest::mouseClick(Child<QPushButton>(&window, "btnSaveLog"), Qt::LeftButton);
        QCOMPARE(logBytes(), QByteArray("line one\r\nline two"));
        QTest::mouseClick(Child<QPushButton>(&window, "btnSaveLog"), Qt::LeftButton);
        const QByteArray log = logBytes();
        const QRegularExpression layout(
            "^line one\\r\\nline two\\r\\n\\r\\n\\r\\n--- (\\d\\d\\.\\d\\d\\.\\d{4}) \\d\\d:\\d\\d:\\d\\d\\r\\n"
            "line one\\r\\nline two$");
        const auto match = layout.match(QString::fromUtf8(log));
        QVERIFY2(match.hasMatch(), log.constData());
        QCOMPARE(match.captured(1), DateToStr(QDate::currentDate()));
    }

    void emptyMemoWritesOnlySeparatorAndHeader()
    {
        TExceptionLogs window("");
        window.SaveLogToFile();
        QCOMPARE(logBytes(), QByteArray());
        window.SaveLogToFile();
        QVERIFY(QRegularExpression("^\\r\\n\\r\\n\\r\\n--- \\S+ \\S+\\r\\n$").match(QString(logBytes())).hasMatch());
    }

    void cyrillicTextIsWrittenInTheEightBitCodePage()
    {
        TExceptionLogs window("Грешка");
        window.SaveLogToFile();
        QCOMPARE(logBytes(), QString("Грешка").toLocal8Bit());
    }

    void unwritableLogReachesTheDefaultErrorDisplayAndTheWindowStays()
    {
        QDir().mkpath(m_home->ProgramFolderPath() + "Log.txt");  // a folder where the file should be
        MessageBoxRecorder boxes;
        TExceptionLogs window("text");
        window.show();
        QTest::mouseClick(Child<QPushButton>(&window, "btnSaveLog"), Qt::LeftButton);
        QCOMPARE(boxes.Boxes().size(), 1);
        QVERIFY(boxes.Boxes()[0].Text.contains("Log.txt"));
        QVERIFY(window.isVisible());
    }

    void mailReportText()
    {
        QCOMPARE(TExceptionLogs::MailReportText(0, "10.0.0.5", "PC1", "ivan", "0.1.0.0", "boom"),
                 QString("Operation System: Unknown OS\r\n10.0.0.5\r\nPC1\r\nivan\r\n\r\nVersion: 0.1.0.0\r\nboom"));
        QCOMPARE(TExceptionLogs::MailReportText(9, "", "", "", "", "").section("\r\n", 0, 0),
                 QString("Operation System: "));
        QCOMPARE(TExceptionLogs::OSTypeName(1), QString("Win95  OS"));
        QCOMPARE(TExceptionLogs::OSTypeName(3), QString("Win98SE OS"));
        QCOMPARE(TExceptionLogs::OSTypeName(8), QString("WinVista OS"));
        QCOMPARE(TExceptionLogs::OSTypeName(200), QString());
    }

    void mailIsSentThroughTheConfiguredServer()
    {
        FakeSmtpServer server(true);
        writeMailSettings(QString("smtp://127.0.0.1:%1").arg(server.Port()));
        KalvApplicationCtrl().VersionText = "0.1.0.0";
        MessageBoxRecorder boxes;
        TExceptionLogs window("Description Error: диск пълен");
        QTest::mouseClick(Child<QPushButton>(&window, "btnSendMail"), Qt::LeftButton);
        QVERIFY2(boxes.Boxes().isEmpty(), qPrintable(boxes.Texts().join("|")));
        const QString mail = QString::fromUtf8(server.Received());
        QVERIFY(mail.contains("RCPT TO:<support@example.org>"));
        QVERIFY(mail.contains("Operation System: Unknown OS\r\n"));
        QVERIFY(mail.contains("Version: 0.1.0.0\r\nDescription Error: диск пълен"));
    }

    void mailCredentialsTravelOverEncryptionOnly()
    {
        // The fake server offers no STARTTLS: the user name and password are never sent to it.
        FakeSmtpServer server(true);
        writeMailSettings(QString("smtp://127.0.0.1:%1").arg(server.Port()), "User=hotel\r\nPassword=secret\r\n");
        MessageBoxRecorder boxes;
        TExceptionLogs window("Description Error: x");
        window.SendLogByMail();
        QVERIFY(boxes.Texts().isEmpty());
        QVERIFY(window.Text().endsWith("The report was not sent: the mail server offers no encrypted connection, and "
                                       "the mail user name and password are sent over an encrypted connection only."));
        const QByteArray said = server.Received();
        QVERIFY(!said.contains("AUTH"));
        QVERIFY(!said.contains("secret"));
        QVERIFY(!said.contains("c2VjcmV0"));  // nor in base64
        QVERIFY(!said.contains("DATA"));
    }

    void mailWithoutAUserNameAsksForEncryptionWhereOffered()
    {
        FakeSmtpServer server(true, true);
        writeMailSettings(QString("smtp://127.0.0.1:%1").arg(server.Port()));
        MessageBoxRecorder boxes;
        TExceptionLogs window("Description Error: x");
        window.SendLogByMail();
        QVERIFY(server.Received().contains("STARTTLS"));
    }

    void mailSettingsComeFromTheUsersFolderOnly()
    {
        // A Settings.ini in the folder the program was started from names a server: nothing goes there.
        FakeSmtpServer server(true);
        writeMailSettings("");
        const QString here = m_home->Root() + "cwd/";
        QDir().mkpath(here);
        QFile planted(here + "Settings.ini");
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write(QString("[MAIL]\r\nServer=smtp://127.0.0.1:%1\r\nFrom=a@example.org\r\nTo=b@example.org\r\n")
                          .arg(server.Port())
                          .toUtf8());
        planted.close();
        QFile::remove(m_home->Root() + "share/KALV/Hotel/Settings.ini");
        const QString before = QDir::currentPath();
        QDir::setCurrent(here);
        MessageBoxRecorder boxes;
        TExceptionLogs window("x");
        window.SendLogByMail();
        QDir::setCurrent(before);
        QCOMPARE(boxes.Texts(), QStringList({"false send"}));
    }

    void refusedOrUnconfiguredMailSaysFalseSend()
    {
        {
            FakeSmtpServer server(false);
            writeMailSettings(QString("127.0.0.1:%1").arg(server.Port()));
            MessageBoxRecorder boxes;
            TExceptionLogs window("x");
            window.SendLogByMail();
            QCOMPARE(boxes.Texts(), QStringList({"false send"}));
        }
        writeMailSettings("");
        MessageBoxRecorder boxes;
        TExceptionLogs window("x");
        window.SendLogByMail();
        QCOMPARE(boxes.Texts(), QStringList({"false send"}));
        QCOMPARE(boxes.Boxes()[0].Flags, 0);
    }

    void missingMailLibrary()
    {
        const QString empty = m_home->Root() + "nolibs/";
        QDir().mkpath(empty);
        TDLLSafeCall::SetLibraryFolder(empty);
        MessageBoxRecorder boxes;
        TExceptionLogs window("x");
        window.SendLogByMail();
        QCOMPARE(boxes.Texts(), QStringList({"Функцията не се инициализира."}));
    }

    void generalRoutines()
    {
        const MClass m;
        QLineEdit edit;
        edit.show();
        QVERIFY(m.IsValueMissing("", &edit));
        QVERIFY(m.IsValueMissing(" ", &edit));
        QVERIFY(!m.IsValueMissing("  ", &edit));
        QVERIFY(!m.IsValueMissing("a", nullptr));
        QString out;
        QCOMPARE(m.CopyText("abc", out), QString("abc"));
        QCOMPARE(out, QString("abc"));
        QCOMPARE(m.ReadTextFile(m_home->Root() + "none.sql", out), QString());
        QFile script(m_home->Root() + "proc.sql");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("CREATE PROCEDURE p\r\nAS\nSELECT 1\r\n\r\nSELECT 2\r\n");
        script.close();
        QCOMPARE(m.ReadTextFile(script.fileName(), out), QString("CREATE PROCEDURE p\rAS\rSELECT 1\r"));
        m.GetSystemFolder(out);
        QVERIFY(!out.isEmpty());
        QVERIFY(!m.RunProgram(m_home->Root() + "cliconfg.exe", 5));
    }
};

KALV_TEST_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
