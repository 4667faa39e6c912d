#include "settings/helpers.h"
#include "settings/program_locale.h"
#include "pricing/card_figures.h"
#include "support/test_support.h"

#include <QDate>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(std::optional<double>)

// Runs under LANG=C and LC_ALL=C: the program's locale must not depend on them. Nothing here
// sets the locale; the test support does it when the application object is made, as the
// program does.
class tstProgram_Locale : public QObject
{
    Q_OBJECT

private slots:
    void System_Locale_Is_C()
    {
        QCOMPARE(qgetenv("LC_ALL"), QByteArray("C"));
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral("."));
    }

    void Russian_Numbers_And_Dates()
    {
        const QLocale locale;
        QCOMPARE(locale.language(), QLocale::Russian);
        QCOMPARE(locale.territory(), QLocale::Russia);
        QCOMPARE(locale.toString(1.5), QStringLiteral("1,5"));
        QCOMPARE(locale.toString(1234.5, 'f', 2), QStringLiteral("1\u00A0234,50"));
        QCOMPARE(locale.toString(QDate(2026, 3, 5), QStringLiteral("d MMMM yyyy")), QStringLiteral("5 марта 2026"));
        QCOMPARE(locale.toString(QDate(2026, 3, 5), QLocale::ShortFormat), QStringLiteral("05.03.2026"));
    }

    void Card_Markup_Label_data()
    {
        QTest::addColumn<double>("markup");
        QTest::addColumn<QString>("label");
        QTest::newRow("10") << 10.0 << "Наценка (10,%):";
        QTest::newRow("5.5") << 5.5 << "Наценка (5,5%):";
        QTest::newRow("-2.25") << -2.25 << "Наценка (-2,25%):";
    }
    void Card_Markup_Label()
    {
        QFETCH(double, markup);
        QFETCH(QString, label);
        QCOMPARE(QStringLiteral("Наценка (") + Format_Markup_Percent(markup) + QStringLiteral("%):"), label);
    }

    void Texts_To_Numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("number");
        QTest::newRow("comma") << "1,5" << std::optional<double>(1.5);
        QTest::newRow("point") << "1.5" << std::optional<double>(1.5);
        QTest::newRow("whole") << "42" << std::optional<double>(42);
        QTest::newRow("negative") << "-0,25" << std::optional<double>(-0.25);
        QTest::newRow("blanks") << "  7,75 " << std::optional<double>(7.75);
        QTest::newRow("no leading digit") << ",5" << std::optional<double>(0.5);
        QTest::newRow("exponent") << "1,5e3" << std::optional<double>(1500);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blank") << "  " << std::optional<double>();
        QTest::newRow("letters") << "пять" << std::optional<double>();
        QTest::newRow("trailing letters") << "5 кг" << std::optional<double>();
        QTest::newRow("two separators") << "1,5.0" << std::optional<double>();
        QTest::newRow("comma never groups") << "1,500,5" << std::optional<double>();
        QTest::newRow("grouped by blank") << "1 500" << std::optional<double>();
        QTest::newRow("infinite") << "inf" << std::optional<double>();
        QTest::newRow("not a number") << "nan" << std::optional<double>();
        QTest::newRow("overflow") << "1e999" << std::optional<double>();
    }
    void Texts_To_Numbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, number);
        QCOMPARE(Text_To_Number(text), number);
    }

    void Typed_Numbers_Read()
    {
        QString out = QStringLiteral("1,5/0.5");
        QCOMPARE(Sum_Out_Parts(out), 2.0);
        QCOMPARE(Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1,5"), QStringLiteral("0"),
                                      QStringLiteral("0")).dKoefPrice,
                 1.5);
        QCOMPARE(Card_Figure_Settings(QStringLiteral("0"), QStringLiteral("1.5"), QStringLiteral("0"),
                                      QStringLiteral("0")).dKoefPrice,
                 1.5);
    }
};

QTEST_GUILESS_MAIN(tstProgram_Locale)
#include "test_program_locale.moc"
