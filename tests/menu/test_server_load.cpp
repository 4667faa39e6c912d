// Ten workstations writing to one server at once through the program's stores, for a minute:
// every write is stored or refused with a message, nothing stored is lost and nothing else
// appears, and none of them hangs.

#include "save_kill_menu.h"

#include "data/postgres_engine.h"
#include "data/read_rows.h"
#include "data/server_bases.h"
#include "data/tables.h"
#include "model/error.h"
#include "model/shared_values.h"
#include "support/test_bases.h"
#include "support/test_server.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr int Workstations = 10;
constexpr int Seconds = 60;

}

// One test drives the whole run: child processes do the writing and report each result as a line
// on standard output, and this process gathers the lines and then checks them against the server's
// tables.
class tstServer_Load : public QObject
{
    Q_OBJECT

private slots:
    void Ten_Workstations_Lose_Nothing()
    {
        Set_Default_Base_Names();
        clsTest_Bases bases;
        QVERIFY2(bases.Is_Valid(), qPrintable(bases.Error()));
        clsTest_Server server;
        QVERIFY2(server.Is_Valid(), qPrintable(server.Error()));
        // The server must hold the bases before the first child starts, since the children write
        // to them at once.
        Engine::Copy_Bases_To_Server(bases.Data_Folder(), server.Settings());
        // A child takes its environment from this process when it starts, so the connection string
        // has to be set before the loop below.
        qputenv("KOLMIRT_KILL_SERVER", server.Connection_String().toUtf8());

        // Declared after the server and the bases, so a check that fails and leaves early destroys
        // the children first, and QProcess kills a process still running when it is destroyed.
        std::vector<std::unique_ptr<QProcess>> children;
        for (int n = 1; n <= Workstations; ++n) {
            auto child = std::make_unique<QProcess>();
            // A child's error output goes straight to the test's own, so what is read below holds
            // report lines and nothing else.
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->start(QStringLiteral(KOLMIRT_LOAD_CHILD), {QString::number(Seconds), QString::number(n)});
            QVERIFY(child->waitForStarted());
            children.push_back(std::move(child));
        }
        QSet<QString> points;
        // One place more than there are workstations, so that the number 1 to 10 is the index;
        // place 0 stays unused.
        QList<int> last_menu(Workstations + 1, 0);
        qint64 slowest = 0;
        int refused = 0, menus = 0;
        // Waiting begins after all have started, so they write at the same time. Each gets up to
        // (60 + 60) * 1000 = 120000 ms from the moment its turn comes.
        for (int n = 1; n <= Workstations; ++n) {
            QProcess& child = *children[std::size_t(n - 1)];
            // A workstation that hangs (a deadlock) would be stopped here.
            QVERIFY2(child.waitForFinished((Seconds + 60) * 1000), qPrintable(QStringLiteral("workstation %1 hangs").arg(n)));
            QCOMPARE(child.exitCode(), 0);
            bool ended = false;
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                const QString text = QString::fromUtf8(line);
                if (text.startsWith(QLatin1String("point "))) {
                    points.insert(text.mid(6));
                } else if (text.startsWith(QLatin1String("menu "))) {
                    // A later line replaces an earlier one: after "menu 3" and "menu 4" the value
                    // is 4. A refused write leaves it as it was.
                    last_menu[n] = text.mid(5).toInt();
                    ++menus;
                } else if (text.startsWith(QLatin1String("refused "))) {
                    // A refusal says why in the user's words: the base is busy.
                    QVERIFY2(text.contains(QStringLiteral("занята")), qPrintable(text));
                    ++refused;
                } else if (text.startsWith(QLatin1String("slowest "))) {
                    slowest = std::max(slowest, text.mid(8).toLongLong());
                    ended = true;
                } else {
                    // The newline that ends the output leaves an empty last piece after the split,
                    // which is allowed; other unknown text fails the test.
                    QVERIFY2(text.isEmpty(), qPrintable(text));
                }
            }
            // A child that exits with 0 but never reports its slowest write has not finished its
            // report.
            QVERIFY(ended);
        }
        qInfo("%d workstations, %lld sale points and %d menus stored, %d writes refused, slowest write %lld ms", Workstations,
              qlonglong(points.size()), menus, refused, slowest);
        // Keeps the comparison below from passing on two empty or nearly empty sets.
        QVERIFY(points.size() >= Workstations);

        // Counted afterwards on the server: exactly the sale points reported, and each
        // workstation's menu whole, of the last generation it reported.
        Engine::clsPostgres_Engine engine(server.Settings(), Engine::Schema_Of_File(Calc_Base_File_Name()));
        QSet<QString> stored;
        engine.Each(QStringLiteral("SELECT l1 FROM ") + Quote_Ident(Real_Table_Name()), {},
                    [&stored](const clsSelect_Row& row) { stored.insert(row.Text(0)); });
        // Equal sets mean both that no reported point is missing and that no unreported one is
        // there.
        QCOMPARE(stored, points);
        for (int n = 1; n <= Workstations; ++n) {
            QStringList rows;
            // The left join keeps a dish without portions, shown as "none". The order by ID
            // matters, as the lists are compared place by place.
            engine.Each(QStringLiteral("SELECT m.NameBl, m.Kol, m.KodProd, m.Price, m.FN, p.Portions FROM Menu m "
                                       "LEFT JOIN Menu_Portions p ON p.Menu_ID = m.ID WHERE m.ID_Real = ? ORDER BY m.ID"),
                        {Load_Sale_Point(n)}, [&rows](const clsSelect_Row& row) {
                            rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                                        .arg(row.Text(0))
                                        .arg(row.Number(1))
                                        .arg(qlonglong(row.Number(2)))
                                        .arg(row.Number(3), 0, 'g', 17)
                                        .arg(row.Text(4))
                                        .arg(row.Value(5).isNull() ? QStringLiteral("none") : row.Text(5));
                        });
            // A refused menu must leave the previous one whole, so the rows expected are those of
            // the last generation reported as stored.
            QCOMPARE(rows, Kill_Rows(1, last_menu[n]).mid(0, Load_Dishes * Kill_Lines));
        }
    }
};

QTEST_GUILESS_MAIN(tstServer_Load)
#include "test_server_load.moc"
