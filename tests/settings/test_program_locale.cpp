/*
 * Checks that numbers and dates are written the Russian way, and typed numbers read, while the
 * system locale is C. The first test confirms that environment, without which the others would
 * prove little.
 */
#include "settings/helpers.h"
#include "model/value_reader.h"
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
        // The variable has to be set by whoever starts the test; without it this slot fails.
        QCOMPARE(qgetenv("LC_ALL"), QByteArray("C"));
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral("."));
    }

    void Russian_Numbers_And_Dates()
    {
        // A QLocale made without arguments is the application's default one, not the system's.
        const QLocale locale;
        QCOMPARE(locale.language(), QLocale::Russian);
        QCOMPARE(locale.territory(), QLocale::Russia);
        QCOMPARE(locale.toString(1.5), QStringLiteral("1,5"));
        // Thousands are parted by a no-break space, U+00A0; an ordinary space would not compare
        // equal.
        QCOMPARE(locale.toString(1234.5, 'f', 2), QStringLiteral("1\u00A0234,50"));
        QCOMPARE(locale.toString(QDate(2026, 3, 5), QStringLiteral("d MMMM yyyy")), QStringLiteral("5 марта 2026"));
        QCOMPARE(locale.toString(QDate(2026, 3, 5), QLocale::ShortFormat), QStringLiteral("05.03.2026"));
    }

    void Card_Markup_Label_data()
    {
        QTest::addColumn<double>("markup");
        QTest::addColumn<QString>("label");
        // A whole markup keeps its decimal comma with nothing after it, so 10 gives "10,".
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

    void Typed_Numbers_Read()
    {
        // The parts around the slash are added, with comma and point both read as decimal signs:
        // 1.5 + 0.5 = 2.0.
        QCOMPARE(Output_Or_None(QStringLiteral("1,5/0.5")), std::optional<double>(2.0));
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
