/*
 * Checks how a typed name is cleaned or refused, and when two names count as the same. The table
 * pairs each typed text with the name kept and the refusal, one of which is empty in each row. The
 * comparison of names is tried directly, without a table.
 */
#include "model/name_rules.h"

#include <QTest>

class Test_Name_Rules : public QObject
{
    Q_OBJECT

private slots:
    void checked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QString empty = QStringLiteral("«Наименование поставщика»: наименование не указано.");
        QTest::newRow("as typed") << "Овощебаза" << "Овощебаза" << "";
        // The no-break space and the tab are dropped at the ends like plain blanks, while the two
        // spaces inside stay two.
        QTest::newRow("blanks around dropped, inside kept") << QString::fromUtf8(" \u00a0ООО  «Нива»\t ")
                                                            << QString::fromUtf8("ООО  «Нива»") << "";
        QTest::newRow("empty") << "" << "" << empty;
        QTest::newRow("spaces only") << QString::fromUtf8("  \u00a0 ") << "" << empty;
        QTest::newRow("quotes and a statement kept literally") << "O'Brien\"; DROP TABLE dt010;--"
                                                               << "O'Brien\"; DROP TABLE dt010;--" << "";
        QTest::newRow("a placeholder kept") << "%1 и %2" << "%1 и %2" << "";
        QTest::newRow("500 characters") << QString(500, QChar(u'я')) << QString(500, QChar(u'я')) << "";
        // The limit itself is accepted: 1000 characters pass, and 1001 give an empty name and a
        // message with both numbers.
        QTest::newRow("at the limit") << QString(1000, QChar(u'я')) << QString(1000, QChar(u'я')) << "";
        QTest::newRow("over the limit") << QString(1001, QChar(u'я')) << ""
                                        << "«Наименование поставщика»: наименование длиннее 1000 знаков (1001).";
    }
    void checked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        // The field's name is passed in because the refusal opens with it.
        const Name_Check check = Check_Name(typed, QStringLiteral("Наименование поставщика"));
        QCOMPARE(check.Name, name);
        QCOMPARE(check.Refusal, refusal);
    }

    void same()
    {
        // Letter case and blanks at the ends make no difference, but the number of blanks inside
        // does, as the last check shows.
        QVERIFY(Same_Name(QStringLiteral("Столовая №1"), QStringLiteral(" столовая №1 ")));
        QVERIFY(!Same_Name(QStringLiteral("Столовая №1"), QStringLiteral("Столовая №2")));
        QVERIFY(!Same_Name(QStringLiteral("Столовая  №1"), QStringLiteral("Столовая №1")));
    }
};

QTEST_APPLESS_MAIN(Test_Name_Rules)
#include "test_name_rules.moc"
